#include "play/PlaySession.h"

#include "link/BoardWriter.h"
#include "link/LineTime.h"
#include "play/MusicFollow.h"
#include "sequence/MusicPrepare.h"
#include "sequence/PlaySchedule.h"

#include <QDateTime>
#include <QTimer>
#include <chrono>

namespace {
constexpr int kMusicWatchTickMs = 5;
constexpr int kClockWatchTickMs = 5;

qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
constexpr qint64 kMusicWatchMs = PlaySchedule::kMaxMusicShiftNs / PlaySchedule::kNsPerMs + 500;

// Where music is at a wrap: where it would be in step with the rows
// (`inStepMs`) when it is behind them by no more than a medium's start-up
// lag, else where it says it is.
qint64 PlaceAtWrap(qint64 positionMs, qint64 inStepMs) {
  const qint64 behind = inStepMs - positionMs;
  return behind >= 0 && behind <= CMusicPrepare::kLongestLagMs ? inStepMs : positionMs;
}
}  // namespace

CPlaySession::CPlaySession(CPlayHost& host, CBoardWriter* writer, QObject* parent)
    : QObject(parent),
      m_host(host),
      m_writer(writer),
      m_engine(writer),
      m_prepare(new CMusicPrepare(this)),
      m_musicWatch(new QTimer(this)),
      m_leadIn(new QTimer(this)),
      m_clockWatch(new QTimer(this)),
      m_follow(std::make_unique<CMusicFollow>()) {
  m_clockWatch->setInterval(kClockWatchTickMs);
  m_clockWatch->setTimerType(Qt::PreciseTimer);
  connect(m_clockWatch, &QTimer::timeout, this, &CPlaySession::FollowClock);
  m_leadIn->setSingleShot(true);
  m_leadIn->setTimerType(Qt::PreciseTimer);
  m_musicWatch->setInterval(kMusicWatchTickMs);
  m_musicWatch->setTimerType(Qt::PreciseTimer);
  connect(m_musicWatch, &QTimer::timeout, this, &CPlaySession::WatchMusic);
  connect(&m_engine, &CPlaybackEngine::RowSent, this, &CPlaySession::OnRowSent);
  connect(&m_engine, &CPlaybackEngine::MusicDue, this, &CPlaySession::OnMusicDue);
  connect(&m_engine, &CPlaybackEngine::MusicLoops, this, &CPlaySession::OnMusicLoops);
  connect(&m_engine, &CPlaybackEngine::Finished, this, [this] {
    if (m_playing) m_host.PlayEnded();
  });
}

CPlaySession::~CPlaySession() { m_engine.Stop(); }

int CPlaySession::NextLine() const { return m_engine.NextLine(); }

void CPlaySession::SelectNext(int line) {
  if (m_playing) m_engine.SelectNext(line);
}

int CPlaySession::StartLine(int line) {
  if (!m_loopRange) return line;
  m_rows = m_host.PlayRows();
  const PlayLoop loop = LoopNow();
  return loop.first >= 0 ? loop.first : line;
}

// The place of a line on the music's axis: the rows before it, each as long as
// playback holds it.
qint64 CPlaySession::PlaceOf(int line) const {
  qint64 ns = 0;
  for (int i = 0; i < line && i < int(m_rows.size()); ++i) ns += PlaySchedule::RowSpacingNs(m_rows[size_t(i)].stepTimeMs);
  return ns / PlaySchedule::kNsPerMs;
}

bool CPlaySession::Start(int line) {
  if (m_playing || m_engine.IsPlaying()) return false;
  m_rows = m_host.PlayRows();  // kept by RowsChanged from here on
  const PlayLoop loop = LoopNow();
  if (loop.first >= 0) line = loop.first;
  m_playing = true;
  m_estopped = false;
  m_lineSent = -1;
  if (m_leadInMs > 0 && m_writer && line >= 0 && line < int(m_rows.size()) && !Clocked()) {
    StartLeadIn(line, [this, line] {
      if (m_playing) StartRows(line);
    });
    return true;
  }
  StartRows(line);
  return true;
}

qint64 CPlaySession::LeadInMoveNs(const PlayRow& row) {
  qint64 longest = LineTimeNs(m_writer->SendPoseWithRamp(row.pose, m_leadInMs).size(), m_baud);
  for (const BoardLine& l : m_engine.BoardLines()) {
    const size_t slot = size_t(l.board - 2);
    if (slot >= row.boards.size()) continue;
    longest = std::max(longest, LineTimeNs(l.writer->SendPoseWithRamp(row.boards[slot], m_leadInMs).size(), l.baud));
  }
  return longest;
}

// The lead-in's move to `line`'s pose on every board; `then` runs once the boards have made it.
void CPlaySession::StartLeadIn(int line, std::function<void()> then) {
  const qint64 ms = m_leadInMs + (LeadInMoveNs(m_rows[size_t(line)]) + 999999) / 1000000;
  m_leadInEndMs = QDateTime::currentMSecsSinceEpoch() + ms;
  disconnect(m_leadIn, nullptr, this, nullptr);
  if (then) connect(m_leadIn, &QTimer::timeout, this, std::move(then));
  m_leadIn->start(int(ms));
}

void CPlaySession::Prepare(int line) {
  if (m_playing || m_engine.IsPlaying()) return;
  m_rows = m_host.PlayRows();
  if (m_leadInMs > 0 && m_writer && line >= 0 && line < int(m_rows.size())) StartLeadIn(line, {});
  if (m_host.Player().state == PlayerNow::Stopped) HoldMusicAt(PlaceOf(line), [] {});
}

namespace {
// The medium open, moved to `fromMs` and held there.
void HoldAt(const PlayerNow& player, qint64 fromMs) {
  player.media->Play(player.device, fromMs, player.toMs);
  player.media->Pause(player.device);
}
}  // namespace

void CPlaySession::HoldMusicAt(qint64 fromMs, std::function<void()> ready) {
  m_host.OpenPlayer();
  const PlayerNow player = m_host.Player();
  HoldAt(player, fromMs);
  m_prepare->Start(*player.media, player.device, fromMs, player.toMs, std::move(ready));
}

qint64 CPlaySession::MusicSeeks() const { return m_follow->Seeks(); }

qint64 CPlaySession::LeadInLeftMs() const {
  if (!m_leadIn->isActive()) return -1;
  return std::max<qint64>(0, m_leadInEndMs - QDateTime::currentMSecsSinceEpoch());
}

void CPlaySession::StartRows(int line) {
  m_musicFromMs = PlaceOf(line);
  m_musicAheadMs = 0;
  PlayerNow player = m_host.Player();
  if (player.state == PlayerNow::Stopped && !Clocked()) {
    // The medium is opened, prerolled and held at the line's place before the
    // first row, so that the toggle at the board's first move starts it at once.
    HoldMusicAt(m_musicFromMs, [this, line] { Run(line); });
    return;
  }
  if (Clocked()) {
    // The clock waits for nobody: a medium being prepared is held as it is.
    m_prepare->Cancel();
    if (player.state == PlayerNow::Stopped) {
      m_host.OpenPlayer();
      player = m_host.Player();
    }
  }
  // A paused medium is moved to the line's place and resumes from there.
  if (player.state == PlayerNow::Paused) HoldAt(player, m_musicFromMs);
  Run(line);
}

void CPlaySession::Run(int line) {
  ApplyRows();
  m_engine.SelectNext(line);
  const PlayerNow::State music = m_host.Player().state;
  const bool clocked = Clocked();
  PlaybackOptions o;
  o.once = m_once;
  // A chosen medium is toggled at the board's first move (plus the latency):
  // it starts, or resumes, and leads; one that plays already is paused.
  // With an outside clock it follows the clock instead (FollowClock).
  o.musicToggle = music != PlayerNow::None && !clocked;
  o.musicLeads = !clocked && (music == PlayerNow::Stopped || music == PlayerNow::Paused);
  o.musicOffsetMs = o.musicLeads ? m_latencyMs : 0;
  o.musicStartLagMs = o.musicLeads ? m_prepare->LagMs() : 0;
  o.musicFromMs = m_musicFromMs;
  o.baud = m_baud;
  m_engine.onRowWritten = onRowWritten;
  m_engine.Start(line, o);
  if (!clocked || music == PlayerNow::None) return;
  if (music == PlayerNow::Playing) m_follow->BeginPlaying(m_latencyMs, m_prepare->LagMs());
  else m_follow->Begin(m_musicFromMs, m_latencyMs, m_prepare->LagMs());
  m_clockWatch->start();
}

// The music on the outside clock: started when the clock reaches its place,
// set to the clock's place when it is too far from it.
void CPlaySession::FollowClock() {
  CPlayClock* clock = m_engine.Clock();
  const PlayerNow player = m_host.Player();
  if (!m_playing || !clock || player.state == PlayerNow::None) {
    m_clockWatch->stop();
    return;
  }
  const qint64 now = SteadyNs();
  const bool playing = player.state == PlayerNow::Playing;
  const qint64 position = playing ? qint64(player.media->StatusPosition(player.device)) : -1;
  const qint64 lagNs = qint64(m_follow->LagMs()) * PlaySchedule::kNsPerMs;
  const CMusicFollow::Step step = m_follow->Next(now, clock->PlaceAt(now), clock->PlaceAt(now + lagNs), position);
  if (step.kind == CMusicFollow::Step::Start && !playing) m_host.TogglePlayer();
  if (step.kind != CMusicFollow::Step::Wait && step.toMs >= 0) player.media->Play(player.device, step.toMs, player.toMs);
}

void CPlaySession::Stop() {
  if (!m_playing) return;
  m_leadIn->stop();
  m_clockWatch->stop();
  m_prepare->Cancel();
  m_musicWatch->stop();
  m_engine.Stop();  // a row not yet written is dropped: the tables never took it
  const PlayerNow::State music = m_host.Player().state;
  if (music == PlayerNow::Paused || music == PlayerNow::Playing) m_host.PausePlayer();
  m_playing = false;
}

void CPlaySession::PlayUnder(int line, const ChannelFlags& skip, const std::vector<ChannelFlags>& boards) {
  Stop();
  m_engine.Stop();
  PushRows();
  m_engine.SetChannelMask(skip, boards);
  PlaybackOptions o;
  o.once = true;
  o.baud = m_baud;
  m_engine.onRowWritten = onRowWritten;
  m_engine.Start(line, o);
}

void CPlaySession::StopUnder() {
  if (m_playing) return;  // automatic playback, started since: not the pass's
  m_engine.Stop();
  m_engine.SetChannelMask({});
}

QByteArray CPlaySession::EmergencyStop() {
  Stop();
  m_engine.Stop();  // a recording pass's rows too; returns once nothing more is written
  m_engine.SetChannelMask({});
  m_estopped = true;
  const QByteArray hold = m_writer ? m_writer->SendHold() : QByteArray();
  for (const BoardLine& line : m_engine.BoardLines()) line.writer->SendHold();
  return hold;
}

void CPlaySession::RowsChanged() {
  if (!m_playing || m_rowsQueued) return;
  m_rowsQueued = true;  // one snapshot for a burst of changes
  QTimer::singleShot(0, this, [this] {
    m_rowsQueued = false;
    if (m_playing) PushRows();
  });
}

void CPlaySession::PushRows() {
  m_rows = m_host.PlayRows();
  ApplyRows();
}

void CPlaySession::ApplyRows() {
  m_engine.SetRows(m_rows);
  m_engine.SetLoop(m_playing ? LoopNow() : PlayLoop{});  // a recording pass never loops
}

void CPlaySession::OnRowSent(int line, const Pose& pose, int stepTimeMs, int next) {
  if (!m_playing) return;
  m_lineSent = line;
  m_host.RowPlayed(line, pose, stepTimeMs, next);
}

void CPlaySession::OnMusicDue(qint64 fromMs, bool wrapped) {
  const PlayerNow player = m_host.Player();
  if (!m_playing || player.state == PlayerNow::None) return;
  if (!wrapped) {
    m_host.TogglePlayer();
    if (m_host.Player().state == PlayerNow::Playing) {
      m_musicWatchUntil = QDateTime::currentMSecsSinceEpoch() + kMusicWatchMs;
      m_musicWatch->start();
    }
    return;
  }
  if (player.state == PlayerNow::Playing) RestartAtWrap(player, fromMs);
}

// The rows wrapped to line 1: music that has reached its end starts again
// with them; music still playing goes on, a pass further on the axis.
void CPlaySession::RestartAtWrap(const PlayerNow& player, qint64 fromMs) {
  const qint64 length = player.media->StatusLength(player.device);
  if (length == 0) return;
  const qint64 inStepMs = m_musicAheadMs + PlaceOf(int(m_rows.size()));
  const qint64 place = PlaceAtWrap(player.media->StatusPosition(player.device), inStepMs);
  if (place + kEndMarginMs < length) {
    m_musicAheadMs = inStepMs;
    return;
  }
  m_musicAheadMs = 0;
  // Set back while it plays, the medium takes about as long to move from its
  // new place as to start: it is told to play from as far on.
  player.media->Play(player.device, fromMs + m_prepare->LagMs(), player.toMs);
}

// The rows went back to the loop's first line: the music playing goes back
// to that line's place, at the engine's time, as the toggle is made.
void CPlaySession::OnMusicLoops(qint64 fromMs) {
  const PlayerNow player = m_host.Player();
  if (!m_playing || player.state != PlayerNow::Playing) return;
  m_musicAheadMs = 0;
  player.media->Play(player.device, fromMs, player.toMs);
}

void CPlaySession::WatchMusic() {
  const PlayerNow player = m_host.Player();
  if (!m_playing || player.state == PlayerNow::None || QDateTime::currentMSecsSinceEpoch() > m_musicWatchUntil) {
    m_musicWatch->stop();
    return;
  }
  m_engine.MusicPosition(player.media->StatusPosition(player.device), m_engine.NowNs());
}

// ---- A loop over a range ------------------------------------------------------

void CPlaySession::SetLoopRange(std::optional<LoopRange> range) {
  m_loopRange = range;
  if (m_playing) m_engine.SetLoop(LoopNow());
}

PlayLoop CPlaySession::LoopNow() const {
  if (!m_loopRange) return {};
  std::vector<int> stepTimes(m_rows.size());
  for (size_t i = 0; i < stepTimes.size(); ++i) stepTimes[i] = m_rows[i].stepTimeMs;
  const LoopLines lines = LinesInRange(stepTimes, *m_loopRange);
  return lines.IsSet() ? PlayLoop{lines.first, lines.last, lines.startMs} : PlayLoop{};
}
