// How long bytes take on the serial line. The board acts on a message only
// once its last byte has arrived, and at 9600 baud a byte takes a little over
// a millisecond: a move of all 16 channels (51 bytes) is on the line for
// 53 ms, an unchanged pose (3 bytes) for 3 ms.
#pragma once

#include <QtGlobal>

// A byte on the line: a start bit, 8 data bits, no parity, a stop bit ("9600,n,8,1").
inline constexpr int kLineBitsPerByte = 10;
// The longest timed move message: 2, duration, 16 items of rate code, index and position, 255.
inline constexpr int kLongestTimedMoveBytes = 3 + 16 * 3;

// `bytes` x 10 bits / `baud`, in nanoseconds (truncated); 0 when the baud
// rate is not positive (an unknown line counts as instantaneous).
qint64 LineTimeNs(qint64 bytes, qint32 baud);
