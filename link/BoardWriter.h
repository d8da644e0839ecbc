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
#pragma once

#include "link/NotYetSent.h"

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
  explicit CBoardWriter(Line line = {});

  // Live control: one direct position message for the lowest channel to send
  // (LowestChannelToSend), recorded as sent. Returns the channel (1..16), or
  // -1 when nothing differs.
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

  mutable std::mutex m_mutex;
  Line m_line;
  std::deque<QByteArray> m_toLine;  // built and recorded, not yet handed to the line
  bool m_handing = false;           // a call is handing m_toLine on
  Pose m_lastSent{};  // the position last put into a message, per channel
  ChannelFlags m_notSent{};
};
