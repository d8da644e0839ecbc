#include "link/LineTime.h"

qint64 LineTimeNs(qint64 bytes, qint32 baud) {
  if (baud <= 0 || bytes <= 0) return 0;
  // bytes x 10 x 1e9 stays far inside 64 bits for any message (and for any
  // run of bytes below 900 TB).
  return bytes * kLineBitsPerByte * 1000000000LL / baud;
}
