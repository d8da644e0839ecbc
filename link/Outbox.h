// What waits for the board when it stops taking bytes: messages the serial
// line could not take at once, held within a bound. A board that reads slower
// than the program writes (or not at all) must neither freeze the window nor
// grow memory; what cannot be sent is dropped, and the caller hears which
// channels the board therefore does not hold.
#pragma once

#include <QByteArray>
#include <QList>
#include <deque>

// The channel indices (0..15) a message carries: one for a direct position
// message, one per item for a timed move message; none for anything else.
QList<int> ChannelsOf(const QByteArray& message);

class COutbox {
 public:
  explicit COutbox(int capacityBytes = 960);
  // At least 64 bytes, so that a whole message of any kind always fits.
  void SetCapacity(int bytes);
  int Capacity() const { return m_capacity; }

  // Queues one message. A direct position message replaces, in place, a
  // waiting one of the same channel: the newest position wins. When the
  // waiting bytes then exceed the capacity, the oldest messages are dropped
  // until they fit. Returns, ascending, the channels whose dropped positions
  // no message still waiting carries.
  QList<int> Push(const QByteArray& message);
  QByteArray TakeFirst();  // empty when nothing waits
  void Clear();

  bool IsEmpty() const { return m_waiting.empty(); }
  int Count() const { return int(m_waiting.size()); }
  int Bytes() const { return m_bytes; }  // invariant: at most Capacity()

 private:
  struct Waiting {
    QByteArray bytes;
    int directChannel = -1;  // the channel of a direct position message, else -1
  };
  std::deque<Waiting> m_waiting;
  int m_bytes = 0;
  int m_capacity;
};
