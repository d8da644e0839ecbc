/*
 * Runs a show without a window: it reads the show file, opens the boards, builds the deck that
 * plays and the runner that decides, then lets a timer and remote commands drive the runner. Start
 * comes first, since the status and command methods use the deck and runner it creates. The runner
 * reports back through onSay and onChanged, which print messages and end the run once a stop asked
 * for by Terminate is complete. Quit halts the playing and lets queued bytes drain before the
 * event loop ends.
 */
#include "showlist/ShowHost.h"

#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "link/SerialDevices.h"
#include "play/PlaySession.h"
#include "play/PriorityText.h"
#include "remote/RemoteControl.h"
#include "res/Strings.h"
#include "res/StringsPort.h"
#include "res/StringsShow.h"
#include "res/StringsShowList.h"
#include "safety/SafetySettings.h"
#include "show/ShowBoards.h"
#include "showlist/ShowDeck.h"
#include "sync/SyncSender.h"
#include "timeline/TimelineSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {
constexpr int kTickMs = 200;
constexpr int kDrainTickMs = 5;
// Bounds the wait in Quit, so a line that takes no more bytes cannot hold up the exit for long.
constexpr int kDrainMaxMs = 3000;
}  // namespace

// The objects held by raw pointer have this one as parent, so Qt deletes them. Neither timer runs
// yet: Start starts the tick and Quit the drain.
CShowHost::CShowHost(ShowHostSetup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)), m_comm(new CMSComm(this)),
      m_boards(new CShowBoards(this)), m_tick(new QTimer(this)),
      m_drain(new QTimer(this)) {
  m_writer = std::make_unique<CBoardWriter>([comm = m_comm](const QByteArray& bytes) { comm->SetOutput(bytes); });
  m_tick->setInterval(kTickMs);
  m_drain->setInterval(kDrainTickMs);
  connect(m_comm, &CMSComm::Dropped, this, [this](const QList<int>& channels) { m_writer->MarkNotSent(channels); });
}

CShowHost::~CShowHost() {
  // The runner works on the deck, so it goes first; both go while the writer and the boards the
  // deck was given still exist.
  m_runner.reset();
  m_deck.reset();
}

void CShowHost::Say(const QString& text) const {
  std::fputs(qPrintable(QStringLiteral("pelmora: ") + text + u'\n'), stderr);
  std::fflush(stderr);
}

// The show's clock: the system's, or the clock file's time run on from when it changed.
QDateTime CShowHost::Now() {
  if (m_setup.clockFile.isEmpty()) return QDateTime::currentDateTime();
  QFile f(m_setup.clockFile);
  if (f.open(QIODevice::ReadOnly)) {
    const QByteArray text = f.readAll().trimmed();
    const QDateTime t = QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate);
    // Only a changed text sets the clock, since the same text is read again on each tick. With
    // 17:59:50 in the file, ten seconds after the first reading Now gives 18:00:00. A text that is
    // no valid time leaves the former time running on.
    if (text != m_clockText && t.isValid()) {
      m_clockText = text;
      m_clockBase = t;
      m_clockSince.start();
    }
  }
  // Until the clock file has once held a valid time, the system's clock serves.
  if (!m_clockBase.isValid()) return QDateTime::currentDateTime();
  return m_clockBase.addMSecs(m_clockSince.elapsed());
}

// Gives 1 when the show is refused or port 1 stays shut, 2 when the remote control or the sync
// cannot start. The show is read before the port is opened, so a refused show file leaves the
// board untouched.
int CShowHost::Start() {
  const ShowRead read = ReadShowFile(m_setup.showFile);
  if (!read.show) {
    Say(read.Refusal());
    return 1;
  }
  if (const int code = OpenPort()) return code;
  const QString configPath = m_setup.configDir + QStringLiteral("/config.ini");
  CIniFile ini;
  ini.SetFileName(configPath);
  const CIniSnapshot snapshot = ini.Read();
  const SafetySettings safety = ReadSafetySettings(snapshot).settings;
  ShowDeckSetup deck;
  deck.writer = m_writer.get();
  // A function and not a number, so the deck can ask the line for its present rate.
  deck.lineRate = [this] { return m_comm->BaudRate(); };
  deck.latencyMs = ReadMediaLatency(configPath);
  deck.home = HomePose(safety, ReadAllChannelConfigs(ini).channels);
  deck.homeMoveMs = HomeMoveMs(safety);
  deck.mediaFactory = m_setup.mediaFactory;
  // Boards 2..8 as --play has them; one that cannot be opened is said and the others play.
  deck.boardSettings = RunBoardSettings(m_setup.configDir, m_setup.boards, [this](const QString& t) { Say(t); });
  m_boardSettings = deck.boardSettings;
  m_boards->Open(deck.boardSettings, m_setup.boards, [this](const QString& t) { Say(t); });
  deck.boardSafety = ReadBoardsSafety(snapshot, deck.boardSettings, nullptr);
  ApplyBoardLimits(m_boards->Lines(), deck.boardSafety);
  deck.boards = m_boards;
  m_deck = std::make_unique<CShowDeck>(deck);
  connect(&m_deck->Session().Engine(), &CPlaybackEngine::PriorityGranted, this,
          [this](const PlaybackPriority& p) { Say(PriorityGrantedText(p)); });
  m_runner = std::make_unique<CShowRunner>(*m_deck, [this] { return Now(); });
  m_runner->onSay = [this](const QString& t) { Say(t); };
  m_runner->onChanged = [this] {
    // The leading :: picks the struct, because inside this class ShowStatus names a method.
    const ::ShowStatus s = m_runner->Status();
    if (m_setup.verbose && !s.playing.isEmpty()) Say(Str::T(Str::kShowItemStarted).arg(s.playing).arg(s.pass));
    // After Terminate has asked for a graceful stop, the first change that leaves nothing playing
    // ends the run.
    if (m_endWhenStopped && s.playing.isEmpty()) Quit(0);
  };
  m_runner->SetShow(*read.show);
  if (m_setup.remote.Any()) {
    m_remote = new CRemoteControl(*this, this);
    const QString refused = m_remote->Start(m_setup.remote);
    if (!refused.isEmpty()) {
      Say(refused);
      return 2;
    }
  }
  if (const QString refused = StartSync(); !refused.isEmpty()) {
    Say(refused);
    return 2;
  }
  const ::Show& show = m_runner->CurrentShow();
  // The item count takes in startup and idle: three items with both of them give 5.
  Say(Str::T(Str::kShowListStarted)
          .arg(m_setup.showFile)
          .arg(show.items.size() + (show.startup ? 1 : 0) + (show.idle ? 1 : 0))
          .arg(show.schedule.size()));
  // The timer cannot fire before the event loop runs, so Begin takes the schedule's first reading
  // ahead of the first Tick.
  connect(m_tick, &QTimer::timeout, this, [this] { m_runner->Tick(); });
  m_tick->start();
  m_runner->Begin();
  return 0;
}

// Port 1 as --play opens it: --port, else the remembered port, else the first serial port.
int CShowHost::OpenPort() {
  OpenBoardOneLine(*m_comm, *m_writer, m_setup.configDir, m_setup.portDevice);
  if (m_comm->GetPortOpen()) return 0;
  PrintPortRefusal(*m_comm);
  Say(Str::T(Str::kCannotOpenPort));
  return 1;
}

void CShowHost::Reload() {
  // The follower gets a new file list only when the runner took the new show; a refused file
  // leaves both the old show and the old list in use.
  if (m_runner && m_runner->Reload(ReadShowFile(m_setup.showFile)) && m_follow) m_follow->SetFiles(ItemFiles());
}

void CShowHost::Terminate() {
  if (!m_setup.stopOnTerm || !m_runner || m_runner->Status().playing.isEmpty()) return Quit(0);
  // Set before Stop, which may report the change before it returns; onChanged looks at this flag.
  m_endWhenStopped = true;
  m_runner->Stop(ShowStop::Graceful);
}

void CShowHost::Quit(int code) {
  // Only the first call counts, with its exit code. The flag is set before the deck is
  // interrupted, so a change reported from there cannot start a second drain.
  if (m_quitting) return;
  m_quitting = true;
  m_tick->stop();
  if (m_deck) m_deck->Interrupt();
  QElapsedTimer since;
  since.start();
  connect(m_drain, &QTimer::timeout, this, [this, code, since] {
    // Waits for port 1 and the other boards together. Bytes still queued after 3000 ms are given
    // up.
    if (m_comm->WaitingBytes() + m_boards->WaitingBytes() > 0 && since.elapsed() < kDrainMaxMs) return;
    m_drain->stop();
    Say(Str::T(Str::kShowStopped).arg(m_setup.showFile));
    QCoreApplication::exit(code);
  });
  m_drain->start();
}

// ---- The remote control ------------------------------------------------------

bool CShowHost::Play() {
  if (m_quitting) return false;
  const CShowRunner::Answer a = m_runner->PlayFirst();
  // Ignored counts as success, because an item is already playing; a show without items gives
  // false.
  return a == CShowRunner::Answer::Started || a == CShowRunner::Answer::Ignored;
}

void CShowHost::Stop() { m_runner->Stop(ShowStop::Graceful); }

RemoteStatus CShowHost::Status() {
  RemoteStatus s;
  s.playing = m_deck->IsPlaying();
  const int played = m_deck->Session().RowBeingPlayed();
  s.line = played + 1;
  s.mediaMs = m_deck->MusicMs();
  // The item's name, not a path.
  s.file = m_runner->Status().playing;
  s.estop = m_deck->Session().EmergencyStopped();
  s.boards = m_boards->Status(m_boardSettings, *m_comm);
  if (m_follow) s.sync = m_follow->Status();
  return s;
}

// Plays only what the show opens to HTTP with a trigger. An item without one gets the same answer
// as a name that does not exist.
CShowTarget::Result CShowHost::PlayItemByHttp(const QString& name) {
  if (!ItemNameRefusal(name).isEmpty()) {
    Say(ItemNameRefusal(name));
    return Result::Refused;
  }
  bool open = false;
  for (const ShowTrigger& t : m_runner->CurrentShow().triggers)
    open = open || (t.kind == ShowTrigger::Kind::Http && t.source == name);
  if (!open || m_quitting) return Result::Unknown;
  // Cannot stay null: the loop above has already found a match by the same test.
  const ShowTrigger* trigger = nullptr;
  for (const ShowTrigger& t : m_runner->CurrentShow().triggers)
    if (t.kind == ShowTrigger::Kind::Http && t.source == name) trigger = &t;
  switch (m_runner->Play(trigger->play)) {
    case CShowRunner::Answer::Started: return Result::Started;
    case CShowRunner::Answer::Ignored: return Result::Ignored;
    case CShowRunner::Answer::Unknown: return Result::Unknown;
    case CShowRunner::Answer::Refused: return Result::Refused;
  }
  return Result::Unknown;
}

// False means only that the word is not a known stop; with nothing playing the answer is still
// true.
bool CShowHost::StopShow(const QString& how) {
  const std::optional<ShowStop> stop = ShowStopNamed(how);
  if (!stop) return false;
  m_runner->Stop(*stop);
  return true;
}

void CShowHost::OscTrigger(const QString& address) {
  if (!m_quitting) m_runner->Osc(address);
}

ShowRemoteStatus CShowHost::ShowStatus() {
  const ::ShowStatus s = m_runner->Status();
  ShowRemoteStatus r;
  r.playing = s.playing;
  r.pass = s.pass;
  r.restart = s.restart;
  r.follows = s.follows;
  r.stopping = s.stopping;
  r.nextStart = s.nextStart;
  r.nextItem = s.nextItem;
  r.problem = s.problem;
  return r;
}
