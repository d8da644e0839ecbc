// Mirror twins and linked channels, kept in config.ini in two sections of
// their own that readers of the channel sections never look at:
//
//   [镜像]  通道K=J   channels K and J are mirror twins (either key names the
//                     pair); 通道K=K: channel K is on the centre line.
//   [联动]  通道K=J   channel K follows channel J, the same travel about its
//           通道K=-J  own centre, or (minus) the opposite travel.
//
// A key with an empty value, or no key, means none. With boards beyond board
// 1 (config/BoardConfig.h) the keys and values take every channel of the
// boards there, 1 .. 16 x the highest board, so a pair may join two boards;
// without them, channels 1..16 as always. Invariants of a usable set
// (CheckChannelPairs): every channel named is 1..count; no channel is linked
// to itself or to a linked channel; no channel is in two mirror pairs. So a
// link's source is never derived itself, and ApplyLinks needs one pass.
//
// The reflection and the links are plain functions of a pose and the
// channels' centres and limits (ChannelConfig): every value they give lies
// within its channel's limits (a lower limit above the upper pins it at the
// lower one, as the slider does).
#pragma once

#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "link/RateCode.h"  // Pose

#include <QList>
#include <QString>
#include <array>
#include <vector>

// Channels 1..128: board 1's and those of boards 2..8.
inline constexpr int kPairChannels = 128;

struct ChannelPairs {
  // The channels there: 16 for board 1 alone, else 16 x the highest board.
  int count = kChannelCount;
  // Element k-1 is channel k's own key. mirror: 0 none, else the channel
  // named (as written, possibly out of range). link: 0 none, +J or -J.
  std::array<int, kPairChannels> mirror{};
  std::array<int, kPairChannels> link{};
  // Centres and limits of channels 1..count (index 0 is channel 1).
  std::array<ChannelConfig, kPairChannels> channels{};
};

// The first thing that makes a set unusable, naming the channel concerned.
struct PairProblem {
  // BeyondBoards: a key of a channel beyond the boards there (with boards beyond board 1).
  enum class Kind { None, OutOfRange, LinkedToItself, LinkToLinked, TwoPairs, BeyondBoards };
  Kind kind = Kind::None;
  int channel = 0;    // the channel named in the message
  bool inLink = false;  // OutOfRange: in [联动] (else [镜像])
  int other = 0;      // OutOfRange: the value; LinkToLinked: the source; TwoPairs: one partner
  int third = 0;      // TwoPairs: the other partner
  int count = kChannelCount;  // OutOfRange, BeyondBoards: the channels there
  bool ok() const { return kind == Kind::None; }
};

// The entries of both sections and the 16 channels' settings from one load,
// as written (nothing dropped). A value that is not an integer counts as none.
ChannelPairs ReadChannelPairs(const CIniSnapshot& ini);
// The same set keeping only what the program can use: each of the two
// sections whole, or none of it when it makes the set unusable (the two
// never depend on each other). A usable file gives exactly what it holds.
ChannelPairs UsableChannelPairs(const ChannelPairs& pairs);

// The first line of a section that makes it unusable, as written: a value
// that is no whole number, or the entry (in channel order) from which
// CheckChannelPairs refuses the section.
struct PairSectionFault {
  bool inLink = false;  // in [联动] (else [镜像])
  int channel = 0;      // its key, 通道<channel>
  QString value;        // its value as written
  QString why;          // in the language of the run
};
// What the program uses of the file (each section whole or not at all), and
// in `faults` the first bad line of each section left out, [镜像] first.
ChannelPairs UsableChannelPairs(const CIniSnapshot& ini, QList<PairSectionFault>* faults);
// "[联动] 通道3=3：通道3不能联动到它自己。"
QString PairSectionFaultText(const PairSectionFault& fault);

PairProblem CheckChannelPairs(const ChannelPairs& pairs);
// The message for a problem, in the language of the run.
QString PairProblemText(const PairProblem& problem);

// Channel k's mirror twin (either key naming it), k itself on the centre
// line, 0 for none.
int MirrorPartner(const ChannelPairs& pairs, int k);
bool IsLinked(const ChannelPairs& pairs, int k);

// Channel k's twin becomes `partner` (0: none): every entry naming k goes,
// then 通道k=partner; a twin that stays the same changes nothing. Channel k's link becomes `source` (0: none, ±J).
void SetMirror(ChannelPairs& pairs, int k, int partner);
void SetLink(ChannelPairs& pairs, int k, int source);

// The keys to write to turn `before` into `after`: only those that differ (a
// removed entry is written with an empty value), so a file whose pairs do
// not change gains no byte.
QList<IniEdit> ChannelPairEdits(const ChannelPairs& before, const ChannelPairs& after);

// Position p of channel `from` mirrored into channel `to`: c_to − (p − c_from),
// held within `to`'s limits (from == to: 2c − p).
int MirrorPosition(int p, const ChannelConfig& from, const ChannelConfig& to);
// Every paired channel takes its twin's mirrored position; the others keep
// theirs. A pose of board 1 alone leaves out pairs with a channel beyond 16.
Pose MirrorPose(const Pose& pose, const ChannelPairs& pairs);
// Every linked channel takes the value derived from its source: its own
// centre plus (or, linked with a minus, minus) the source's travel from the
// source's centre, held within its limits. Every place that makes a pose
// (live control, 镜像姿势, rows added, modified, pasted, mirrored) calls this.
void ApplyLinks(Pose& pose, const ChannelPairs& pairs);
// The same over board 1's pose and channels 17, 18, ... (`extra`, as many as
// there are) at once, so pairs and links may join two boards.
void MirrorPose(Pose& board1, std::vector<int>& extra, const ChannelPairs& pairs);
void ApplyLinks(Pose& board1, std::vector<int>& extra, const ChannelPairs& pairs);
// Whether any channel of `board` (1..8) takes its value from a link.
bool BoardHasLinks(const ChannelPairs& pairs, int board);
