// The one owner of what goes to the board: the last-sent table, the channels
// the board is not known to hold, and every write to the line. Live control,
// the single-channel test, previous and next (on the window's thread) and
// automatic playback (on its own thread) all send through it; each message is
// built against the tables and handed to the line under one lock, so two
// senders never interleave the bytes of two messages and the tables always
// describe what went on the line, in its order.
//
// The lock is held only to build a message (a few microseconds) and hand it
// to the line, which never blocks (link/MSComm.h).
#pragma once

#include "link/NotYetSent.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <mutex>

class CBoardWriter {
 public:
  // Takes one whole message; called under the writer's lock, from any thread.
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
  mutable std::mutex m_mutex;
  Line m_line;
  Pose m_lastSent{};  // the position last put into a message, per channel
  ChannelFlags m_notSent{};
};
