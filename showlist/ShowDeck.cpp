/*
 * Plays a show's items one at a time through a single play session. Play reads the rows and opens
 * the music, then the session calls back here with each row played and with the end. An item that
 * ends by itself, by StopNow or by a graceful stop goes through Finish, which calls onEnded;
 * Interrupt ends it without that call, as another item is taking over. m_playing stays true
 * through a halt and through the graceful stop's waits, and m_rows holds what the session plays.
 */
#include "showlist/ShowDeck.h"

#include "app/EngineError.h"
#include "legacy/SequenceOpen.h"
#include "link/BoardWriter.h"
#include "media/MediaService.h"
#include "play/PlaySession.h"
#include "res/Strings.h"
#include "res/StringsRobust.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/SequenceDb.h"
#include "show/ShowBoards.h"
#include "sync/SyncFollow.h"

#include <QFileInfo>
#include <QTimer>

CShowDeck::CShowDeck(ShowDeckSetup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)), m_music(m_setup.mediaFactory), m_graceful(new QTimer(this)) {
  m_session = std::make_unique<CPlaySession>(static_cast<CPlayHost&>(*this), m_setup.writer);
  m_session->SetLatency(m_setup.latencyMs);
  // The deck gives the engine its board lines only here, so the boards must be opened before the
  // deck is made.
  if (m_setup.boards) m_session->Engine().SetBoardLines(m_setup.boards->Lines());
  m_graceful->setSingleShot(true);
  m_graceful->setTimerType(Qt::PreciseTimer);
  // One timer serves both waits of a graceful stop, with m_homeSent telling them apart. The first
  // timeout sends the home poses and starts the timer again for the move; the second ends the
  // item.
  connect(m_graceful, &QTimer::timeout, this, [this] {
    if (!m_homeSent) {
      // The row the board was making has ended: home, over the lead-in.
      m_homeSent = true;
      m_setup.writer->SendPoseWithRamp(m_setup.home, m_setup.homeMoveMs);
      if (m_setup.boards) SendBoardHomes(m_setup.boards->Lines(), m_setup.boardSafety, m_setup.homeMoveMs);
      m_graceful->start(m_setup.homeMoveMs);
      return;
    }
    Finish();
  });
}

// The session goes first because its host functions use m_music and m_rows. Left to the members'
// own order, the music would be destroyed while the session still stood.
CShowDeck::~CShowDeck() {
  m_session.reset();
  CloseMusic();
}

// The file is opened as --play opens it (a Jet file converted first); its
// rows are read again only when it changed.
bool CShowDeck::LoadRows(const QString& path, QString* why) {
  const QFileInfo info(path);
  if (!info.isFile()) {
    *why = path + QStringLiteral(": ") + Str::T(Str::kMediaNoFile);
    return false;
  }
  const auto it = m_read.find(path);
  // A hit needs the same modification time. Empty rows are refused before they are stored, so a
  // hit has rows to play.
  if (it != m_read.end() && it->second.modified == info.lastModified()) {
    m_rows = it->second.rows;
    return !m_rows.empty();
  }
  std::vector<PlayRow> rows;
  try {
    OpenSequenceFile(path);
    rows = PlayRowsOf(m_sequence);
    AddBoardPoses(rows, m_sequence, m_setup.boardSettings);
  } catch (const CEngineError& e) {
    *why = path + QStringLiteral(": ") + (e.description.isEmpty() ? Str::T(Str::kCommandFailed) : e.description);
    return false;
  }
  if (rows.empty()) {
    *why = path + QStringLiteral(": 0");
    return false;
  }
  m_read[path] = Read{info.lastModified(), rows};
  m_rows = std::move(rows);
  return true;
}

// The item playing answers with the rows it plays, even if its file has changed since. For another
// file LoadRows overwrites m_rows, so they are put back afterwards.
std::vector<PlayRow> CShowDeck::RowsOf(const QString& sequence) {
  if (m_playing && sequence == m_item.sequence) return m_rows;
  const std::vector<PlayRow> playing = m_rows;  // the rows playing stay as they are
  QString why;
  std::vector<PlayRow> rows = LoadRows(sequence, &why) ? m_rows : std::vector<PlayRow>{};
  m_rows = playing;
  return rows;
}

// An empty path is an item without music and succeeds. The music before is closed in either case,
// so a failure leaves none open.
bool CShowDeck::OpenMusic(const QString& path, QString* why) {
  CloseMusic();
  if (path.isEmpty()) return true;
  if (!QFileInfo(path).isFile()) {
    *why = path + QStringLiteral(": ") + Str::T(Str::kMediaNoFile);
    return false;
  }
  if (!m_music.Open(path)) {
    m_music.Close();
    *why = path;
    return false;
  }
  return true;
}

void CShowDeck::CloseMusic() { m_music.Close(); }

void CShowDeck::FollowNext(int line, CPlayClock* clock) {
  m_followLine = line;
  m_followClock = line < 0 ? nullptr : clock;
}

bool CShowDeck::Play(const ShowItem& item, bool loop, QString* why) {
  const bool follow = m_followLine >= 0;
  const int line = follow ? m_followLine : 0;
  // Used up before anything can fail, so a refused start does not leave its line to the next item.
  m_followLine = -1;
  // Must be worked out before Interrupt clears m_playing. When Prepare readied this same sequence
  // and music, the music is kept open rather than opened again.
  const bool prepared = follow && !m_playing && m_prepared == item.sequence + u'\n' + item.media;
  m_prepared.clear();
  Interrupt();
  if (!LoadRows(item.sequence, why) || (!prepared && !OpenMusic(item.media, why))) return false;
  if (line >= int(m_rows.size())) {
    *why = item.sequence;
    return false;
  }
  m_session->Engine().SetClock(follow ? m_followClock : nullptr);
  m_following = follow;
  m_session->SetPlaysOnce(follow || !loop);
  m_item = item;
  m_pass = 1;
  m_lastLine = -1;
  m_homeSent = false;
  m_playing = StartRows(line);
  if (!m_playing) *why = item.sequence;
  return m_playing;
}

// The players led are told of the start before the session starts; if it then fails, onStopped
// takes that back.
bool CShowDeck::StartRows(int line) {
  m_session->SetLineRate(m_setup.lineRate ? m_setup.lineRate() : 0);
  if (onStarted) onStarted(m_item.sequence, m_item.media, PlaceOfLine(m_rows, line));
  const bool started = m_session->Start(line);
  if (!started && onStopped) onStopped();
  return started;
}

// A graceful stop comes here twice, at the request and again from Finish, so onStopped may be
// called more than once for one item.
void CShowDeck::StopRows() {
  m_session->Stop();
  if (onStopped) onStopped();
}

void CShowDeck::Prepare(const ShowItem& item, CPlayClock* clock) {
  if (m_playing) return;
  QString why;
  if (!LoadRows(item.sequence, &why) || !OpenMusic(item.media, &why)) return;
  m_session->Engine().SetClock(clock);
  m_session->Prepare(0);
  m_prepared = item.sequence + u'\n' + item.media;
}

void CShowDeck::Halt() {
  if (!Following()) return;
  StopRows();
  m_halted = true;
}

// A line out of range changes nothing, and the item stays halted. If the rows cannot start, the
// item ends, so that onEnded is still called.
void CShowDeck::Resume(int line) {
  if (!Following() || line < 0 || line >= int(m_rows.size())) return;
  StopRows();
  m_halted = false;
  m_lastLine = -1;
  if (!StartRows(line)) Finish();
}

void CShowDeck::EndFollowed() {
  if (Following()) Finish();
}

void CShowDeck::Interrupt() {
  m_graceful->stop();
  if (m_playing) StopRows();
  m_session->Stop();
  m_playing = false;
  m_halted = false;
}

// The emergency stop's hold: the rows stop, then every board holds where it
// stands (the session holds each board line the engine has).
void CShowDeck::EmergencyHold() { m_session->EmergencyStop(); }

void CShowDeck::StopNow() {
  // A graceful stop's timer still running would otherwise send the home pose after the hold.
  m_graceful->stop();
  EmergencyHold();
  if (onStopped) onStopped();
  Finish();
}

void CShowDeck::StopGraceful() {
  if (!m_playing || m_graceful->isActive()) return;
  StopRows();  // a row not yet written is dropped
  // What is left of the row last written: 600 ms for a row of 1000 ms written 400 ms ago, 0 when
  // it is overdue or no row has gone out.
  const qint64 rest = m_lastLine < 0 ? 0 : qMax<qint64>(0, m_lastStepMs - m_sinceRow.elapsed());
  m_graceful->start(int(rest));
}

void CShowDeck::EndAfterPass() {
  if (m_playing && !m_graceful->isActive()) m_session->EndAfterPass();
}

void CShowDeck::Finish() {
  StopRows();
  const bool was = m_playing;
  // Cleared before onEnded, since the handler may start the next item at once; `was` keeps a
  // Finish with nothing playing from calling it.
  m_playing = false;
  m_halted = false;
  if (was && onEnded) onEnded();
}

// ---- The session's host -------------------------------------------------------

qint64 CShowDeck::MusicMs() const { return m_music.PlayingMs(); }

void CShowDeck::RowPlayed(int line, const Pose&, int stepTimeMs, int) {
  if (line == 0 && m_lastLine > 0) ++m_pass;  // wrapped to line 1
  m_lastLine = line;
  m_lastStepMs = stepTimeMs;
  m_sinceRow.start();
}

void CShowDeck::PlayEnded() {
  // During a graceful stop the timer ends the item; finishing here would skip the home move.
  if (m_graceful->isActive()) return;
  Finish();
}
