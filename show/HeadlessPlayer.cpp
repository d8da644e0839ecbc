#include "show/HeadlessPlayer.h"

#include "config/IniFile.h"
#include "legacy/SequenceOpen.h"
#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "link/SerialDevices.h"
#include "media/MediaService.h"
#include "remote/RemoteControl.h"
#include "res/Strings.h"
#include "res/StringsPort.h"
#include "res/StringsRobust.h"
#include "res/StringsShow.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/MusicPrepare.h"
#include "sequence/PlaySchedule.h"
#include "sequence/SequenceDb.h"
#include "show/PortWatch.h"
#include "timeline/TimelineSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <limits>

namespace {
constexpr int kMusicWatchTickMs = 5;
constexpr qint64 kMusicWatchMs = PlaySchedule::kMaxMusicShiftNs / PlaySchedule::kNsPerMs + 500;
constexpr qint64 kEndMarginMs = 60;  // the medium counts as at its end this close to its length
constexpr qint64 kToTheEnd = std::numeric_limits<qint32>::max();
constexpr int kDrainTickMs = 5;
constexpr int kDrainMaxMs = 3000;  // the outbox holds about one second of the line
}  // namespace

CHeadlessPlayer::CHeadlessPlayer(HeadlessSetup setup, QObject* parent)
    : QObject(parent),
      m_setup(std::move(setup)),
      m_comm(new CMSComm(this)),
      m_watch(new CPortWatch(*m_comm, this)),
      m_prepare(new CMusicPrepare(this)),
      m_musicWatch(new QTimer(this)),
      m_drain(new QTimer(this)) {
  m_writer = std::make_unique<CBoardWriter>([comm = m_comm](const QByteArray& bytes) { comm->SetOutput(bytes); });
  m_engine = std::make_unique<CPlaybackEngine>(m_writer.get());
  connect(m_engine.get(), &CPlaybackEngine::RowSent, this, &CHeadlessPlayer::OnRowSent);
  connect(m_engine.get(), &CPlaybackEngine::MusicDue, this, &CHeadlessPlayer::OnMusicDue);
  connect(m_engine.get(), &CPlaybackEngine::Finished, this, [this] {
    if (!m_playing) return;
    End();
    if (!m_remote) Quit(0);
  });
  m_musicWatch->setInterval(kMusicWatchTickMs);
  m_musicWatch->setTimerType(Qt::PreciseTimer);
  connect(m_musicWatch, &QTimer::timeout, this, &CHeadlessPlayer::WatchMusic);
  m_drain->setInterval(kDrainTickMs);

  // The board line as the window keeps it: a lost device is watched for and
  // reopened, every channel then sent again; dropped positions are sent again.
  connect(m_comm, &CMSComm::PortLost, this, [this](const QString& why) {
    const bool watch = m_watch->WatchFor(m_comm->DeviceName());
    SayVerbose(Str::T(Str::kPortLost) + Str::T(watch ? Str::kPortWillReconnect : Str::kPortNoReconnect) +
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
  m_engine->Stop();
  m_engine.reset();
  if (m_media && m_mediaDevice) m_media->Close(m_mediaDevice);
}

QString CHeadlessPlayer::FileName() const { return m_setup.show.playFile; }

void CHeadlessPlayer::Say(const QString& text) const {
  std::fputs(qPrintable(QStringLiteral("pelmora: ") + text + u'\n'), stderr);
  std::fflush(stderr);
}

void CHeadlessPlayer::SayVerbose(const QString& text) const {
  if (m_setup.show.verbose) Say(text);
}

int CHeadlessPlayer::Start() {
  if (const int code = OpenSequence()) return code;
  const int from = m_setup.show.fromLine - 1;
  if (from < 0 || from >= int(m_rows.size())) {
    Say(Str::T(Str::kShowNoLine).arg(FileName()).arg(from + 1).arg(m_rows.size()) + u' ' + Str::T(Str::kSelectStart));
    return 1;
  }
  if (const int code = OpenPort()) return code;
  m_latencyMs = ReadMediaLatency(m_setup.configDir + QStringLiteral("/config.ini"));
  const QString mediaFile = m_setup.show.mediaFile;
  if (!mediaFile.isEmpty()) {
    if (!QFileInfo(mediaFile).isFile()) {
      Say(Str::T(Str::kShowMediaFailed).arg(mediaFile, Str::T(Str::kMediaNoFile)));
      return 1;
    }
    m_media = m_setup.mediaFactory ? m_setup.mediaFactory() : CreateQtMediaService();
    // Music that cannot be played is said and left out; the rows go on.
    connect(m_media.get(), &CMediaService::Error, this,
            [this, mediaFile](unsigned, const QString& why) { Say(Str::T(Str::kShowMediaFailed).arg(mediaFile, why)); },
            Qt::QueuedConnection);
    m_mediaDevice = m_media->Open(mediaFile);
    m_media->SetTimeFormatMs(m_mediaDevice);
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
  Begin(from);
  return 0;
}

// The file is opened as the window's 打开 opens it (a Jet file converted
// first); its rows are read once and never written.
int CHeadlessPlayer::OpenSequence() {
  try {
    OpenSequenceFile(FileName());
    m_rows.resize(size_t(g_recordset.GetRecordCount()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
      GoToRow(int(i));
      const MotionRecord r = ReadRecord();
      m_rows[i].stepTimeMs = r.stepTime;
      std::copy(r.positions.begin(), r.positions.end(), m_rows[i].pose.begin());
    }
    AttachSubMoves(m_rows, g_recordset.Eases());  // eased rows as the data file has them
  } catch (const CEngineError& e) {
    Say(FileName() + QStringLiteral(": ") +
        (e.description.isEmpty() ? Str::T(Str::kCommandFailed) : e.description));
    return 1;
  }
  return 0;
}

// Port 1 as the window opens it: --port, else the port remembered in
// config.ini, else the first serial port. A remembered port that is absent
// is waited for; --port and the default end the run, as they end the window.
int CHeadlessPlayer::OpenPort() {
  CIniFile ini;
  ini.SetFileName(m_setup.configDir + QStringLiteral("/config.ini"));
  const QString remembered = ini.GetString(Str::Name(Str::kSerialSection), Str::Name(Str::kSerialPortKey), QString());
  m_comm->SetDeviceNames(remembered, m_setup.portDevice);
  m_comm->SetCommPort(1);
  m_comm->SetPortOpen(true);
  const bool open = m_comm->GetPortOpen();
  ConfigureBoardLine(*m_comm);
  Pose centre;
  centre.fill(125);
  m_writer->Reset(centre);  // nothing sent yet: the board is taken to stand at 125
  if (open) return 0;
  if (m_setup.portDevice.isEmpty() && !remembered.trimmed().isEmpty()) {
    const bool watch = m_watch->WatchFor(m_comm->DeviceName());
    SayVerbose(Str::T(Str::kPortAbsentAtStart).arg(m_comm->DeviceName(), m_comm->LastOpenError()) +
               Str::T(watch ? Str::kPortWillReconnect : Str::kPortNoReconnect));
    return 0;
  }
  std::fputs(qPrintable(StartupPortHelp(m_comm->DeviceName(), m_comm->LastOpenError(), m_comm->LastOpenDenied(),
                                        ListSerialDevices())),
             stderr);
  Say(Str::T(Str::kCannotOpenPort));
  return 1;
}

// The place of a line on the music's axis: the rows before it, each as long
// as playback holds it.
qint64 CHeadlessPlayer::PlaceOf(int line) const {
  qint64 ns = 0;
  for (int i = 0; i < line && i < int(m_rows.size()); ++i) ns += PlaySchedule::RowSpacingNs(m_rows[size_t(i)].stepTimeMs);
  return ns / PlaySchedule::kNsPerMs;
}

void CHeadlessPlayer::Begin(int line) {
  m_playing = true;
  m_musicFromMs = PlaceOf(line);
  if (m_media) {
    // The medium is prerolled and held at the line's place before the first
    // row, so that the toggle at the board's first move starts it at once.
    m_media->Play(m_mediaDevice, m_musicFromMs, kToTheEnd);
    m_media->Pause(m_mediaDevice);
    m_prepare->Start(*m_media, m_mediaDevice, m_musicFromMs, kToTheEnd, [this, line] { Run(line); });
    return;
  }
  Run(line);
}

void CHeadlessPlayer::Run(int line) {
  m_engine->SetRows(m_rows);
  m_engine->SelectNext(line);
  PlaybackOptions o;
  o.once = !m_setup.show.loop;
  // The music, held at the line's place, starts at the board's first move
  // (plus the latency) and leads.
  o.musicToggle = m_media != nullptr;
  o.musicLeads = m_media != nullptr;
  o.musicOffsetMs = m_media ? m_latencyMs : 0;
  o.musicStartLagMs = m_media ? m_prepare->LagMs() : 0;
  o.musicFromMs = m_musicFromMs;
  o.baud = m_comm->BaudRate();
  m_engine->Start(line, o);
}

void CHeadlessPlayer::End() {
  m_prepare->Cancel();
  m_musicWatch->stop();
  m_engine->Stop();  // a row not yet written is dropped: the tables never took it
  if (m_media) m_media->Pause(m_mediaDevice);
  m_musicPlaying = false;
  m_playing = false;
}

void CHeadlessPlayer::Quit(int code) {
  if (m_quitting) return;
  m_quitting = true;
  const bool stopped = m_playing;
  End();
  // What was written leaves before the process ends.
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  connect(m_drain, &QTimer::timeout, this, [this, code, stopped, since] {
    if (m_comm->WaitingBytes() > 0 && since->elapsed() < kDrainMaxMs) return;
    m_drain->stop();
    Say(Str::T(stopped ? Str::kShowStopped : Str::kShowFinished).arg(FileName()));
    QCoreApplication::exit(code);
  });
  m_drain->start();
}

void CHeadlessPlayer::OnRowSent(int line, const Pose&, int, int next) {
  if (!m_playing) return;
  m_selected = next < 0 ? line : m_engine->NextLine();
  SayVerbose(Str::T(Str::kShowRowSent).arg(line + 1));
}

void CHeadlessPlayer::OnMusicDue(qint64 fromMs, bool wrapped) {
  if (!m_playing || !m_media) return;
  if (!wrapped) {
    m_media->Resume(m_mediaDevice);
    m_musicPlaying = true;
    m_musicWatchUntil = QDateTime::currentMSecsSinceEpoch() + kMusicWatchMs;
    m_musicWatch->start();
    return;
  }
  // The rows wrapped to the first line: music that has reached its end starts
  // again from 0 with them; music still playing goes on.
  const qint64 length = m_media->StatusLength(m_mediaDevice);
  if (!m_musicPlaying || length == 0) return;
  if (qint64(m_media->StatusPosition(m_mediaDevice)) + kEndMarginMs < length) return;
  m_media->Play(m_mediaDevice, fromMs, kToTheEnd);
}

void CHeadlessPlayer::WatchMusic() {
  if (!m_playing || QDateTime::currentMSecsSinceEpoch() > m_musicWatchUntil) {
    m_musicWatch->stop();
    return;
  }
  m_engine->MusicPosition(m_media->StatusPosition(m_mediaDevice), m_engine->NowNs());
}

// ---- The remote control ------------------------------------------------------

bool CHeadlessPlayer::Play() {
  if (m_playing) return true;
  if (m_rows.empty() || m_quitting) return false;
  if (m_selected < 0 || m_selected >= int(m_rows.size())) m_selected = 0;
  Begin(m_selected);
  return true;
}

void CHeadlessPlayer::Stop() {
  if (m_playing) End();
}

bool CHeadlessPlayer::SelectLine(int line) {
  if (line < 1 || line > int(m_rows.size())) return false;
  m_selected = line - 1;
  if (m_playing) m_engine->SelectNext(m_selected);
  return true;
}

RemoteStatus CHeadlessPlayer::Status() {
  RemoteStatus s;
  s.playing = m_playing;
  s.line = m_selected + 1;
  s.rows = int(m_rows.size());
  s.mediaMs = m_media && m_musicPlaying ? qint64(m_media->StatusPosition(m_mediaDevice)) : 0;
  s.file = QFileInfo(FileName()).fileName();
  return s;
}
