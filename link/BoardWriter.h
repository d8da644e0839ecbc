// The one owner of what goes to the board: the last-sent table, the channels
// the board is not known to hold, and every write to the line. Live control,
// the single-channel test, previous and next, the mirror pose and a recording
// pass (on the window's thread) and automatic playback and show mode (on the
// engine's thread) all send through it.
//
// Invariant: the tables describe the messages handed to the line and those
// queued to be handed, in the order they go on it. A message is built against
// the tables and queued under the lock; the queue is then handed to the line
// in order, one whole message at a time, with the lock released. So two
// senders never interleave the bytes of two messages, and nothing the line
// does while it takes a message (it reports a dropped or congested message on
// the calling thread, link/MSComm.h) can ever wait for the lock: a listener
// may mark channels not sent, or even send again, from inside the line.
//
// One call hands the queue on at a time: a message sent meanwhile, from any
// thread or from inside the line, is queued behind the one being handed and
// goes on the line before that call returns. The lock is held only to build
// or queue a message (a few microseconds); the line never blocks.
//
// The writer also keeps where the board stands (safety/BoardMotion.h): each
// message is noted, under the lock, as it is taken from the queue to be
// handed on, timed at its last byte's arrival: the later of the hand-over and
// the arrival of the message before it, plus its own line time. A message
// still queued is not yet noted, so the hold (SendHold) that drops it leaves
// the model as the board has it.
#pragma once

#include "link/NotYetSent.h"
#include "safety/BoardMotion.h"
#include "safety/SpeedLimit.h"

#include <QByteArray>
#include <QList>
#include <deque>
#include <functional>
#include <mutex>

class CBoardWriter {
 public:
  // Takes one whole message; called with the writer's lock released, from any
  // thread, one message at a time, in the order the tables were changed.
  using Line = std::function<void(const QByteArray&)>;
  // Now, ns on a monotonic clock (std::chrono::steady_clock when not given).
  using Clock = std::function<qint64()>;
  explicit CBoardWriter(Line line = {}, Clock clock = {});

  // The line's rate the board's arrivals are timed at (9600 until set; 0: at once).
  void SetLineRate(qint32 baud);
  // Drops whatever the line holds waiting and has not begun to send (the
  // serial line's outbox); called under the writer's lock, so it must not
  // call back into the writer.
  void SetDiscard(std::function<void()> discard);

  // The speed limit per channel (safety/SpeedLimit.h): every timed move
  // carries no faster a rate code than a limited channel's limit allows, and
  // live control moves a limited channel by a timed move at its limit's rate.
  // None set (the default): every byte as without limits.
  void SetLimits(const SpeedLimit::Limits& limits);

  // Live control: one direct position message for the lowest channel to send
  // (LowestChannelToSend), recorded as sent; for a limited channel one timed
  // move of that item at its limit's rate code, its duration the travel at
  // the limit. Returns the channel (1..16), or -1 when nothing differs.
  int SendChangedChannel(const Pose& pose);
  // One timed move message for a whole pose with duration T div 20, carrying
  // every changed or flagged channel except those `skip` marks (left to
  // someone else: the board keeps what they hold). Returns the bytes written.
  QByteArray SendPoseWithRamp(const Pose& pose, int stepTimeMs, const ChannelFlags& skip = {});
  // What SendPoseWithRamp would write now, the tables left as they are.
  QByteArray PeekPoseWithRamp(const Pose& pose, int stepTimeMs, const ChannelFlags& skip = {}) const;
  // Live sends made elsewhere (recording): whole direct position messages
  // (1, channel index, position, 255), each handed to the line whole and
  // recorded as sent. Anything else in `messages` is dropped.
  void SendDirectMessages(const QByteArray& messages);
  // The single-channel test: a timed move of one item, duration speed div 20.
  QByteArray SendTestItem(int channelIndex, int position, int speedMs);

  // The emergency stop: nothing queued goes out after it; one message (the
  // hold, BuildHoldMessage) with every channel where the board will have got
  // to when the hold reaches it; the tables then hold that pose, every
  // channel known. Returns the bytes written.
  QByteArray SendHold();
  // Where the board stands now, on the model.
  Pose BoardPlace() const;

  Pose LastSent() const;
  ChannelFlags NotSent() const;
  // Start-up: the board is taken to stand at `pose`, every channel known.
  void Reset(const Pose& pose);
  // After a (re)connection: the board may have restarted.
  void MarkAllNotSent();
  // Positions dropped on the way (channel indices 0..15).
  void MarkNotSent(const QList<int>& channels);

 private:
  QByteArray BuildPose(const Pose& pose, int stepTimeMs, const ChannelFlags& skip, Pose& last,
                       ChannelFlags& notSent) const;
  // Queues one message for the line (the lock held).
  void Queue(QByteArray bytes);
  // Hands every queued message to the line, in order, the lock released
  // around each; returns at once when another call is doing so already.
  void HandOn(std::unique_lock<std::mutex>& lock);
  // Notes `bytes` on the model as handed to the line now (the lock held);
  // returns when its last byte reaches the board, ns.
  qint64 NoteHandedOn(const QByteArray& bytes);
  static qint64 ToMs(qint64 ns) { return ns / 1000000; }

  mutable std::mutex m_mutex;
  Line m_line;
  Clock m_clock;
  std::function<void()> m_discard;
  qint32 m_baud = 9600;
  SpeedLimit::Limits m_limits{};
  bool m_limited = false;  // any channel limited
  CBoardRamps m_motion;  // where the board stands, from the messages handed on
  qint64 m_lineFreeNs = 0;  // when the last message handed on reaches the board
  std::deque<QByteArray> m_toLine;  // built and recorded, not yet handed to the line
  bool m_handing = false;           // a call is handing m_toLine on
  Pose m_lastSent{};  // the position last put into a message, per channel
  ChannelFlags m_notSent{};
};
