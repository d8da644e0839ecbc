// Jet files carry no checksums, so a damaged one may convert with changed
// values. Changes that look like any other value cannot be told; values the
// program never stores can: a step time outside 120..5000 ms, a position the
// board does not take (outside 0..250) or outside its channel's limits.
// After a conversion the window's message names those lines, and so does
// "pelmora --import" on standard error.
#pragma once

#include "sequence/SequenceDb.h"

#include <QString>
#include <array>
#include <utility>
#include <vector>

// Each channel's lowest and highest position, channel 1 first.
using ChannelLimits = std::array<std::pair<int, int>, 16>;

// The lines (1-based, as the record list numbers them) of `rows` whose step
// time lies outside 120..5000 ms, or whose position on any channel lies
// outside 0..250 or outside that channel's limits.
std::vector<int> RowsOutsideLimits(const std::vector<MotionRecord>& rows, const ChannelLimits& limits);

// The limits the window's channel sliders take from the config.ini at
// `configPath`: each channel's lower to upper limit (a lower limit above the
// upper one: that one value). A file that is absent or unusable gives the
// default 0..250 of every channel, as a first start writes them.
ChannelLimits ConfiguredChannelLimits(const QString& configPath);

// The sentence naming `lines` (not empty): at most `named` of them by
// number and the count of all, or every one when `named` is 0.
QString RowsOutsideText(const std::vector<int>& lines, size_t named);
