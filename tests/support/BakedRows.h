// Poses and messages for tests of eased rows and their baked sub-moves.
#pragma once

#include "link/RateCode.h"
#include "sequence/EasedRows.h"

#include <QByteArray>
#include <initializer_list>

// A pose at 125 on every channel but the first ones, which take `first` in order.
Pose CentredPose(std::initializer_list<int> first = {});
// The timed moves of the baked rows in order, from 125 on every channel, as
// the window's senders build them.
QByteArray BakedMessages(const BakeResult& baked);
