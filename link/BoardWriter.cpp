/*
 * Turns wanted positions into board messages: each sender updates the last-sent table and queues
 * its bytes in one locked step, then passes the queue to the line with the lock released. Two
 * records are shared by the senders. The table with its not-sent flags runs ahead to what has been
 * queued, while the motion model advances only when a message leaves the queue. The hold depends
 * on that difference: it drops what is queued and asks the model, not the table, where the board
 * will be.
 */
#include "link/BoardWriter.h"

#include "link/LineTime.h"

#include <algorithm>
#include <chrono>

CBoardWriter::CBoardWriter(Line line, Clock clock) : m_line(std::move(line)), m_clock(std::move(clock)) {
  if (!m_clock)
    m_clock = [] {
      return qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
    };
  m_lastSent.fill(125);
}

void CBoardWriter::SetLineRate(qint32 baud) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_baud = baud;
}

void CBoardWriter::SetDiscard(std::function<void()> discard) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_discard = std::move(discard);
}

void CBoardWriter::SetLimits(const SpeedLimit::Limits& limits) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_limits = limits;
  m_limited = std::any_of(limits.begin(), limits.end(),
                          [](const std::optional<int>& l) { return SpeedLimit::LimitClass(l) != 0; });
}

namespace {
// One item moving channel index `index` from `from` to `to` at the rate class
// `cls`, over as long as the travel takes at `stepsPerSecond`.
QByteArray LimitedItemMove(int index, int from, int to, int cls, int stepsPerSecond) {
  // Rounds up to whole milliseconds: 10 steps at 3 a second give (10000 + 2) / 3 = 3334, not 3333.
  const int ms = stepsPerSecond > 0 ? (std::abs(to - from) * 1000 + stepsPerSecond - 1) / stepsPerSecond : 0;
  QByteArray msg;
  msg.append(char(kMsgTimedMove));
  msg.append(char(WireDuration(ms)));
  msg.append(char(SpeedLimit::CodeOfClass(cls, to >= from)));
  msg.append(char(index));
  msg.append(char(to));
  msg.append(char(kEndOfMessage));
  return msg;
}
}  // namespace

int CBoardWriter::SendChangedChannel(const Pose& pose) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const int k = LowestChannelToSend(pose, m_lastSent, m_notSent);
  if (k < 0) return -1;
  const size_t i = size_t(k - 1);
  // The old position must be read before the table is overwritten below, since a limited move
  // takes its travel and direction from it.
  const int from = m_lastSent[i], to = WirePosition(pose[i]);
  const int cls = m_limited ? SpeedLimit::LimitClass(m_limits[i]) : 0;
  m_lastSent[i] = to;  // what the board was sent
  m_notSent[i] = false;
  Queue(cls != 0 ? LimitedItemMove(k - 1, from, to, cls, *m_limits[i]) : BuildDirect(k - 1, pose[i]));
  HandOn(lock);
  return k;
}

// A skipped channel is built as if it stood where it was last sent and the
// board held it; its flag is kept for a later message that carries it.
QByteArray CBoardWriter::BuildPose(const Pose& pose, int stepTimeMs, const ChannelFlags& skip, Pose& last,
                                   ChannelFlags& notSent) const {
  // Example: a skipped channel last sent at 100, wanted at 140 and flagged is built as 100 and
  // unflagged, so nothing about it calls for sending. Its flag is set again afterwards.
  Pose wanted = pose;
  ChannelFlags held = notSent;
  for (size_t i = 0; i < wanted.size(); ++i)
    if (skip[i]) {
      wanted[i] = last[i];
      notSent[i] = false;
    }
  // Building the move overwrites `last`, but the limiter needs the positions the move starts from.
  const Pose before = last;
  QByteArray bytes = BuildTimedMoveResending(wanted, last, notSent, stepTimeMs);
  for (size_t i = 0; i < wanted.size(); ++i)
    if (skip[i]) notSent[i] = held[i];
  return m_limited ? SpeedLimit::LimitTimedMove(bytes, before, m_limits) : bytes;
}

QByteArray CBoardWriter::SendPoseWithRamp(const Pose& pose, int stepTimeMs, const ChannelFlags& skip) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const QByteArray bytes = BuildPose(pose, stepTimeMs, skip, m_lastSent, m_notSent);
  Queue(bytes);
  HandOn(lock);
  return bytes;
}

QByteArray CBoardWriter::PeekPoseWithRamp(const Pose& pose, int stepTimeMs, const ChannelFlags& skip) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Building changes the tables it is given, so a preview works on copies and queues nothing.
  Pose last = m_lastSent;
  ChannelFlags notSent = m_notSent;
  return BuildPose(pose, stepTimeMs, skip, last, notSent);
}

// The whole batch is queued at once: no other sender's message comes between.
void CBoardWriter::SendDirectMessages(const QByteArray& messages) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // Reads fixed groups of four bytes; a shorter tail is ignored, so 10 bytes give two groups.
  for (int k = 0; k + 4 <= messages.size(); k += 4) {
    const int index = quint8(messages[k + 1]), position = quint8(messages[k + 2]);
    if (quint8(messages[k]) != kMsgDirect || index >= 16 || quint8(messages[k + 3]) != kEndOfMessage) continue;
    const QByteArray msg = BuildDirect(index, position);
    m_lastSent[size_t(index)] = WirePosition(position);
    m_notSent[size_t(index)] = false;
    Queue(msg);
  }
  HandOn(lock);
}

QByteArray CBoardWriter::SendTestItem(int channelIndex, int position, int speedMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  QByteArray msg;
  msg.append(char(kMsgTimedMove));
  msg.append(char(WireDuration(speedMs)));
  const size_t ch = size_t(channelIndex);
  const Pose before = m_lastSent;
  AppendItemResending(msg, channelIndex, position, m_lastSent[ch], m_notSent[ch], speedMs);
  msg.append(char(kEndOfMessage));
  if (m_limited) msg = SpeedLimit::LimitTimedMove(msg, before, m_limits);
  Queue(msg);
  HandOn(lock);
  return msg;
}

QByteArray CBoardWriter::SendHold() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_toLine.clear();  // built, never handed on: the board never had them
  if (m_discard) m_discard();
  // Predicts the hold's arrival as NoteHandedOn will time it. With the line busy for another 20 ms
  // and a 51-byte hold at 9600 baud (53 ms), the pose is taken 73 ms from now. The message built
  // here serves only for its size.
  const qint64 arrives = std::max(m_clock(), m_lineFreeNs) + LineTimeNs(BuildHoldMessage(m_lastSent).size(), m_baud);
  const Pose place = m_motion.PoseAt(ToMs(arrives));
  const QByteArray hold = BuildHoldMessage(place);
  // The old targets may never be reached. If a channel sent to 200 stops at 150, a table still
  // saying 200 would make a later request for 200 look unchanged.
  m_lastSent = place;
  m_notSent.fill(false);
  Queue(hold);
  HandOn(lock);
  return hold;
}

Pose CBoardWriter::BoardPlace() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_motion.PoseAt(ToMs(m_clock()));
}

// Includes messages still queued, so it can be ahead of BoardPlace.
Pose CBoardWriter::LastSent() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastSent;
}

ChannelFlags CBoardWriter::NotSent() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_notSent;
}

void CBoardWriter::Reset(const Pose& pose) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lastSent = pose;
  m_notSent.fill(false);
  m_motion.Reset(pose, ToMs(m_clock()));
}

void CBoardWriter::MarkAllNotSent() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notSent.fill(true);
}

void CBoardWriter::MarkNotSent(const QList<int>& channels) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (int c : channels)
    if (c >= 0 && c < 16) m_notSent[size_t(c)] = true;
}

void CBoardWriter::Queue(QByteArray bytes) {
  // Without a line the queue stays empty, so HandOn never calls an empty function; the tables are
  // still updated.
  if (m_line) m_toLine.push_back(std::move(bytes));
}

void CBoardWriter::HandOn(std::unique_lock<std::mutex>& lock) {
  if (m_handing) return;  // that call hands on what was queued here, after what it holds
  m_handing = true;
  while (!m_toLine.empty()) {
    const QByteArray next = std::move(m_toLine.front());
    m_toLine.pop_front();
    NoteHandedOn(next);
    lock.unlock();
    m_line(next);  // may call back into the writer: the lock is free
    lock.lock();
  }
  // Cleared under the same lock that found the queue empty, so a message queued by another thread
  // is either seen by the loop or handed on by its own sender.
  m_handing = false;
}

qint64 CBoardWriter::NoteHandedOn(const QByteArray& bytes) {
  // Back-to-back messages add up: two of 51 bytes handed on together at 9600 baud over an idle
  // line arrive after about 53 and 106 ms. After a pause the clock is the later value and timing
  // starts from now.
  m_lineFreeNs = std::max(m_clock(), m_lineFreeNs) + LineTimeNs(bytes.size(), m_baud);
  m_motion.Note(bytes, ToMs(m_lineFreeNs));
  return m_lineFreeNs;
}
