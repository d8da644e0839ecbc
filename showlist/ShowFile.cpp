/*
 * Reads a show file's JSON into a Show, or says where and why it is refused. Small readers each
 * take one kind of value and throw Refused at the first problem, with the place built up on the
 * way down, such as items[2].then. ReadRoot puts the parts together and checks names and chains
 * last, because an item may name one that comes later in the file. ReadShow catches the refusal,
 * so callers get a ShowRead with a reason in it and no exception.
 */
#include "showlist/ShowFile.h"

#include "res/StringsShowList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

namespace {

// A refusal on its way out of the reader.
struct Refused {
  QString place;
  QString reason;
};

// A day's index here is its bit in a DayMask: mon is bit 0, sun bit 6. The order also decides what
// a span such as mon-fri covers.
const QStringList kDayNames = {QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                               QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"),
                               QStringLiteral("sun")};

// The program's own OSC addresses, which a trigger may not take.
bool OwnOscAddress(const QString& a) {
  // The first four are matched whole, so an address that merely begins like one of them stays
  // free; everything below /pelmora/show/ is taken.
  return a == QLatin1String("/pelmora/play") || a == QLatin1String("/pelmora/stop") ||
         a == QLatin1String("/pelmora/line") || a == QLatin1String("/pelmora/status") ||
         a.startsWith(QLatin1String("/pelmora/show/"));
}

// Line and column (1-based) of byte `offset` of `bytes`.
QString LineColumn(const QByteArray& bytes, int offset) {
  // Offset 4 of the bytes ab, newline, cd gives 2:2, the place of the d. An offset past the end
  // stops at the last byte.
  int line = 1, column = 1;
  for (int i = 0; i < offset && i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ++line;
      column = 1;
    } else if ((bytes[i] & 0xc0) != 0x80) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
      // letter such as é moves the column by one.
      ++column;
    }
  }
  return QStringLiteral("%1:%2").arg(line).arg(column);
}

// A misspelt key is refused rather than passed over, since it would otherwise leave its setting at
// the default with nothing said.
void CheckKeys(const QJsonObject& o, const QString& place, const QStringList& allowed) {
  for (auto it = o.begin(); it != o.end(); ++it)
    if (!allowed.contains(it.key())) throw Refused{place + u'.' + it.key(), Str::T(Str::kShowUnknownKey)};
}

QJsonObject ObjectAt(const QJsonValue& v, const QString& place) {
  if (!v.isObject()) throw Refused{place, Str::T(Str::kShowNotObject)};
  return v.toObject();
}

QJsonArray ListAt(const QJsonValue& v, const QString& place) {
  if (!v.isArray()) throw Refused{place, Str::T(Str::kShowNotList)};
  return v.toArray();
}

// The text at `key`, or `absent` when the key is not there.
QString TextAt(const QJsonObject& o, const char* key, const QString& place, const QString& absent = {}) {
  const QJsonValue v = o.value(QLatin1String(key));
  // Only a missing key takes the default. A JSON null is a value that is not text, so it is
  // refused.
  if (v.isUndefined()) return absent;
  if (!v.isString()) throw Refused{place + u'.' + QLatin1String(key), Str::T(Str::kShowNotText)};
  return v.toString();
}

// A missing key is false; a number or a text such as "true" is refused, not converted.
bool BoolAt(const QJsonObject& o, const char* key, const QString& place) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) return false;
  if (!v.isBool()) throw Refused{place + u'.' + QLatin1String(key), Str::T(Str::kShowNotBool)};
  return v.toBool();
}

// In the folder /shows, ../music/a.ogg becomes /music/a.ogg, and an absolute path stays what it
// is. Empty stays empty, because joined to the folder it would become the folder's own path and no
// longer mean "none".
QString PathIn(const QString& folder, const QString& relative) {
  return relative.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absoluteFilePath(relative));
}

// Startup and idle bring a default name, while the entries of the items list bring an empty one
// and so must be named in the file. Names and `then` are trimmed alike, as they are compared
// exactly later.
ShowItem ReadItem(const QJsonValue& v, const QString& place, const QString& folder, const QString& defaultName) {
  const QJsonObject o = ObjectAt(v, place);
  CheckKeys(o, place, {"name", "sequence", "media", "loop", "restart", "then"});
  ShowItem item;
  item.name = TextAt(o, "name", place, defaultName).trimmed();
  if (item.name.isEmpty()) throw Refused{place + QStringLiteral(".name"), Str::T(Str::kShowNoName)};
  // "stop" is a word that `then` and `play` may use without an item behind it, so an item of that
  // name could not be told from it.
  if (item.name == QLatin1String("stop") || !ItemNameRefusal(item.name).isEmpty())
    throw Refused{place + QStringLiteral(".name"), Str::T(Str::kShowNameReserved).arg(item.name)};
  item.sequence = PathIn(folder, TextAt(o, "sequence", place));
  item.media = PathIn(folder, TextAt(o, "media", place));
  // An item with neither sequence nor music is allowed, and CheckThenLoops follows it through to
  // its `then`; music with no rows to go with it is not.
  if (!item.media.isEmpty() && item.sequence.isEmpty())
    throw Refused{place + QStringLiteral(".media"), Str::T(Str::kShowMediaAlone)};
  item.loop = BoolAt(o, "loop", place);
  item.restart = BoolAt(o, "restart", place);
  item.then = TextAt(o, "then", place, QStringLiteral("idle")).trimmed();
  return item;
}

// "HH:MM" as minutes after midnight; "24:00" only where `endOfDay` allows.
int ReadTime(const QString& text, const QString& place, bool endOfDay = false) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  // Text that does not match gives -1 and fails the range check below. "7:05" gives 7 and 5, so
  // 425 minutes; "7:5" is refused, as the minutes need two digits.
  const int h = m.hasMatch() ? m.captured(1).toInt() : -1, min = m.hasMatch() ? m.captured(2).toInt() : -1;
  // Gives 1440, one more than the last minute ReadTime otherwise returns, so that a range can run
  // to the end of the day.
  if (endOfDay && h == 24 && min == 0) return 24 * 60;
  if (h < 0 || h > 23 || min < 0 || min > 59) throw Refused{place, Str::T(Str::kShowBadTime).arg(text)};
  return h * 60 + min;
}

// "daily", "mon", "mon-fri", "fri-mon" (across the week's end), "sat,sun", "mon-wed,sat".
DayMask ReadDays(const QString& text, const QString& place) {
  const QString t = text.trimmed().toLower();
  // "daily" stands alone: inside a list it is not a day name and is refused.
  if (t == QLatin1String("daily")) return kEveryDay;
  DayMask mask = 0;
  for (const QString& part : t.split(u',')) {
    const QStringList ends = part.trimmed().split(u'-');
    const int a = kDayNames.indexOf(ends.value(0).trimmed());
    // A single day is a span that ends where it starts. An empty part, as after the comma in
    // "mon,", is not found among the names and is refused.
    const int b = ends.size() == 2 ? kDayNames.indexOf(ends[1].trimmed()) : a;
    if (ends.size() > 2 || a < 0 || b < 0) throw Refused{place, Str::T(Str::kShowBadDays).arg(text)};
    // The end is tested after its bit is set, so both ends are included and a single day ends
    // after one turn. For fri-mon, d goes 4, 5, 6, 0 and the mask is 113; for mon-fri it is 31.
    for (int d = a;; d = (d + 1) % 7) {
      mask |= 1u << d;
      if (d == b) break;
    }
  }
  return mask;
}

// "30m", "1h", "90m": minutes, at least 1 and at most a day.
int ReadEvery(const QString& text, const QString& place) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,4})\\s*([mh])$"));
  const QRegularExpressionMatch m = re.match(text.trimmed().toLower());
  // At most four digits are matched, so the product stays far from overflow. "24h" gives 1440 and
  // passes, "25h" gives 1500 and is refused; "30" without a unit does not match, counts as 0 and
  // is refused too.
  const int n = m.hasMatch() ? m.captured(1).toInt() * (m.captured(2) == QLatin1String("h") ? 60 : 1) : 0;
  if (n < 1 || n > 24 * 60) throw Refused{place, Str::T(Str::kShowBadEvery).arg(text)};
  return n;
}

ScheduleEntry ReadEntry(const QJsonValue& v, const QString& place) {
  const QJsonObject o = ObjectAt(v, place);
  CheckKeys(o, place, {"days", "from", "to", "every", "at", "play"});
  ScheduleEntry e;
  e.days = ReadDays(TextAt(o, "days", place, QStringLiteral("daily")), place + QStringLiteral(".days"));
  const bool at = o.contains(QLatin1String("at"));
  const bool range = o.contains(QLatin1String("from")) && o.contains(QLatin1String("every"));
  // Two forms pass: "at" with none of the other three, or "from" and "every" with "to" if wanted.
  // So "at" with "to", "from" without "every", and an entry with none of the four are all refused.
  if (at == (range || o.contains(QLatin1String("from")) || o.contains(QLatin1String("every")) ||
             o.contains(QLatin1String("to"))) ||
      (!at && !range))
    throw Refused{place, Str::T(Str::kShowAtOrFrom)};
  if (at) {
    e.atMin = ReadTime(TextAt(o, "at", place), place + QStringLiteral(".at"));
  } else {
    e.fromMin = ReadTime(TextAt(o, "from", place), place + QStringLiteral(".from"));
    if (o.contains(QLatin1String("to")))
      e.toMin = ReadTime(TextAt(o, "to", place), place + QStringLiteral(".to"), true);
    // A range cannot cross midnight: 22:00 to 02:00 is 1320 to 120 and is refused. Without "to",
    // the value ScheduleEntry starts with is held to the same rule.
    if (e.toMin <= e.fromMin) throw Refused{place + QStringLiteral(".to"), Str::T(Str::kShowToBeforeFrom)};
    e.everyMin = ReadEvery(TextAt(o, "every", place), place + QStringLiteral(".every"));
  }
  e.play = TextAt(o, "play", place).trimmed();
  if (e.play.isEmpty()) throw Refused{place + QStringLiteral(".play"), Str::T(Str::kShowNoPlay)};
  return e;
}

ShowTrigger ReadTrigger(const QJsonValue& v, const QString& place) {
  const QJsonObject o = ObjectAt(v, place);
  CheckKeys(o, place, {"osc", "key", "http", "play"});
  // Counts the kinds present, as a trigger must have exactly one source.
  const int kinds = int(o.contains(QLatin1String("osc"))) + int(o.contains(QLatin1String("key"))) +
                    int(o.contains(QLatin1String("http")));
  if (kinds != 1) throw Refused{place, Str::T(Str::kShowOneTrigger)};
  ShowTrigger t;
  if (o.contains(QLatin1String("http"))) {
    t.kind = ShowTrigger::Kind::Http;
    // The http word is also the name of what it plays, unless "play" names something else. A
    // "play" that is there but empty does not fall back to the word; it is refused below.
    t.source = t.play = TextAt(o, "http", place).trimmed();
    if (o.contains(QLatin1String("play"))) t.play = TextAt(o, "play", place).trimmed();
  } else {
    const bool osc = o.contains(QLatin1String("osc"));
    t.kind = osc ? ShowTrigger::Kind::Osc : ShowTrigger::Kind::Key;
    t.source = TextAt(o, osc ? "osc" : "key", place).trimmed();
    const QString at = place + (osc ? QStringLiteral(".osc") : QStringLiteral(".key"));
    // An OSC address must begin with a slash, hold no space and not be one of the program's own. A
    // key need only not be empty.
    if (osc && (!t.source.startsWith(u'/') || t.source.contains(u' ') || OwnOscAddress(t.source)))
      throw Refused{at, Str::T(Str::kShowBadOsc).arg(t.source)};
    if (!osc && t.source.isEmpty()) throw Refused{at, Str::T(Str::kShowBadKey).arg(t.source)};
    t.play = TextAt(o, "play", place).trimmed();
  }
  if (t.play.isEmpty()) throw Refused{place + QStringLiteral(".play"), Str::T(Str::kShowNoPlay)};
  return t;
}

// Every name a show refers to names an item ("idle" and "stop" always do).
void CheckNames(const Show& show, const std::vector<std::pair<QString, QString>>& items) {
  const auto known = [&show](const QString& n) {
    return n == QLatin1String("idle") || n == QLatin1String("stop") || show.Find(n);
  };
  for (const auto& [place, then] : items)
    if (!known(then)) throw Refused{place, Str::T(Str::kShowUnknownItem).arg(then)};
}

// A chain of `then`s that comes back on itself must hold an item that plays.
// Idle ends a chain: it loops and never passes on.
void CheckThenLoops(const Show& show, const std::vector<std::pair<QString, const ShowItem*>>& all) {
  const ShowItem* idle = show.idle ? &*show.idle : nullptr;
  for (const auto& [place, start] : all) {
    QSet<QString> seen;
    const ShowItem* item = start;
    // Follows `then` through items with no sequence. The walk stops at an item that plays, at
    // idle, at a name with no item behind it such as "stop", or at an item already passed, so it
    // always ends.
    while (item && item != idle && item->sequence.isEmpty() && !seen.contains(item->name)) {
      seen.insert(item->name);
      item = show.Find(item->then);
    }
    // Two silent items A and B that name each other bring the walk from A back to A, which is
    // refused. A third leading into them ends at A, not at itself, so the refusal is placed on a
    // member of the loop. An item that plays leaves `seen` empty and passes.
    if (item == start && !seen.isEmpty())
      throw Refused{place + QStringLiteral(".then"), Str::T(Str::kShowThenLoop)};
  }
}

Show ReadRoot(const QJsonObject& root, const QString& file) {
  CheckKeys(root, QString(), {"startup", "idle", "items", "schedule", "triggers"});
  Show show;
  show.file = file;
  show.folder = QFileInfo(file).absolutePath();
  // Each name referred to, with its place in the file, kept until all the items are read and it
  // can be looked up.
  std::vector<std::pair<QString, QString>> thens;
  std::vector<std::pair<QString, const ShowItem*>> places;
  QSet<QString> names;
  // Startup, idle and the items share one set of names, default names included: an item called
  // "startup" is refused when the startup section has no other name.
  const auto named = [&names](const ShowItem& item, const QString& place) {
    if (names.contains(item.name))
      throw Refused{place + QStringLiteral(".name"), Str::T(Str::kShowNameTaken).arg(item.name)};
    names.insert(item.name);
  };
  if (root.contains(QLatin1String("startup"))) {
    show.startup = ReadItem(root.value(QLatin1String("startup")), QStringLiteral("startup"), show.folder,
                            QStringLiteral("startup"));
    named(*show.startup, QStringLiteral("startup"));
  }
  if (root.contains(QLatin1String("idle"))) {
    show.idle = ReadItem(root.value(QLatin1String("idle")), QStringLiteral("idle"), show.folder, QStringLiteral("idle"));
    show.idle->loop = true;  // idle loops until something else plays
    named(*show.idle, QStringLiteral("idle"));
  }
  if (root.contains(QLatin1String("items"))) {
    const QJsonArray items = ListAt(root.value(QLatin1String("items")), QStringLiteral("items"));
    for (int i = 0; i < items.size(); ++i) {
      const QString place = QStringLiteral("items[%1]").arg(i);
      show.items.push_back(ReadItem(items[i], place, show.folder, QString()));
      named(show.items.back(), place);
    }
  }
  // Idle's own `then` is left out of the check, since idle loops and never passes on.
  if (show.startup) thens.push_back({QStringLiteral("startup.then"), show.startup->then});
  for (size_t i = 0; i < show.items.size(); ++i)
    thens.push_back({QStringLiteral("items[%1].then").arg(i), show.items[i].then});
  if (root.contains(QLatin1String("schedule"))) {
    const QJsonArray list = ListAt(root.value(QLatin1String("schedule")), QStringLiteral("schedule"));
    for (int i = 0; i < list.size(); ++i) {
      const QString place = QStringLiteral("schedule[%1]").arg(i);
      show.schedule.push_back(ReadEntry(list[i], place));
      thens.push_back({place + QStringLiteral(".play"), show.schedule.back().play});
    }
  }
  if (root.contains(QLatin1String("triggers"))) {
    const QJsonArray list = ListAt(root.value(QLatin1String("triggers")), QStringLiteral("triggers"));
    for (int i = 0; i < list.size(); ++i) {
      const QString place = QStringLiteral("triggers[%1]").arg(i);
      show.triggers.push_back(ReadTrigger(list[i], place));
      // When the http word itself named the item, a refusal must point to .http, as there is no
      // "play" in the file to point to.
      const bool http = show.triggers.back().kind == ShowTrigger::Kind::Http && !list[i].toObject().contains("play");
      thens.push_back({place + (http ? QStringLiteral(".http") : QStringLiteral(".play")), show.triggers.back().play});
    }
  }
  CheckNames(show, thens);
  if (show.startup) places.push_back({QStringLiteral("startup"), &*show.startup});
  // The pointers are taken only now that show.items is complete; a push_back after this could move
  // the items and leave them dangling.
  for (size_t i = 0; i < show.items.size(); ++i) places.push_back({QStringLiteral("items[%1]").arg(i), &show.items[i]});
  CheckThenLoops(show, places);
  return show;
}

}  // namespace

// The pointer leads into this Show, so it holds only while the Show stays in place and its items
// are not changed. An unknown name gives null, and so does "stop", which ReadItem lets no item
// take.
const ShowItem* Show::Find(const QString& name) const {
  if (startup && startup->name == name) return &*startup;
  if (idle && idle->name == name) return &*idle;
  // An idle section with a name of its own, say "waiting", is found by that name and by "idle"
  // too.
  if (name == QLatin1String("idle") && idle) return &*idle;
  for (const ShowItem& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

QString ShowRead::Refusal() const {
  return Str::T(Str::kShowFileRefused).arg(file, place.isEmpty() ? QStringLiteral("-") : place, reason);
}

// A refusal fills `reason` and leaves `show` as it was made, since the assignment is not reached
// when ReadRoot throws. `place` is a line and column for broken JSON, a path of keys for a bad
// value, and empty when the root is not an object.
ShowRead ReadShow(const QByteArray& json, const QString& file) {
  ShowRead read;
  read.file = file;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError) {
    read.place = LineColumn(json, error.offset);
    read.reason = Str::T(Str::kShowNotJson).arg(error.errorString());
    return read;
  }
  if (!doc.isObject()) {
    read.reason = Str::T(Str::kShowNotObject);
    return read;
  }
  try {
    // The show gets the absolute path, from which its folder and so its items' paths are made;
    // `read.file` keeps the path as given.
    read.show = ReadRoot(doc.object(), QFileInfo(file).absoluteFilePath());
  } catch (const Refused& r) {
    read.place = r.place;
    read.reason = r.reason;
  }
  return read;
}

ShowRead ReadShowFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowRead read;
    read.file = path;
    read.reason = Str::T(Str::kShowFileUnreadable).arg(f.errorString());
    return read;
  }
  return ReadShow(f.readAll(), path);
}

// Empty means the name may be used. Two dots are refused anywhere in it, so "a..b" is too, while
// "part.1" passes.
QString ItemNameRefusal(const QString& name) {
  if (name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")) || name.contains(QChar(0)))
    return Str::T(Str::kShowNamesPath).arg(name);
  return {};
}
