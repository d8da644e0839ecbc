// The Blender servo add-on's JSON: "fps", and "positions", one object per
// frame mapping a servo id ("0".."255") to its value; id k drives channel
// k+1. Values are pulse widths in µs (mapped from --us-range to the
// channel's limits), or degrees 0..180 where every value lies within them.
#include "interchange/DenseFrames.h"
#include "interchange/Readers.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {
[[noreturn]] void BadField(const char* field) { Refuse(Str::T(Str::kIxJsonField).arg(QLatin1String(field))); }
[[noreturn]] void BadFrame(qsizetype frame, const QString& why) {
  Refuse(Str::T(Str::kIxJsonFrame).arg(frame).arg(why));
}
constexpr int kMaxServoId = 255;
}  // namespace

Imported ReadBlenderJson(const QByteArray& bytes, const ImportOptions& o) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) RefuseAtByte(error.offset, Str::T(Str::kIxJson).arg(error.errorString()));
  if (!doc.isObject()) BadField("positions");
  const QJsonObject root = doc.object();
  const double fps = root.value(QLatin1String("fps")).toDouble(-1);
  if (!(fps >= 1 && fps <= 1000)) BadField("fps");
  const QJsonValue positionsValue = root.value(QLatin1String("positions"));
  if (!positionsValue.isArray()) BadField("positions");
  const QJsonArray positions = positionsValue.toArray();
  if (positions.isEmpty()) Refuse(Str::T(Str::kIxNoFrames));

  // The servos named anywhere, and whether every value could be degrees.
  std::vector<bool> seen(kMaxServoId + 1, false);
  bool degrees = true;
  for (qsizetype i = 0; i < positions.size(); ++i) {
    if (!positions[i].isObject()) BadFrame(i, Str::T(Str::kIxJsonField).arg(QLatin1String("positions")));
    const QJsonObject frame = positions[i].toObject();
    for (auto it = frame.begin(); it != frame.end(); ++it) {
      bool ok = false;
      const int id = it.key().toInt(&ok);
      if (!ok || id < 0 || id > kMaxServoId) BadFrame(i, Str::T(Str::kIxOutOfRange).arg(it.key().left(20)).arg(0).arg(kMaxServoId));
      if (!it.value().isDouble()) BadFrame(i, Str::T(Str::kIxBadNumber).arg(it.key().left(20)));
      const double v = it.value().toDouble();
      if (!std::isfinite(v)) BadFrame(i, Str::T(Str::kIxBadNumber).arg(it.key().left(20)));
      seen[size_t(id)] = true;
      if (v < 0 || v > 180) degrees = false;
    }
  }
  const double lo = degrees ? 0 : o.usLow, hi = degrees ? 180 : o.usHigh;
  DenseFrames f;
  f.frameMs = 1000.0 / fps;
  int servos = 0;
  for (int id = 0; id <= kMaxServoId; ++id) {
    if (!seen[size_t(id)]) continue;
    ++servos;
    if (CarriedChannel(o, id)) f.channels.push_back(id);  // id k is channel k + 1
  }
  f.values.resize(f.channels.size());
  for (size_t k = 0; k < f.channels.size(); ++k) {
    const QString key = QString::number(f.channels[k]);
    const ChannelConfig& c = *CarriedChannel(o, f.channels[k]);
    double last = MapFromLimits(c.centre, c, lo, hi);  // a frame that leaves a servo out keeps it
    for (qsizetype i = 0; i < positions.size(); ++i) {
      const QJsonValue v = positions[i].toObject().value(key);
      if (v.isDouble()) {
        last = v.toDouble();
        if (last < lo || last > hi) BadFrame(i, Str::T(Str::kIxOutOfRange).arg(last).arg(lo).arg(hi));
      }
      f.values[k].push_back(MapToLimits(last, lo, hi, c));
    }
  }
  Imported got;
  got.kind = FileKind::Blender;
  ReduceFramesInto(f, o, got);
  const int beyond = servos - int(f.channels.size());
  if (beyond > 0) got.notCarried << Str::T(Str::kIxDropped).arg(servos).arg(beyond);
  return got;
}
