#include "show/HeadlessPlayer.h"

#include "config/BoardConfig.h"
#include "config/IniFile.h"
#include "legacy/SequenceOpen.h"
#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "link/SerialDevices.h"
#include "media/MediaService.h"
#include "play/PriorityText.h"
#include "remote/RemoteControl.h"
#include "res/StringsSafety.h"
#include "safety/SafetySettings.h"
#include "res/Strings.h"
#include "res/StringsPort.h"
#include "res/StringsRobust.h"
#include "res/StringsShow.h"
#include "play/PlaySession.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/PlaySchedule.h"
#include "sequence/SequenceDb.h"
#include "show/PortWatch.h"
#include "show/ShowBoards.h"
#include "sync/SlewClock.h"
#include "sync/SyncSender.h"
#include "timeline/TimelineSettings.h"

#include <QCoreApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

namespace {
constexpr int kDrainTickMs = 5;
constexpr int kDrainMaxMs = 3000;  // the outbox holds about one second of the line
}  // namespace

CHeadlessPlayer::CHeadlessPlayer(HeadlessSetup setup, QObject* parent)
    : QObject(parent),
      m_setup(std::move(setup)),
      m_comm(new CMSComm(this)),
      m_watch(new CPortWatch(*m_comm, this)),
      m_boards(new CShowBoards(this)),
      m_music(m_setup.mediaFactory),
      m_drain(new QTimer(this)) {
  m_writer = std::make_unique<CBoardWriter>([comm = m_comm](const QByteArray& bytes) { comm->SetOutput(bytes); });
  m_writer->SetDiscard([comm = m_comm] { comm->DiscardWaiting(); });
  m_session = std::make_unique<CPlaySession>(static_cast<CPlayHost&>(*this), m_writer.get());
  // What the thread that times the rows was granted, once, as the window says it.
  connect(&m_session->Engine(), &CPlaybackEngine::PriorityGranted, this,
          [this](const PlaybackPriority& p) { Say(PriorityGrantedText(p)); });
  m_drain->setInterval(kDrainTickMs);

  // The board line as the window keeps it: a lost device is watched for and
  // reopened, every channel then sent again; dropped positions are sent again.
  connect(m_comm, &CMSComm::PortLost, this, [this](const QString& why) {
    SayVerbose(Str::T(Str::kPortLost) + WaitFor(m_comm->DeviceName()) +
               (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'));
  });
  m_watch->onConnected = [this](const QString& device) {
    m_writer->MarkAllNotSent();
    SayVerbose(Str::T(Str::kPortReconnected).arg(device));
  };
  connect(m_comm, &CMSComm::Congested, this, [this] { SayVerbose(Str::T(Str::kPortCongested)); });
  connect(m_comm, &CMSComm::Dropped, this, [this](const QList<int>& channels) { m_writer->MarkNotSent(channels); });
}

// Playback ends before the writer it writes through.
CHeadlessPlayer::~CHeadlessPlayer() {
  m_session.reset();
}

CPlaybackEngine& CHeadlessPlayer::Engine() { return m_session->Engine(); }

QString CHeadlessPlayer::FileName() const { return m_openFile.isEmpty() ? m_setup.show.playFile : m_openFile; }

void CHeadlessPlayer::Say(const QString& text) const {
  std::fputs(qPrintable(QStringLiteral("pelmora: ") + text + u'\n'), stderr);
  std::fflush(stderr);
}

void CHeadlessPlayer::SayVerbose(const QString& text) const {
  if (m_setup.show.verbose) Say(text);
}

int CHeadlessPlayer::Start() {
  if (const int code = OpenSequence(m_setup.show.playFile)) return code;
  const int from = m_setup.show.fromLine - 1;
  if (from < 0 || from >= int(m_rows.size())) {
    Say(Str::T(Str::kShowNoLine).arg(FileName()).arg(from + 1).arg(m_rows.size()) + u' ' + Str::T(Str::kSelectStart));
    return 1;
  }
  if (const int code = OpenPort()) return code;
  ReadSafety();
  m_session->SetLatency(ReadMediaLatency(m_setup.configDir + QStringLiteral("/config.ini")));
  m_session->SetPlaysOnce(!m_setup.show.loop);
  const QString mediaFile = m_setup.show.mediaFile;
  if (!mediaFile.isEmpty()) {
    if (!QFileInfo(mediaFile).isFile()) {
      Say(Str::T(Str::kShowMediaFailed).arg(mediaFile, Str::T(Str::kMediaNoFile)));
      return 1;
    }
    // Music that cannot be played is said and left out; the rows go on.
    connect(&m_music.Service(), &CMediaService::Error, this,
            [this, mediaFile](unsigned, const QString& why) { Say(Str::T(Str::kShowMediaFailed).arg(mediaFile, why)); },
            Qt::QueuedConnection);
    m_music.Open(mediaFile);
  }
  if (m_setup.show.remote.Any()) {
    m_remote = new CRemoteControl(*this, this);
    const QString refused = m_remote->Start(m_setup.show.remote);
    if (!refused.isEmpty()) {
      Say(refused);
      return 1;  // a port another program holds: no usage error
    }
  }
  qint64 lengthNs = 0;
  for (const PlayRow& r : m_rows) lengthNs += PlaySchedule::RowSpacingNs(r.stepTimeMs);
  Say(Str::T(Str::kShowStarted)
          .arg(FileName())
          .arg(m_rows.size())
          .arg(QString::number(double(lengthNs) / 1e9, 'f', 2)));
  m_selected = from;
  if (m_setup.sync.Leading()) StartLeading();
  if (m_setup.sync.Following() || m_setup.sync.Chasing()) {
    const QString refused = m_setup.sync.Chasing() ? StartChasing() : StartFollowing();
    if (!refused.isEmpty()) {
      Say(refused);
      return 2;
    }
    return 0;  // the file waits for the master's start, or the timecode's
  }
  Begin(from);
  return 0;
}

// The file is opened as the window's 打开 opens it (a Jet file converted
// first); its rows are read once and never written.
int CHeadlessPlayer::OpenSequence(const QString& file) {
  try {
    OpenSequenceFile(file);
    m_openFile = file;
    m_rows = PlayRowsOf(m_sequence);  // eased rows as the data file has them; another file's leave nothing
    AttachBoards();
  } catch (const CEngineError& e) {
    Say(file + QStringLiteral(": ") +
        (e.description.isEmpty() ? Str::T(Str::kCommandFailed) : e.description));
    return 1;
  }
  return 0;
}

// Boards 2..8: config.ini's [板k] sections, and a board --board names that
// has none; each row carries their poses.
void CHeadlessPlayer::AttachBoards() {
  m_boardSettings = RunBoardSettings(m_setup.configDir, m_setup.show.boards, [this](const QString& t) { Say(t); });
  AddBoardPoses(m_rows, m_sequence, m_boardSettings);
}

// Port 1 as the window opens it: --port, else the port remembered in
// config.ini, else the first serial port. A remembered port that is absent
// is waited for; --port and the default end the run, as they end the window.
int CHeadlessPlayer::OpenPort() {
  const QString remembered = OpenBoardOneLine(*m_comm, *m_writer, m_setup.configDir, m_setup.portDevice);
  const bool open = m_comm->GetPortOpen();
  // The other boards' lines, each on its own; one that cannot be opened is said and the others play.
  m_boards->Open(m_boardSettings, m_setup.show.boards, [this](const QString& text) { Say(text); });
  m_session->Engine().SetBoardLines(m_boards->Lines());
  if (open) return 0;
  if (m_setup.portDevice.isEmpty() && !remembered.trimmed().isEmpty()) {
    SayVerbose(Str::T(Str::kPortAbsentAtStart).arg(m_comm->DeviceName(), m_comm->LastOpenError()) +
               WaitFor(m_comm->DeviceName()));
    return 0;
  }
  PrintPortRefusal(*m_comm);
  Say(Str::T(Str::kCannotOpenPort));
  return 1;
}

// Watches for the lost board's device and says what the run waits for: there
// is no 串口 menu here to choose it again.
QString CHeadlessPlayer::WaitFor(const QString& device) {
  const bool watch = m_watch->WatchFor(device);
  return Str::T(watch ? Str::kShowPortWaiting : Str::kShowPortNotWatched).arg(device);
}

void CHeadlessPlayer::ReadSafety() {
  CIniFile ini;
  ini.SetFileName(m_setup.configDir + QStringLiteral("/config.ini"));
  const CIniSnapshot now = ini.Read();
  SafetyRead read = ReadSafetySettings(now);
  m_boardSafety = ReadBoardsSafety(now, m_boardSettings, &read.problems);
  ApplyBoardLimits(m_boards->Lines(), m_boardSafety);
  if (!read.problems.isEmpty()) Say(SafetyProblemsText(read.problems));
  std::array<ChannelConfig, kChannelCount> channels;
  for (int k = 1; k <= kChannelCount; ++k) channels[size_t(k - 1)] = ReadChannelConfig(now, ChannelSection(k));
  m_home = HomePose(read.settings, channels);
  m_homeMs = HomeMoveMs(read.settings);
  m_writer->SetLimits(read.settings.speedLimit);
  m_session->SetLeadIn(m_setup.show.leadInMs >= 0 ? m_setup.show.leadInMs : read.settings.leadInMs.value_or(0));
}

void CHeadlessPlayer::Begin(int line) {
  LeadFrom(line);
  m_session->SetLineRate(m_comm->BaudRate());
  m_session->Start(line);
}

void CHeadlessPlayer::Quit(int code, bool home) {
  if (m_quitting) return;
  m_quitting = true;
  const bool stopped = m_session->IsPlaying();
  m_session->Stop();
  LeadStop();
  if (home && m_setup.show.homeOnExit) SendHome();
  // What was written leaves before the process ends.
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  connect(m_drain, &QTimer::timeout, this, [this, code, stopped, since] {
    if (m_comm->WaitingBytes() + m_boards->WaitingBytes() > 0 && since->elapsed() < kDrainMaxMs) return;
    m_drain->stop();
    Say(Str::T(stopped ? Str::kShowStopped : Str::kShowFinished).arg(FileName()));
    QCoreApplication::exit(code);
  });
  m_drain->start();
}

// ---- The session's host -------------------------------------------------------

void CHeadlessPlayer::RowPlayed(int line, const Pose&, int, int next) {
  m_selected = next < 0 ? line : m_session->NextLine();
  SayVerbose(Str::T(Str::kShowRowSent).arg(line + 1));
}

void CHeadlessPlayer::PlayEnded() {
  m_session->Stop();
  LeadStop();
  if (!m_remote && !m_follow) Quit(0);
}

// ---- The remote control ------------------------------------------------------

bool CHeadlessPlayer::Play() {
  if (m_session->IsPlaying()) return true;
  if (m_rows.empty() || m_quitting) return false;
  if (m_selected < 0 || m_selected >= int(m_rows.size())) m_selected = 0;
  Begin(m_selected);
  return true;
}

void CHeadlessPlayer::Stop() {
  m_session->Stop();
  LeadStop();
}

void CHeadlessPlayer::Home() {
  m_session->Stop();
  SendHome();
}

void CHeadlessPlayer::SendHome() {
  m_writer->SendPoseWithRamp(m_home, m_homeMs);
  SendBoardHomes(m_boards->Lines(), m_boardSafety, m_homeMs);
}

void CHeadlessPlayer::EmergencyStop() {
  m_session->EmergencyStop();
  Say(Str::T(Str::kEmergencyStopped));
}

bool CHeadlessPlayer::SelectLine(int line) {
  if (line < 1 || line > int(m_rows.size())) return false;
  m_selected = line - 1;
  m_session->SelectNext(m_selected);
  return true;
}

RemoteStatus CHeadlessPlayer::Status() {
  RemoteStatus s;
  s.playing = m_session->IsPlaying();
  // Playing: the row whose move the board is making; else the line played next.
  const int played = m_session->RowBeingPlayed();
  s.line = (played >= 0 ? played : m_selected) + 1;
  s.rows = int(m_rows.size());
  s.mediaMs = m_music.PlayingMs();
  s.file = QFileInfo(FileName()).fileName();
  s.estop = m_session->EmergencyStopped();
  s.sync = SyncStatus();
  s.boards = m_boards->Status(m_boardSettings, *m_comm);
  return s;
}
