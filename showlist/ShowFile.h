// A show file: what a figure plays by itself all day. UTF-8 JSON, every key
// optional:
//   {"startup": ITEM, "idle": ITEM, "items": [ITEM…], "schedule": [ENTRY…],
//    "triggers": [TRIGGER…]}
//   ITEM    {"name": "main", "sequence": "main.db", "media": "song.mp3",
//            "loop": false, "restart": false, "then": "idle"}
//   ENTRY   {"days": "mon-fri", "from": "18:00", "to": "22:00", "every": "30m",
//            "play": "main"}  or  {"days": "daily", "at": "12:00", "play": "main"}
//   TRIGGER {"osc": "/pelmora/go", "play": "main"} | {"key": "F5", "play": "main"}
//           | {"http": "main"}
// Paths are relative to the show file's folder. `then` names what follows an
// item that ends: "idle" (the default), another item, or "stop". An item
// with no sequence plays nothing and passes straight on to its `then`.
// startup and idle are named "startup" and "idle" unless they say otherwise.
//
// Refused, with the place ("items[1].then") and the reason: not JSON (its
// line and column), a key not listed here, a value of the wrong kind, a name
// missing or used twice, an unknown item, a bad time, day or interval, a
// trigger with none or more than one of osc/key/http, and a loop of `then`s
// in which no item has a sequence.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct ShowItem {
  QString name;
  QString sequence;  // the sequence file, absolute; empty: plays nothing
  QString media;     // music alongside, absolute; empty: none
  bool loop = false;     // wraps to line 1 after the last row (idle always does)
  bool restart = false;  // a trigger while it plays starts it (or another item) afresh
  QString then = QStringLiteral("idle");  // "idle", another item's name, or "stop"
};

// Days as bits: Monday is bit 0 … Sunday bit 6.
using DayMask = unsigned;
inline constexpr DayMask kEveryDay = 0x7f;

struct ScheduleEntry {
  DayMask days = kEveryDay;
  int atMin = -1;     // "at": one start, minutes after midnight; -1: none
  int fromMin = -1;   // "from": the first start
  int toMin = 24 * 60;  // "to": no start at or after it
  int everyMin = 0;   // "every"
  QString play;
};

struct ShowTrigger {
  enum class Kind { Osc, Key, Http };
  Kind kind = Kind::Osc;
  QString source;  // the OSC address, the key as written, or the item (http)
  QString play;
};

struct Show {
  QString file;    // the show file, absolute
  QString folder;  // its folder, what paths are relative to
  std::optional<ShowItem> startup;
  std::optional<ShowItem> idle;
  std::vector<ShowItem> items;
  std::vector<ScheduleEntry> schedule;
  std::vector<ShowTrigger> triggers;

  // The item called `name`: startup, idle or one of the items; null: none.
  const ShowItem* Find(const QString& name) const;
  // The first of the items (what a plain play starts); null when there are none.
  const ShowItem* First() const { return items.empty() ? nullptr : &items.front(); }
};

struct ShowRead {
  std::optional<Show> show;  // none when refused
  QString place;   // where in the file ("items[1].then"; "" for the whole file)
  QString reason;  // why it was refused, in the program's language
  // "FILE: PLACE: REASON" for standard error and the window.
  QString Refusal() const;
  QString file;
};

// Reads a show file's bytes; `file` is where it lies (paths are taken relative to its folder).
ShowRead ReadShow(const QByteArray& json, const QString& file);
// Reads the file at `path`.
ShowRead ReadShowFile(const QString& path);

// Why a name given by a remote command cannot name an item (empty: it can):
// commands name items, never paths.
QString ItemNameRefusal(const QString& name);
