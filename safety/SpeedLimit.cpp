#include "safety/SpeedLimit.h"

#include <cmath>

namespace SpeedLimit {

namespace {
constexpr int kFirstRisingCode = 201, kLastRisingCode = 213, kLastFallingCode = 226;
constexpr int kClassCount = 13;
}  // namespace

int LimitClass(std::optional<int> stepsPerSecond) {
  if (!stepsPerSecond || *stepsPerSecond < 1) return BoardPath::kNoRateClass;
  // A class's bound is the highest rate it stands for (RateClass's table).
  const int c = RateClass(*stepsPerSecond);
  if (c == BoardPath::kNoRateClass) return kClassCount;  // above 400: every bound is below it
  if (RateClass(*stepsPerSecond + 1) != c) return c;     // the limit is its class's bound
  return c > 1 ? c - 1 : 1;                              // within a class: the one below; below 8, the slowest
}

int LimitedClass(int askedClass, int limitClass) {
  if (limitClass == BoardPath::kNoRateClass) return askedClass;
  if (askedClass == BoardPath::kNoRateClass) return limitClass;
  return askedClass < limitClass ? askedClass : limitClass;
}

int CodeOfClass(int rateClass, bool rising) {
  if (rateClass < 1 || rateClass > kClassCount) return 0;
  return rising ? 200 + rateClass : 213 + rateClass;
}

int ClassOfCode(int code) {
  if (code >= kFirstRisingCode && code <= kLastRisingCode) return code - 200;
  if (code > kLastRisingCode && code <= kLastFallingCode) return code - 213;
  return BoardPath::kNoRateClass;
}

QByteArray LimitTimedMove(const QByteArray& message, const Pose& before, const Limits& limits) {
  const int n = int(message.size());
  if (n < 3 || quint8(message[0]) != kMsgTimedMove || quint8(message[n - 1]) != kEndOfMessage) return message;
  QByteArray out = message.left(2);
  for (int i = 2; i < n - 1;) {
    int code = quint8(message[i]);
    if (ClassOfCode(code) != BoardPath::kNoRateClass)
      ++i;
    else
      code = 0;
    if (i + 1 >= n - 1) return message;  // an item cut short: not a message we built
    const int index = quint8(message[i]), position = quint8(message[i + 1]);
    i += 2;
    if (index >= 16) return message;
    const int asked = ClassOfCode(code);
    const int cls = LimitedClass(asked, LimitClass(limits[size_t(index)]));
    if (cls != asked) {
      const bool rising = code != 0 ? code <= kLastRisingCode : position >= before[size_t(index)];
      code = CodeOfClass(cls, rising);
    }
    if (code != 0) out.append(char(code));
    out.append(char(index));
    out.append(char(position));
  }
  out.append(char(kEndOfMessage));
  return out;
}

double LateMs(double from, int target, int rateClass, int spanMs) {
  const int speed = BoardPath::ClassSpeed(rateClass);
  if (speed == 0) return 0;
  const double arrival = std::abs(target - from) * 1000.0 / speed;
  return arrival > spanMs ? arrival - spanMs : 0;
}

namespace {
// One channel as the board moves it: its ramp from where it stood when the
// ramp began, and the position last sent.
struct Channel {
  double from = 0;
  int target = 0;
  int rateClass = BoardPath::kNoRateClass;
  int last = 0;

  explicit Channel(int standing) : from(standing), target(standing), last(standing) {}
  double At(double tMs) const { return BoardPath::PositionAt(from, target, rateClass, tMs); }
  // The ramp has run for `ms`: it goes on from where it stands now.
  void Advance(double ms) { from = At(ms); }
  // A row is sent; true when it carries this channel (a new ramp begins).
  bool Send(int wanted, int stepTimeMs, int limitClass) {
    wanted = WirePosition(wanted);
    if (wanted == last) return false;
    rateClass = LimitedClass(BoardPath::MoveClass(last, wanted, stepTimeMs), limitClass);
    target = last = wanted;
    return true;
  }
};
}  // namespace

bool AnyLimit(const Limits& limits) {
  for (const std::optional<int>& l : limits)
    if (LimitClass(l) != BoardPath::kNoRateClass) return true;
  return false;
}

std::vector<LimitedRow> LimitedRows(const Pose& before, const std::vector<BoardPath::Row>& rows, const Limits& limits) {
  std::vector<Channel> channels;
  for (int p : before) channels.emplace_back(WirePosition(p));
  std::vector<LimitedRow> out;
  int previousSpan = 0;
  for (const BoardPath::Row& row : rows) {
    const int span = BoardPath::RowSpanMs(row.stepTime);
    LimitedRow r;
    double latest = 0;
    for (size_t i = 0; i < channels.size(); ++i) {
      Channel& c = channels[i];
      c.Advance(previousSpan);
      if (!c.Send(row.pose[i], row.stepTime, LimitClass(limits[i]))) continue;
      const double late = LateMs(c.from, c.target, c.rateClass, span);
      r.lateByChannel[i] = int(std::ceil(late));
      if (late > latest) {
        latest = late;
        r.channel = int(i) + 1;
      }
    }
    r.lateMs = int(std::ceil(latest));
    out.push_back(r);
    previousSpan = span;
  }
  return out;
}

std::vector<double> LimitedTrace(const Pose& before, const std::vector<BoardPath::Row>& rows, int index, int count,
                                 std::optional<int> limit) {
  std::vector<double> out;
  out.reserve(size_t(count > 0 ? count : 0));
  Channel c(WirePosition(before[size_t(index)]));
  const int limitClass = LimitClass(limit);
  size_t next = 0;
  qint64 rowStart = 0, rowEnd = 0;  // no row yet: the channel stands at `before`
  for (int i = 0; i < count; ++i) {
    const qint64 t = qint64(i) * BoardPath::kSampleMs;
    while (next < rows.size() && t >= rowEnd) {
      c.Advance(double(rowEnd - rowStart));
      const BoardPath::Row& r = rows[next++];
      rowStart = rowEnd;
      rowEnd = rowStart + BoardPath::RowSpanMs(r.stepTime);
      c.Send(r.pose[size_t(index)], r.stepTime, limitClass);
    }
    out.push_back(c.At(double(t - rowStart)));
  }
  return out;
}

}  // namespace SpeedLimit
