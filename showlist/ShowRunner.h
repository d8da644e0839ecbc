// A show that runs itself: startup once, then idle looped; an item started
// by a trigger, the schedule or a command and followed by its `then`; three
// ways to stop. Plain: the items play through an injected deck
// (showlist/ItemDeck.h) and the schedule reads an injected clock at Tick.
//
// Rules:
//   - Begin plays startup, else idle; an item that ends is followed by its
//     `then` ("idle": idle, when the show has one; "stop": nothing);
//   - a start (trigger, schedule, command) while an item plays is ignored
//     unless that item says restart; idle is always interrupted;
//   - a stop: now (the emergency stop's hold), graceful (the row being
//     played ends, then the home move) or afterloop (the pass being played
//     ends); after it nothing plays, idle included, until a start;
//   - an item that cannot be played is said once (for the run) and skipped:
//     what follows it plays; a chain of such items ends in nothing played;
//   - a show read again replaces the show, the schedule's readings kept;
//     what plays goes on to its end and is followed as the new show says; a
//     show refused on reading again leaves the running one as it is.
#pragma once

#include "showlist/ItemDeck.h"
#include "showlist/ShowFile.h"
#include "showlist/ShowSchedule.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

enum class ShowStop { Now, Graceful, AfterLoop };
// "now", "graceful", "afterloop"; none for anything else.
std::optional<ShowStop> ShowStopNamed(const QString& how);
QString ShowStopName(ShowStop how);

struct ShowStatus {
  QString playing;     // the item playing; empty: none
  int pass = 0;        // its pass, 1-based; 0 when none plays
  bool restart = false;  // whether a start while it plays takes over
  QString follows;     // what follows it: an item's name, or "stop"; empty when none plays
  QString stopping;    // the stop under way ("graceful", "afterloop"); empty: none
  QDateTime nextStart;  // the next scheduled start (invalid: none)
  QString nextItem;     // what it plays
  QString problem;      // the last item said to be unplayable and why; empty: none
};

class CShowRunner {
 public:
  enum class Answer { Started, Ignored, Unknown, Refused };

  CShowRunner(CItemDeck& deck, std::function<QDateTime()> clock);

  void SetShow(Show show);
  const Show& CurrentShow() const { return m_show; }
  // A show read again: replaces this one unless refused; false (the show
  // kept) when refused, the refusal said.
  bool Reload(const ShowRead& read);

  void Begin();
  // Starts item `name` as a trigger, the schedule or a command does.
  Answer Play(const QString& name);
  // The first item (a plain play); Unknown when the show has none.
  Answer PlayFirst();
  Answer Osc(const QString& address);  // an OSC trigger's address
  Answer Key(const QString& key);      // a key trigger as written in the show file
  void Stop(ShowStop how);
  // Reads the clock: a scheduled start due is made.
  void Tick();

  ShowStatus Status() const;
  // What the runner says (an item skipped, a reload refused): standard error, the window.
  std::function<void(const QString&)> onSay;
  // Something in the status changed (an item started or ended, a stop).
  std::function<void()> onChanged;

 private:
  void Start(const ShowItem& item, QSet<QString> chain = {});
  void Follow(const QString& then, QSet<QString> chain);
  void Ended();
  void Idle();
  void Say(const QString& text);
  void Changed();
  const ShowItem* Named(const QString& name) const;

  CItemDeck& m_deck;
  std::function<QDateTime()> m_clock;
  Show m_show;
  CScheduleClock m_schedule;
  std::optional<ShowItem> m_current;  // a copy: a reload leaves it playing
  std::optional<ShowStop> m_stopping;
  QSet<QString> m_said;  // items said to be unplayable
  QString m_problem;
};
