// Channels the board is not known to hold. After a (re)connection the board
// may have restarted, and a message dropped because the board did not keep up
// never arrived: such a channel is flagged, and the senders treat it as
// changed, so its next message carries it even when its position equals the
// last-sent one. With no flag set every function here gives exactly the bytes
// of its counterpart in RateCode.h.
#pragma once

#include "link/RateCode.h"

#include <array>

using ChannelFlags = std::array<bool, 16>;  // element k-1 is channel k

// The lowest channel (1..16) whose pose value (as WirePosition) differs from
// `last` or that is flagged, or -1.
int LowestChannelToSend(const Pose& pose, const Pose& last, const ChannelFlags& notSent);

// AppendItem, and for a flagged channel also when p equals `last`: then the
// rate is 0, which is class 1, the slowest (rising code 201), since where
// the board stands is not known. Clears the flag when an item was appended.
bool AppendItemResending(QByteArray& items, int index, int p, int& last, bool& notSent, int stepTimeMs);

// BuildTimedMove, carrying every flagged channel too (flags cleared).
QByteArray BuildTimedMoveResending(const Pose& pose, Pose& last, ChannelFlags& notSent, int stepTimeMs);
