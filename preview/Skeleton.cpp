/*
 * Turns the preview figure's config.ini section into an ordered list of limbs, and such a list
 * back into ini edits. ReadSkeleton picks the source: without the section it returns the built-in
 * figure, otherwise SectionKeys gives the keys in file order and ParseSkeleton judges their lines.
 * ParseSkeleton works in stages, first each line alone, then loops, then placement from the root
 * outward, so that a parent ends up before its children. LimbValue and SkeletonEdits go the other
 * way, with the same plane names that parsing compares against.
 */
#include "preview/Skeleton.h"

#include "app/Gbk.h"
#include "config/ChannelConfig.h"
#include "res/StringsPreview.h"

#include <cmath>
#include <map>
#include <set>

QString SkeletonSection() { return Str::Name(Str::kSkeletonSection); }
QString RootName() { return Str::Name(Str::kSkeletonRoot); }

int Skeleton::IndexOf(const QString& name) const {
  for (size_t i = 0; i < limbs.size(); ++i)
    if (limbs[i].name == name) return int(i);
  return -1;
}

int Skeleton::IndexOfChannel(int channel) const {
  // Limbs without a servo carry channel 0, so the test on `channel` keeps a query for 0 from
  // finding the trunk or the head.
  for (size_t i = 0; i < limbs.size(); ++i)
    if (limbs[i].channel == channel && channel > 0) return int(i);
  return -1;
}

namespace {

QString ChannelKey(int k) { return Str::Name(Str::kChannelSection).arg(k); }

Limb ServoLimb(int k, const QString& parent, LimbPlane plane, double x, double y, double length, double low,
               double high) {
  return Limb{ChannelKey(k), k, parent, plane, x, y, length, low, high};
}

// One leg (channels first..first+4) or one arm (first..first+2) at `x`;
// `side` is +1 for the right, -1 for the left (side-plane angles reversed).
void AddLeg(Skeleton& s, int first, double x, double side) {
  const QString root = RootName();
  s.limbs.push_back(ServoLimb(first, root, LimbPlane::Front, x, 0, 0, -45, 45));                 // hip roll
  // Each joint hangs from the one before. The hip roll has length 0, so both hip joints turn about
  // one spot; the knee sits at (0, -30), the end of the 30 long thigh, and the ankle at (0, -28),
  // the end of the shin. A changed length needs the next limb's y changed with it.
  s.limbs.push_back(ServoLimb(first + 1, ChannelKey(first), LimbPlane::Side, 0, 0, 30, -90 * side, 90 * side));
  s.limbs.push_back(ServoLimb(first + 2, ChannelKey(first + 1), LimbPlane::Side, 0, -30, 28, -90 * side, 90 * side));
  s.limbs.push_back(ServoLimb(first + 3, ChannelKey(first + 2), LimbPlane::Side, 0, -28, 0, -60 * side, 60 * side));
  s.limbs.push_back(ServoLimb(first + 4, ChannelKey(first + 3), LimbPlane::Front, 0, 0, 8, -45, 45));  // ankle roll
}

void AddArm(Skeleton& s, int first, double x, double side) {
  // At y 38 the shoulder sits just below the top of the 40 long trunk. With `side` -1 the limits
  // -135 and 135 become 135 and -135.
  s.limbs.push_back(ServoLimb(first, RootName(), LimbPlane::Side, x, 38, 0, -135 * side, 135 * side));  // shoulder pitch
  s.limbs.push_back(ServoLimb(first + 1, ChannelKey(first), LimbPlane::Front, 0, 0, 22, -90, 90));    // shoulder roll
  s.limbs.push_back(ServoLimb(first + 2, ChannelKey(first + 1), LimbPlane::Side, 0, -22, 20, -90 * side, 90 * side));
}

bool Finite(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

QString PlaneName(LimbPlane p) { return Str::Name(p == LimbPlane::Front ? Str::kPlaneFront : Str::kPlaneSide); }

// QString::number ignores the user's locale, so no decimal comma can split a field of the
// comma-separated value.
QString Number(double v) { return QString::number(v, 'g', 10); }

// The channel a key names: 1..16, 0 for a limb without a servo, -1 for "通道"
// followed by anything else.
int KeyChannel(const QString& key) {
  const QString prefix = Str::Name(Str::kChannelSection).arg(QString());
  if (!key.startsWith(prefix)) return 0;
  bool ok = false;
  const int k = key.mid(prefix.size()).toInt(&ok);
  // Building the key again from the number turns away spellings that toInt accepts, such as
  // "通道03", which would otherwise be a second name for channel 3.
  return ok && k >= 1 && k <= 16 && ChannelKey(k) == key ? k : -1;
}

// One line's value, or false when a field is missing or out of range.
bool ParseValue(const QString& value, Limb& limb) {
  const QStringList f = value.split(u',');
  if (f.size() != 6 && f.size() != 7) return false;
  // Stored before the later checks can fail, so a line turned down for its plane or numbers still
  // takes part in ParseSkeleton's walk along the parents.
  limb.parent = f[0].trimmed();
  const QString plane = f[1].trimmed();
  if (plane == PlaneName(LimbPlane::Front)) limb.plane = LimbPlane::Front;
  else if (plane == PlaneName(LimbPlane::Side)) limb.plane = LimbPlane::Side;
  else return false;
  double n[4] = {};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    n[i] = f[2 + i].trimmed().toDouble(&ok);
    if (!ok) return false;
  }
  // With six fields the one angle serves both ends: "身体,前,0,0,40,180" gives 180 and 180.
  double high = n[3];
  if (f.size() == 7) {
    bool ok = false;
    high = f[6].trimmed().toDouble(&ok);
    if (!ok) return false;
  }
  limb.x = n[0];
  limb.y = n[1];
  limb.length = n[2];
  limb.angleLow = n[3];
  limb.angleHigh = high;
  return !limb.parent.isEmpty() && Finite(limb.x, kMaxPlace) && Finite(limb.y, kMaxPlace) &&
         Finite(limb.length, kMaxPlace) && limb.length >= 0 && Finite(limb.angleLow, kMaxAngle) &&
         Finite(limb.angleHigh, kMaxAngle);
}

// The key names of the first "[骨架]" header, in order, each once.
QStringList SectionKeys(const CIniSnapshot& ini) {
  QStringList keys;
  bool in = false, seen = false;
  for (const QString& raw : FromGbk(ini.Bytes()).split(u'\n')) {
    const QString t = raw.trimmed();
    if (t.startsWith(u'[')) {
      // The next header, whatever its name, ends the section.
      if (in) break;
      const int close = t.indexOf(u']');
      in = !seen && close > 0 && t.mid(1, close - 1).trimmed() == SkeletonSection();
      seen = seen || in;
      continue;
    }
    if (!in) continue;
    const int eq = t.indexOf(u'=');
    if (eq <= 0) continue;
    const QString key = t.left(eq).trimmed();
    // A repeated key keeps its first place and gives one line, since ReadSkeleton asks for the
    // value by name.
    if (!key.isEmpty() && !keys.contains(key)) keys << key;
  }
  return keys;
}

}  // namespace

Skeleton DefaultSkeleton() {
  Skeleton s;
  const QString root = RootName();
  // 180 degrees turn the trunk from straight down to straight up. The head sits at its end, (0,
  // -40), and with angle 0 carries on upward.
  s.limbs.push_back(Limb{Str::Name(Str::kTrunkName), 0, root, LimbPlane::Front, 0, 0, 40, 180, 180});
  s.limbs.push_back(Limb{Str::Name(Str::kHeadName), 0, Str::Name(Str::kTrunkName), LimbPlane::Front, 0, -40, 14, 0, 0});
  AddLeg(s, 1, -8, +1);
  AddLeg(s, 6, +8, -1);
  AddArm(s, 11, -12, +1);
  AddArm(s, 14, +12, -1);
  return s;
}

SkeletonRead ParseSkeleton(const QList<QPair<QString, QString>>& lines) {
  SkeletonRead out;
  out.fromFile = true;
  const QString root = RootName();
  // Each line on its own first.
  std::vector<Limb> candidates;
  std::vector<QString> fault;  // why each candidate is out, empty while it is in
  std::set<int> channels;
  for (const auto& [key, value] : lines) {
    Limb limb;
    limb.name = key;
    limb.channel = KeyChannel(key);
    QString why;
    // The root's name cannot be a limb's, because a parent of that name ends the walk below.
    // ParseValue is tried only on a good key, so a line has one reason at most.
    if (limb.channel < 0 || key == root) why = Str::T(Str::kSkeletonNoChannel).arg(key);
    else if (!ParseValue(value, limb)) why = Str::T(Str::kSkeletonBadValue).arg(key, value);
    // Nothing moves a limb without a servo, so a second angle given for it is dropped.
    if (limb.channel == 0 && why.isEmpty()) limb.angleHigh = limb.angleLow;
    candidates.push_back(limb);
    fault.push_back(why);
  }
  std::map<QString, size_t> byName;
  // emplace keeps the first of equal names, the same one IndexOf finds.
  for (size_t i = 0; i < candidates.size(); ++i) byName.emplace(candidates[i].name, i);
  // Loops: following parents from a limb comes back to it.
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!fault[i].isEmpty()) continue;
    // Only a limb the walk returns to is marked. With A under B, B under C and C under B, the walk
    // from A meets B again and stops without marking A; B and C are marked in their own walks, and
    // A is later named for its parent.
    std::set<size_t> seen{i};
    QString up = candidates[i].parent;
    while (up != root) {
      const auto it = byName.find(up);
      if (it == byName.end()) break;
      if (seen.count(it->second)) {
        if (it->second == i) fault[i] = Str::T(Str::kSkeletonLoop).arg(candidates[i].name);
        break;
      }
      seen.insert(it->second);
      up = candidates[it->second].parent;
    }
  }
  // Then in order of depth: a limb whose parent is drawn is drawn.
  std::vector<bool> placed(candidates.size(), false);
  // Passes repeat until one adds nothing, so a child may stand before its parent in the file: the
  // parent goes in during one pass, the child in the next. Limbs under a marked one never find
  // their parent placed.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (placed[i] || !fault[i].isEmpty()) continue;
      const Limb& l = candidates[i];
      if (l.parent == root || out.skeleton.IndexOf(l.parent) >= 0) {
        out.skeleton.limbs.push_back(l);
        placed[i] = grew = true;
      }
    }
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (placed[i]) continue;
    // A limb left over without a fault of its own has a parent that is absent or was itself left
    // out.
    out.problems << (fault[i].isEmpty() ? Str::T(Str::kSkeletonNoParent).arg(candidates[i].name, candidates[i].parent)
                                        : fault[i]);
  }
  return out;
}

SkeletonRead ReadSkeleton(const CIniSnapshot& ini) {
  // Only a missing section brings the default figure; one without usable lines gives an empty
  // figure with fromFile set.
  if (!ini.HasSection(SkeletonSection())) {
    SkeletonRead out;
    out.skeleton = DefaultSkeleton();
    return out;
  }
  QList<QPair<QString, QString>> lines;
  for (const QString& key : SectionKeys(ini)) lines.append({key, ini.GetString(SkeletonSection(), key, QString())});
  return ParseSkeleton(lines);
}

QString LimbValue(const Limb& l) {
  QStringList f{l.parent, PlaneName(l.plane), Number(l.x), Number(l.y), Number(l.length), Number(l.angleLow)};
  // A channel gets its second angle even when both are equal; a limb without a servo is normally
  // written with six fields.
  if (l.channel > 0 || l.angleHigh != l.angleLow) f << Number(l.angleHigh);
  return f.join(u',');
}

QList<IniEdit> SkeletonEdits(const Skeleton& s) {
  QList<IniEdit> edits;
  for (const Limb& l : s.limbs) edits.append({SkeletonSection(), l.name, LimbValue(l)});
  return edits;
}

QString WriteSkeleton(const QString& path, const Skeleton& s) {
  CIniFile ini;
  UseConfigFile(ini, path);
  if (!ini.WriteStrings(SkeletonEdits(s))) return ini.LastWriteError();
  return {};
}
