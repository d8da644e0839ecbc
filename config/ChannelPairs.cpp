/*
 * Reads mirror twins and channel links from an INI snapshot, checks them, turns changes back into
 * INI edits and applies both to poses. ReadChannelPairs gathers the raw entries with each
 * channel's centre and limits; the snapshot form of UsableChannelPairs then empties a section that
 * has a bad line, relying on CheckChannelPairs for the rules between entries. The pose functions
 * share MirrorView and LinkView, which treat board 1's array and the further boards' vector as one
 * run of channel numbers and skip pairs that reach outside the pose.
 */
#include "config/ChannelPairs.h"

#include "config/BoardConfig.h"
#include "res/StringsPairs.h"

#include <algorithm>
#include <cstdlib>

namespace {

size_t Ix(int k) { return size_t(k - 1); }

// An entry's value: an integer, or 0 (none) for an empty or other text.
int EntryValue(const CIniSnapshot& ini, const QString& section, int k) {
  bool ok = false;
  const int v = ini.GetString(section, ChannelSection(k), QString()).trimmed().toInt(&ok);
  return ok ? v : 0;
}

int HoldWithin(int v, const ChannelConfig& c) {
  // std::clamp is undefined when the lower bound exceeds the upper, so inverted limits are settled
  // first.
  if (c.minLimit > c.maxLimit) return c.minLimit;
  return std::clamp(v, c.minLimit, c.maxLimit);
}

}  // namespace

static bool InRange(const ChannelPairs& pairs, int k) { return k >= 1 && k <= pairs.count; }
// The keys read: 1..16 for board 1 alone (as always), else every channel's,
// so that one beyond the boards there is named.
static int KeysRead(const ChannelPairs& pairs) { return pairs.count > kChannelCount ? kPairChannels : kChannelCount; }

ChannelPairs ReadChannelPairs(const CIniSnapshot& ini) {
  ChannelPairs p;
  const BoardSettings boards =
      ReadBoardSettings(ini, ini.GetString(Str::Name(Str::kSerialSection), Str::Name(Str::kSerialPortKey), QString()));
  p.count = kChannelCount * boards.HighestBoard();
  const QString mirror = Str::Name(Str::kMirrorSection), link = Str::Name(Str::kLinkSection);
  for (int k = 1; k <= p.count; ++k) {
    if (k <= kChannelCount) {
      p.channels[Ix(k)] = ReadChannelConfig(ini, ChannelSection(k));
    } else {
      // Channel 35 is on board 34 / 16 + 1 = 3, at element 34 % 16 = 2.
      const BoardConfig* b = boards.Board((k - 1) / kChannelCount + 1);
      p.channels[Ix(k)] = b ? b->channels[size_t((k - 1) % kChannelCount)] : DefaultChannelConfig(k);
    }
  }
  for (int k = 1; k <= KeysRead(p); ++k) {
    p.mirror[Ix(k)] = EntryValue(ini, mirror, k);
    p.link[Ix(k)] = EntryValue(ini, link, k);
  }
  return p;
}

ChannelPairs UsableChannelPairs(const ChannelPairs& pairs) {
  ChannelPairs kept = pairs;
  // Each section is judged with the other emptied, so a fault in one does not cost the other its
  // entries.
  ChannelPairs mirrorOnly = pairs, linkOnly = pairs;
  mirrorOnly.link = {};
  linkOnly.mirror = {};
  if (!CheckChannelPairs(mirrorOnly).ok()) kept.mirror = {};
  if (!CheckChannelPairs(linkOnly).ok()) kept.link = {};
  return kept;
}

namespace {
// The first bad line of one section, taken alone (fault.channel 0: none).
PairSectionFault FirstBadLine(const CIniSnapshot& ini, const ChannelPairs& pairs, bool inLink) {
  const QString section = Str::Name(inLink ? Str::kLinkSection : Str::kMirrorSection);
  // Entries are added one at a time in channel order and the set is checked after each, so the
  // entry that first breaks it is the one blamed. With mirror keys 1=2 and 2=3, key 1 passes alone
  // and key 2 is reported, since channel 2 would have partners 1 and 3.
  ChannelPairs prefix;
  prefix.count = pairs.count;
  prefix.channels = pairs.channels;
  auto& entries = inLink ? prefix.link : prefix.mirror;
  for (int k = 1; k <= KeysRead(pairs); ++k) {
    const QString value = ini.GetString(section, ChannelSection(k), QString()).trimmed();
    if (value.isEmpty()) continue;
    bool ok = false;
    entries[Ix(k)] = value.toInt(&ok);
    QString why;
    if (!ok)
      why = Str::T(Str::kPairNotANumber).arg(k).arg(Str::T(inLink ? Str::kLinkName : Str::kMirrorName), value);
    else if (const PairProblem p = CheckChannelPairs(prefix); !p.ok())
      why = PairProblemText(p);
    if (!why.isEmpty()) return {inLink, k, value, why};
  }
  return {};
}
}  // namespace

ChannelPairs UsableChannelPairs(const CIniSnapshot& ini, QList<PairSectionFault>* faults) {
  ChannelPairs pairs = ReadChannelPairs(ini);
  for (bool inLink : {false, true}) {
    const PairSectionFault fault = FirstBadLine(ini, pairs, inLink);
    if (fault.channel == 0) continue;
    (inLink ? pairs.link : pairs.mirror) = {};
    if (faults) faults->append(fault);
  }
  return pairs;
}

QString PairSectionFaultText(const PairSectionFault& f) {
  return Str::T(Str::kPairBadLine)
      .arg(Str::Name(f.inLink ? Str::kLinkSection : Str::kMirrorSection), ChannelSection(f.channel), f.value, f.why);
}

PairProblem CheckChannelPairs(const ChannelPairs& pairs) {
  // This loop is empty for board 1 alone, where KeysRead equals count. If both sections hold the
  // key, the mirror entry is the one reported.
  for (int k = pairs.count + 1; k <= KeysRead(pairs); ++k)
    if (pairs.mirror[Ix(k)] != 0 || pairs.link[Ix(k)] != 0)
      return {PairProblem::Kind::BeyondBoards, k, pairs.mirror[Ix(k)] == 0, 0, 0, pairs.count};
  // Ranges are checked before the passes below because those use the values as array indexes.
  for (int k = 1; k <= pairs.count; ++k) {
    const int m = pairs.mirror[Ix(k)];
    if (m != 0 && !InRange(pairs, m)) return {PairProblem::Kind::OutOfRange, k, false, m, 0, pairs.count};
    const int l = pairs.link[Ix(k)];
    if (l != 0 && !InRange(pairs, std::abs(l))) return {PairProblem::Kind::OutOfRange, k, true, l, 0, pairs.count};
  }
  for (int k = 1; k <= pairs.count; ++k) {
    const int j = std::abs(pairs.link[Ix(k)]);
    if (j == 0) continue;
    if (j == k) return {PairProblem::Kind::LinkedToItself, k, true, 0, 0};
    // Refusing a linked source keeps links one step deep, which lets LinkView update a pose in
    // place in any channel order.
    if (pairs.link[Ix(j)] != 0) return {PairProblem::Kind::LinkToLinked, k, true, j, 0};
  }
  // Each channel's one partner, from whichever key names the pair.
  std::array<int, kPairChannels> partner{};
  for (int k = 1; k <= pairs.count; ++k) {
    const int j = pairs.mirror[Ix(k)];
    if (j == 0) continue;
    // Both directions are recorded, so 1=2 together with 2=1 agrees, and so does 3=3. Keys 1=2 and
    // 3=2 clash: channel 2 already has partner 1 when 3 arrives.
    for (const auto& [a, b] : {std::pair{k, j}, std::pair{j, k}}) {
      int& has = partner[Ix(a)];
      if (has != 0 && has != b) return {PairProblem::Kind::TwoPairs, a, false, has, b};
      has = b;
    }
  }
  return {};
}

QString PairProblemText(const PairProblem& p) {
  QString what;
  switch (p.kind) {
    case PairProblem::Kind::None: return QString();
    case PairProblem::Kind::OutOfRange:
      what = Str::T(p.inLink ? Str::kLinkName : Str::kMirrorName);
      if (p.count > kChannelCount)  // boards beyond board 1: their channels count
        return Str::T(Str::kPairOutOfBoards).arg(p.channel).arg(what).arg(p.other).arg(p.count);
      return Str::T(Str::kPairOutOfRange).arg(p.channel).arg(what).arg(p.other);
    case PairProblem::Kind::LinkedToItself: return Str::T(Str::kPairLinkedToItself).arg(p.channel);
    case PairProblem::Kind::LinkToLinked: return Str::T(Str::kPairLinkToLinked).arg(p.channel).arg(p.other);
    case PairProblem::Kind::TwoPairs:
      return Str::T(Str::kPairTwoPairs).arg(p.channel).arg(p.other).arg(p.third);
    case PairProblem::Kind::BeyondBoards: return Str::T(Str::kPairBeyondBoards).arg(p.channel).arg(p.count);
  }
  return QString();
}

int MirrorPartner(const ChannelPairs& pairs, int k) {
  if (!InRange(pairs, k)) return 0;
  // The channel's own key wins over another that names it. In an unchecked set the value may be
  // out of range, which MirrorView tests for.
  if (pairs.mirror[Ix(k)] != 0) return pairs.mirror[Ix(k)];
  for (int j = 1; j <= pairs.count; ++j)
    if (pairs.mirror[Ix(j)] == k) return j;
  return 0;
}

bool IsLinked(const ChannelPairs& pairs, int k) { return InRange(pairs, k) && pairs.link[Ix(k)] != 0; }

void SetMirror(ChannelPairs& pairs, int k, int partner) {
  if (MirrorPartner(pairs, k) == partner) return;  // the pair stays under the key that names it
  // Only entries naming k are cleared. If the new partner's own key names a third channel, it
  // stays and CheckChannelPairs then reports two pairs.
  for (int j = 1; j <= pairs.count; ++j)
    if (pairs.mirror[Ix(j)] == k) pairs.mirror[Ix(j)] = 0;
  pairs.mirror[Ix(k)] = partner;
}

void SetLink(ChannelPairs& pairs, int k, int source) { pairs.link[Ix(k)] = source; }

QList<IniEdit> ChannelPairEdits(const ChannelPairs& before, const ChannelPairs& after) {
  QList<IniEdit> edits;
  const auto text = [](int v) { return v == 0 ? QString() : QString::number(v); };
  // All 128 keys are compared, not just the first count, so a changed entry beyond the boards
  // there is written too.
  for (int k = 1; k <= kPairChannels; ++k)
    if (before.mirror[Ix(k)] != after.mirror[Ix(k)])
      edits.append({Str::Name(Str::kMirrorSection), ChannelSection(k), text(after.mirror[Ix(k)])});
  for (int k = 1; k <= kPairChannels; ++k)
    if (before.link[Ix(k)] != after.link[Ix(k)])
      edits.append({Str::Name(Str::kLinkSection), ChannelSection(k), text(after.link[Ix(k)])});
  return edits;
}

int MirrorPosition(int p, const ChannelConfig& from, const ChannelConfig& to) {
  // With centres 125 and 120, position 150 is 25 above its centre and becomes 120 - 25 = 95 before
  // the limits apply.
  return HoldWithin(to.centre - (p - from.centre), to);
}

namespace {

// Channel k's value in board 1's pose and channels 17.. (`extra`).
struct PoseView {
  Pose& board1;
  std::vector<int>& extra;
  int Count() const { return kChannelCount + int(extra.size()); }
  int& At(int k) { return k <= kChannelCount ? board1[Ix(k)] : extra[Ix(k - kChannelCount)]; }
};

void MirrorView(PoseView out, const ChannelPairs& pairs) {
  // Twins read from copies because each result depends on the other's old value. With both centres
  // 125 and positions 150 and 130, the results are 120 and 100; read in place, the second would be
  // worked out from 120 and stay at 130.
  Pose board1 = out.board1;
  std::vector<int> extra = out.extra;
  PoseView before{board1, extra};
  for (int k = 1; k <= std::min(out.Count(), pairs.count); ++k) {
    const int j = MirrorPartner(pairs, k);
    if (!InRange(pairs, j) || j > out.Count()) continue;
    out.At(k) = MirrorPosition(before.At(j), pairs.channels[Ix(j)], pairs.channels[Ix(k)]);
  }
}

void LinkView(PoseView pose, const ChannelPairs& pairs) {
  for (int k = 1; k <= std::min(pose.Count(), pairs.count); ++k) {
    const int l = pairs.link[Ix(k)];
    const int j = std::abs(l);
    if (!InRange(pairs, j) || j > pose.Count() || j == k || IsLinked(pairs, j)) continue;  // never in a usable set
    const ChannelConfig& src = pairs.channels[Ix(j)];
    const ChannelConfig& own = pairs.channels[Ix(k)];
    // A source 25 above its centre moves a follower centred on 100 to 125, or to 75 when the link
    // is negative.
    const int travel = pose.At(j) - src.centre;
    pose.At(k) = HoldWithin(own.centre + (l > 0 ? travel : -travel), own);
  }
}

}  // namespace

Pose MirrorPose(const Pose& pose, const ChannelPairs& pairs) {
  Pose out = pose;
  // An empty vector makes Count() 16, so pairs reaching past board 1 are skipped.
  std::vector<int> none;
  MirrorView({out, none}, pairs);
  return out;
}

void ApplyLinks(Pose& pose, const ChannelPairs& pairs) {
  std::vector<int> none;
  LinkView({pose, none}, pairs);
}

void MirrorPose(Pose& board1, std::vector<int>& extra, const ChannelPairs& pairs) {
  MirrorView({board1, extra}, pairs);
}

void ApplyLinks(Pose& board1, std::vector<int>& extra, const ChannelPairs& pairs) {
  LinkView({board1, extra}, pairs);
}

bool BoardHasLinks(const ChannelPairs& pairs, int board) {
  // Board 2 covers channels 17 to 32. Channels past count give false, since IsLinked tests the
  // range before it indexes.
  for (int k = kChannelCount * (board - 1) + 1; k <= kChannelCount * board; ++k)
    if (IsLinked(pairs, k)) return true;
  return false;
}
