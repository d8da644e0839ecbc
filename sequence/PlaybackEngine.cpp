#include "sequence/PlaybackEngine.h"

#include "link/BoardWriter.h"
#include "link/LineTime.h"
#include "sequence/PlaySchedule.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace PlaySchedule;
using Clock = std::chrono::steady_clock;

qint64 SteadyNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// A wait ends on the condition variable this long before its moment; the rest
// is slept on the monotonic clock to the moment itself.
constexpr qint64 kFineWaitNs = kNsPerMs;
// Nothing to send (no line chosen, no rows): the next try after this.
constexpr qint64 kIdleRetryNs = 10 * kNsPerMs;
constexpr qint64 kMusicWatchNs = kMaxMusicShiftNs;
constexpr int kRealTimePriority = 20;

// Real-time first, else the highest raised priority granted, else as it is.
PlaybackPriority RaisePriority() {
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);  // wake-ups on time, not up to 50 us late
  sched_param p{};
  p.sched_priority = kRealTimePriority;
  if (::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &p) == 0) return {PlaybackPriority::RealTime, kRealTimePriority};
  const pid_t tid = pid_t(::syscall(SYS_gettid));
  for (int nice : {-10, -5, -1})
    if (::setpriority(PRIO_PROCESS, id_t(tid), nice) == 0) return {PlaybackPriority::Raised, nice};
  return {PlaybackPriority::Normal, ::getpriority(PRIO_PROCESS, id_t(tid))};
}

std::once_flag g_priorityReported;

}  // namespace

CPlaybackEngine::CPlaybackEngine(CBoardWriter* writer, QObject* parent) : QObject(parent), m_writer(writer) {
  qRegisterMetaType<Pose>("Pose");
  qRegisterMetaType<PlaybackPriority>("PlaybackPriority");
}

CPlaybackEngine::~CPlaybackEngine() { Stop(); }

void CPlaybackEngine::SetRows(std::vector<PlayRow> rows) {
  std::vector<qint64> places(rows.size() + 1, 0);
  for (size_t i = 0; i < rows.size(); ++i) places[i + 1] = places[i] + RowSpacingNs(rows[i].stepTimeMs);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_rows = std::move(rows);
  m_places = std::move(places);
}

void CPlaybackEngine::SetClock(CPlayClock* clock) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clock = clock;
}

CPlayClock* CPlaybackEngine::Clock() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_clock;
}

qint64 CPlaybackEngine::PlaceOfLine(int line) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_places.empty()) return 0;
  return m_places[size_t(std::clamp(line, 0, int(m_places.size()) - 1))];
}

int CPlaybackEngine::LineAtPlace(qint64 placeNs) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_places.size() <= 1) return 0;
  const auto end = m_places.end() - 1;  // the end's place is no line
  return int(std::lower_bound(m_places.begin(), end, placeNs) - m_places.begin());
}

void CPlaybackEngine::SelectNext(int line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (line != m_next) m_nextSub = 0;
  m_next = line;
}

int CPlaybackEngine::NextLine() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_next;
}

void CPlaybackEngine::SetChannelMask(const ChannelFlags& skip, const std::vector<ChannelFlags>& boards) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_skip = skip;
  m_skipBoards = boards;
}

void CPlaybackEngine::SetBoardLines(std::vector<BoardLine> lines) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_boardLines = std::move(lines);
}

std::vector<BoardLine> CPlaybackEngine::BoardLines() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_boardLines;
}

void CPlaybackEngine::SetLoop(const PlayLoop& loop) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_loop = loop;
}

qint64 CPlaybackEngine::NowNs() const { return SteadyNs() - m_startNs; }

bool CPlaybackEngine::Start(int line, const PlaybackOptions& options) {
  if (IsPlaying()) return false;
  if (m_thread.joinable()) m_thread.join();  // ended by itself, or ending now
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = false;
    m_endAfterPass = false;
    m_next = line;
    m_nextSub = 0;
    m_options = options;
    m_musicPending = options.musicToggle;
    m_musicDueNs = m_musicToggleNs = -1;
    m_musicWrapped = false;
    m_musicLoopFrom = -1;
    m_musicWatch = false;
    m_pendingShift = 0;
    m_musicShift = 0;
    m_skipped = 0;
    m_startNs = SteadyNs();
  }
  m_playing = true;
  m_thread = std::thread([this] {
    Run();
    m_playing = false;  // every way out of Run (EndByItself has cleared it already)
  });
  return true;
}

void CPlaybackEngine::Stop() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
  m_playing = false;
}

void CPlaybackEngine::EndByItself() {
  m_playing = false;
  emit Finished();
}

void CPlaybackEngine::MusicPosition(qint64 positionMs, qint64 atNs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_musicWatch) return;
  const std::optional<qint64> shift =
      PlaySchedule::MusicShiftNs(m_musicDueNs, atNs, positionMs - m_options.musicFromMs);
  if (!shift && atNs < m_musicWatchUntilNs) return;  // not yet
  m_musicWatch = false;
  if (shift && *shift != 0 && m_options.musicLeads) {
    m_pendingShift += *shift;
    m_musicShift = *shift;
    m_wake.notify_all();
  }
}

// Emits the media toggle once it is due (called with the lock not held).
void CPlaybackEngine::MusicNowIfDue() {
  qint64 from = 0;
  bool wrapped = false;
  qint64 loopFrom = -1;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_musicPending || m_musicToggleNs < 0 || NowNs() < m_musicToggleNs) return;
    m_musicPending = false;
    m_musicWatch = m_options.musicLeads && !m_musicWrapped;
    m_musicWatchUntilNs = NowNs() + kMusicWatchNs;
    wrapped = m_musicWrapped;
    from = wrapped ? 0 : m_options.musicFromMs;
    loopFrom = std::exchange(m_musicLoopFrom, -1);
  }
  if (loopFrom >= 0) return void(emit MusicLoops(loopFrom));
  emit MusicDue(from, wrapped);
}

// Waits until `targetNs`, making the media toggle on the way when it falls
// due. A shift the music asked for moves *shiftInto (and the target with it).
CPlaybackEngine::Wake CPlaybackEngine::WaitUntil(qint64 targetNs, qint64* shiftInto) {
  for (;;) {
    MusicNowIfDue();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop) return Wake::Stopped;
    if (shiftInto && m_pendingShift != 0) {
      *shiftInto += m_pendingShift;
      targetNs += m_pendingShift;
      m_pendingShift = 0;
    }
    qint64 until = targetNs;
    if (m_musicPending && m_musicToggleNs >= 0) until = std::min(until, m_musicToggleNs);
    const qint64 left = until - NowNs();
    if (left <= 0) {
      if (until == targetNs) return Wake::Reached;
      continue;
    }
    if (left > kFineWaitNs) {
      m_wake.wait_until(lock, Clock::time_point(std::chrono::nanoseconds(m_startNs + until - kFineWaitNs)));
      continue;
    }
    lock.unlock();
    const qint64 at = m_startNs + until;
    timespec ts{time_t(at / 1000000000), long(at % 1000000000)};
    ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
  }
}

// The line due next, and the one after it becomes the next (the first after
// the last; none when playing once). False when there is nothing to send.
bool CPlaybackEngine::TakeRow(int& line, PlayRow& row, bool& last, bool* rowStart, int* rowStepTimeMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const int count = int(m_rows.size());
  const bool looping = Looping(count);
  if (looping && (m_next < m_loop.first || m_next > m_loop.last)) {
    m_next = m_loop.first;
    m_nextSub = 0;
  }
  if (m_next < 0 || m_next >= count) return false;
  line = m_next;
  const PlayRow& r = m_rows[size_t(line)];
  if (rowStepTimeMs) *rowStepTimeMs = r.stepTimeMs;
  const int subs = int(r.subMoves.size());
  const int sub = subs == 0 ? 0 : std::min(m_nextSub, subs - 1);
  if (rowStart) *rowStart = sub == 0;
  if (subs == 0) {
    row = PlayRow{r.stepTimeMs, r.pose, {}, r.boards};
  } else {
    const PlayRow& s = r.subMoves[size_t(sub)];
    row = PlayRow{s.stepTimeMs, s.pose, {}, {}, s.boardSteps};
    if (!s.boardSteps.empty()) row.boards = s.boards;
    else if (sub == 0) row.boards = r.boards;
    if (sub + 1 < subs) {  // the line goes on with its next sub-move
      m_nextSub = sub + 1;
      last = false;
      return true;
    }
  }
  m_nextSub = 0;
  if (looping) {
    last = false;  // a loop plays until stopped
    m_next = line == m_loop.last ? m_loop.first : line + 1;
    return true;
  }
  last = line == count - 1;
  m_next = last ? (Once() ? -1 : 0) : line + 1;
  return true;
}

bool CPlaybackEngine::Looping(int count) const {
  return m_loop.first >= 0 && m_loop.first <= m_loop.last && m_loop.last < count;
}

// Whether `line` begins the loop again after `previousLine`; the music
// alongside then goes back to the loop's place, due as the row is (plus the
// latency), once its first start is past.
bool CPlaybackEngine::LoopedBack(int line, int previousLine, qint64 dueNs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!Looping(int(m_rows.size())) || line != m_loop.first || previousLine < 0) return false;
  if (m_options.musicToggle && !m_musicPending) {
    m_musicPending = m_musicWrapped = true;
    m_musicLoopFrom = m_loop.musicFromMs;
    m_musicDueNs = dueNs + qint64(m_options.musicOffsetMs) * kNsPerMs;
    // Set back while it plays, the medium takes about as long to move from
    // its new place as to start: told that much earlier.
    const int lagMs = m_options.musicLeads ? m_options.musicStartLagMs : 0;
    m_musicToggleNs = m_musicDueNs - qint64(lagMs) * kNsPerMs;
  }
  return true;
}

CPlaybackEngine::BoardMove CPlaybackEngine::BoardMoveOf(const PlayRow& row, bool rowStart, int rowStepTimeMs,
                                                        size_t slot, const CBoardWriter& writer) {
  if (slot < row.boardSteps.size()) {
    if (row.boardSteps[slot] > 0 && slot < row.boards.size()) return {row.boards[slot], row.boardSteps[slot]};
    return {writer.LastSent(), row.stepTimeMs};
  }
  const bool has = rowStart && slot < row.boards.size();
  return {has ? row.boards[slot] : writer.LastSent(), rowStart ? rowStepTimeMs : row.stepTimeMs};
}

qint64 CPlaybackEngine::BoardsLineNs(const PlayRow& row, bool rowStart, int rowStepTimeMs) const {
  std::vector<BoardLine> lines;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    lines = m_boardLines;
  }
  qint64 longest = 0;
  for (const BoardLine& l : lines) {
    const BoardMove m = BoardMoveOf(row, rowStart, rowStepTimeMs, size_t(l.board - 2), *l.writer);
    const QByteArray bytes = l.writer->PeekPoseWithRamp(m.pose, m.stepTimeMs);
    longest = std::max(longest, LineTimeNs(bytes.size(), l.baud));
  }
  return longest;
}

bool CPlaybackEngine::WriteToAll(const PlayRow& row, bool rowStart, int rowStepTimeMs, const ChannelFlags& skip,
                                 qint64& due, qint64& write, qint64& lineFree, Written& board1) {
  const qint32 baud = m_options.baud;
  qint64 shift = 0;
  const auto sendBoard1 = [&] {
    board1.writeNs = NowNs();
    board1.bytes = m_writer->SendPoseWithRamp(row.pose, row.stepTimeMs, skip);
    board1.endNs = EndByteNs(board1.writeNs, LineTimeNs(board1.bytes.size(), baud), lineFree);
    lineFree = board1.endNs;
  };
  std::vector<BoardLine> lines;
  std::vector<ChannelFlags> skipBoards;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    lines = m_boardLines;
    skipBoards = m_skipBoards;
  }
  const auto skipOf = [&skipBoards](int board) {
    const size_t slot = size_t(board - 2);
    return slot < skipBoards.size() ? skipBoards[slot] : ChannelFlags{};
  };
  if (lines.empty()) {  // board 1 alone
    if (WaitUntil(write, &shift) == Wake::Stopped) return false;
    due += shift;
    write += shift;
    sendBoard1();
    return true;
  }
  m_boardFree.resize(lines.size(), 0);
  // Each board's message: its pose (none: no change), with the line's own step time at its first message.
  struct Send {
    qint64 atNs;
    int line;  // -1: board 1
    Pose pose;
    int stepTimeMs;
  };
  std::vector<Send> sends{{write, -1, row.pose, row.stepTimeMs}};
  for (size_t i = 0; i < lines.size(); ++i) {
    const BoardMove m = BoardMoveOf(row, rowStart, rowStepTimeMs, size_t(lines[i].board - 2), *lines[i].writer);
    const qint64 lineNs =
        LineTimeNs(lines[i].writer->PeekPoseWithRamp(m.pose, m.stepTimeMs, skipOf(lines[i].board)).size(), lines[i].baud);
    sends.push_back({WriteTimeNs(due, lineNs, m_boardFree[i]), int(i), m.pose, m.stepTimeMs});
  }
  std::stable_sort(sends.begin(), sends.end(), [](const Send& a, const Send& b) { return a.atNs < b.atNs; });
  for (const Send& s : sends) {
    if (WaitUntil(s.atNs + shift, &shift) == Wake::Stopped) return false;
    if (s.line < 0) {
      sendBoard1();
      continue;
    }
    const BoardLine& l = lines[size_t(s.line)];
    const qint64 at = NowNs();
    const QByteArray bytes = l.writer->SendPoseWithRamp(s.pose, s.stepTimeMs, skipOf(l.board));
    m_boardFree[size_t(s.line)] = EndByteNs(at, LineTimeNs(bytes.size(), l.baud), m_boardFree[size_t(s.line)]);
  }
  due += shift;
  write += shift;
  return true;
}

// The clock's say on the line taken (`due` planned, no earlier than
// `earliestDue`): `due` moved, or another line taken in its place (a seek).
// False when the clock is past the last line (no line is next then).
bool CPlaybackEngine::FollowClock(int& line, PlayRow& row, bool& last, bool& rowStart, int& rowStepTimeMs,
                                  qint64& lineNs, qint64& due, qint64 earliestDue, bool first,
                                  const ChannelFlags& skip) {
  const CPlayClock::Turn turn =
      m_clock->Follow({PlaceOfLine(line), m_startNs + due, RowSpacingNs(row.stepTimeMs), first});
  if (!turn.seek) {
    due = std::max(turn.dueNs - m_startNs, earliestDue);
    return true;
  }
  const int to = LineAtPlace(m_clock->PlaceAt(m_startNs + earliestDue));
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (to >= int(m_rows.size())) {
      m_next = -1;
      return false;
    }
    m_next = to;
    m_nextSub = 0;
  }
  if (!TakeRow(line, row, last, &rowStart, &rowStepTimeMs)) return false;
  lineNs = LineTimeNs(m_writer->PeekPoseWithRamp(row.pose, row.stepTimeMs, skip).size(), m_options.baud);
  due = std::max(m_clock->TimeOf(PlaceOfLine(line)) - m_startNs, earliestDue);
  return true;
}

void CPlaybackEngine::Run() {
  const PlaybackPriority granted = RaisePriority();
  std::call_once(g_priorityReported, [&] { emit PriorityGranted(granted); });
  const qint32 baud = m_options.baud;
  const qint64 longest = LineTimeNs(kLongestTimedMoveBytes, baud);
  const bool leads = m_options.musicLeads;
  qint64 due = kFirstRowNs;
  qint64 lineFree = 0;
  m_boardFree.clear();
  bool first = true;
  int previousLine = -1;
  for (;;) {
    if (WaitUntil(first ? due - kLeadNs : ReadDueNs(due, longest), &due) == Wake::Stopped) return;
    int line = -1;
    bool last = false, rowStart = true;
    int rowStepTimeMs = 0;
    PlayRow row;
    if (!TakeRow(line, row, last, &rowStart, &rowStepTimeMs)) {
      if (!first) due = std::max(due, NowNs() + longest + kLeadNs + kIdleRetryNs);
      else due = NowNs() + kLeadNs + kIdleRetryNs;
      continue;
    }
    ChannelFlags skip;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      skip = m_skip;
    }
    qint64 lineNs = LineTimeNs(m_writer->PeekPoseWithRamp(row.pose, row.stepTimeMs, skip).size(), baud);
    qint64 write = 0;
    if (first) {
      // Planned for the toggle, the start-up lag before the music is due.
      const int lagMs = leads ? m_options.musicStartLagMs : 0;
      // With other boards, the first row is due once the longest of its messages can have arrived.
      const qint64 longestNs = std::max(lineNs, BoardsLineNs(row, rowStart, rowStepTimeMs));
      const PlaySchedule::Start start = PlanStart(NowNs(), longestNs, leads ? m_options.musicOffsetMs - lagMs : 0);
      due = start.dueNs;
      write = longestNs == lineNs ? start.writeNs : WriteTimeNs(due, lineNs, 0);
      std::lock_guard<std::mutex> lock(m_mutex);
      m_musicToggleNs = start.musicNs;
      m_musicDueNs = start.musicNs + qint64(lagMs) * kNsPerMs;
    } else {
      // With music leading, rows whose time has passed are skipped until the row due now.
      while (leads && RowPassed(due, lineNs, row.stepTimeMs, NowNs(), lineFree, longest)) {
        ++m_skipped;
        due += RowSpacingNs(row.stepTimeMs);
        if (last && Once()) return EndByItself();
        if (!TakeRow(line, row, last, &rowStart, &rowStepTimeMs)) break;
        lineNs = LineTimeNs(m_writer->PeekPoseWithRamp(row.pose, row.stepTimeMs, skip).size(), baud);
      }
      write = WriteTimeNs(due, lineNs, lineFree);
    }
    if (rowStart && m_clock) {
      const qint64 earliest = first ? due : std::max(NowNs() + kLeadNs, lineFree) + lineNs;
      if (!FollowClock(line, row, last, rowStart, rowStepTimeMs, lineNs, due, earliest, first, skip)) {
        due = NowNs() + kLeadNs + kIdleRetryNs;  // the clock is past the last line: nothing to send
        continue;
      }
      write = first ? due - lineNs : WriteTimeNs(due, lineNs, lineFree);
    }
    // A loop going back sets the music back with it (LoopedBack).
    const bool loopedBack = rowStart && LoopedBack(line, previousLine, due);
    if (!loopedBack && line == 0 && rowStart && previousLine >= 0 && m_options.musicToggle) {
      // The rows wrapped: music that has ended meanwhile starts again with the first line.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_musicPending = m_musicWrapped = true;
      m_musicDueNs = m_musicToggleNs = due + qint64(m_options.musicOffsetMs) * kNsPerMs;
    }
    Written sent;
    if (!WriteToAll(row, rowStart, rowStepTimeMs, skip, due, write, lineFree, sent)) return;
    const qint64 writeNs = sent.writeNs, endNs = sent.endNs;
    const QByteArray& bytes = sent.bytes;
    if (onRowWritten) {
      WrittenRow written{due, write, writeNs, endNs, int(bytes.size()), m_skipped};
      written.line = line;
      written.rowStart = rowStart;
      onRowWritten(written);
    }
    emit RowSent(line, row.pose, rowStepTimeMs, last && Once() ? -1 : NextLine());
    const PlaySchedule::Step step = PlanStep(due, writeNs, endNs, row.stepTimeMs, longest, leads);
    due = step.nextRowDueNs;
    first = false;
    previousLine = line;
    if (last && Once()) {
      // The last row holds its step time; then playback ends by itself.
      if (WaitUntil(due) == Wake::Stopped) return;
      return EndByItself();
    }
  }
}
