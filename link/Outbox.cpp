#include "link/Outbox.h"

#include "link/RateCode.h"

#include <algorithm>

namespace {
constexpr int kMinCapacity = 64;  // above the longest message (3 + 16 * 3 bytes)
constexpr int kChannels = 16;

int Byte(const QByteArray& m, int i) { return static_cast<unsigned char>(m[i]); }

int DirectChannelOf(const QByteArray& m) {
  if (m.size() == 4 && Byte(m, 0) == kMsgDirect && Byte(m, 3) == kEndOfMessage && Byte(m, 1) < kChannels)
    return Byte(m, 1);
  return -1;
}

bool IsRateCode(int b) { return b >= 201 && b <= 226; }
}  // namespace

QList<int> ChannelsOf(const QByteArray& m) {
  QList<int> out;
  const int direct = DirectChannelOf(m);
  if (direct >= 0) return {direct};
  if (m.size() < 3 || Byte(m, 0) != kMsgTimedMove || Byte(m, m.size() - 1) != kEndOfMessage) return out;
  // Items run from offset 2 to the end byte: [rate code] index position. A
  // code (201..226) and an index (0..15) never share a value.
  const int end = m.size() - 1;
  for (int i = 2; i < end;) {
    if (IsRateCode(Byte(m, i))) ++i;
    if (i + 1 >= end) break;
    if (Byte(m, i) < kChannels && !out.contains(Byte(m, i))) out.append(Byte(m, i));
    i += 2;
  }
  return out;
}

COutbox::COutbox(int capacityBytes) : m_capacity(std::max(capacityBytes, kMinCapacity)) {}

void COutbox::SetCapacity(int bytes) { m_capacity = std::max(bytes, kMinCapacity); }

QList<int> COutbox::Push(const QByteArray& message) {
  const int direct = DirectChannelOf(message);
  if (direct >= 0) {
    for (Waiting& w : m_waiting)
      if (w.directChannel == direct) {
        w.bytes = message;  // same length: the waiting bytes do not change
        return {};
      }
  }
  m_waiting.push_back({message, direct});
  m_bytes += int(message.size());

  QList<int> dropped;
  while (m_bytes > m_capacity && m_waiting.size() > 1) {
    for (int c : ChannelsOf(m_waiting.front().bytes))
      if (!dropped.contains(c)) dropped.append(c);
    m_bytes -= int(m_waiting.front().bytes.size());
    m_waiting.pop_front();
  }
  // A channel that a later message still carries reaches the board with it.
  if (!dropped.isEmpty())
    for (const Waiting& w : m_waiting)
      for (int c : ChannelsOf(w.bytes)) dropped.removeAll(c);
  std::sort(dropped.begin(), dropped.end());
  return dropped;
}

QByteArray COutbox::TakeFirst() {
  if (m_waiting.empty()) return {};
  QByteArray b = std::move(m_waiting.front().bytes);
  m_waiting.pop_front();
  m_bytes -= int(b.size());
  return b;
}

void COutbox::Clear() {
  m_waiting.clear();
  m_bytes = 0;
}
