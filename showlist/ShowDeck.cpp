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

#include <QFileInfo>
#include <QTimer>

CShowDeck::CShowDeck(ShowDeckSetup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)), m_music(m_setup.mediaFactory), m_graceful(new QTimer(this)) {
  m_session = std::make_unique<CPlaySession>(static_cast<CPlayHost&>(*this), m_setup.writer);
  m_session->SetLatency(m_setup.latencyMs);
  if (m_setup.boards) m_session->Engine().SetBoardLines(m_setup.boards->Lines());
  m_graceful->setSingleShot(true);
  m_graceful->setTimerType(Qt::PreciseTimer);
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

bool CShowDeck::Play(const ShowItem& item, bool loop, QString* why) {
  Interrupt();
  if (!LoadRows(item.sequence, why) || !OpenMusic(item.media, why)) return false;
  m_session->SetPlaysOnce(!loop);
  m_session->SetLineRate(m_setup.lineRate ? m_setup.lineRate() : 0);
  m_pass = 1;
  m_lastLine = -1;
  m_homeSent = false;
  m_playing = m_session->Start(0);
  if (!m_playing) *why = item.sequence;
  return m_playing;
}

void CShowDeck::Interrupt() {
  m_graceful->stop();
  m_session->Stop();
  m_playing = false;
}

// The emergency stop's hold: the rows stop, then every board holds where it
// stands (the session holds each board line the engine has).
void CShowDeck::EmergencyHold() { m_session->EmergencyStop(); }

void CShowDeck::StopNow() {
  m_graceful->stop();
  EmergencyHold();
  Finish();
}

void CShowDeck::StopGraceful() {
  if (!m_playing || m_graceful->isActive()) return;
  m_session->Stop();  // a row not yet written is dropped
  const qint64 rest = m_lastLine < 0 ? 0 : qMax<qint64>(0, m_lastStepMs - m_sinceRow.elapsed());
  m_graceful->start(int(rest));
}

void CShowDeck::EndAfterPass() {
  if (m_playing && !m_graceful->isActive()) m_session->EndAfterPass();
}

void CShowDeck::Finish() {
  m_session->Stop();
  const bool was = m_playing;
  m_playing = false;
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
  if (m_graceful->isActive()) return;
  Finish();
}
