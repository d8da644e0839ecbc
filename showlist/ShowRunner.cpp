/*
 * Decides what plays next: named plays, triggers and due schedule entries go through Play, and the
 * end of an item through Ended and Follow, all arriving at Start. Start hands the item to the
 * deck, or passes on along `then` when it cannot play. m_current is a copy of the playing item and
 * m_stopping the stop asked for; together they tell Ended whether to go on. SetShow comes before
 * Begin, and Begin before the first Tick.
 */
#include "showlist/ShowRunner.h"

#include "res/StringsShowList.h"

// Matches exactly, in lower case: "Now" gives nothing. ShowStopName turns each value back into the
// same word.
std::optional<ShowStop> ShowStopNamed(const QString& how) {
  if (how == QLatin1String("now")) return ShowStop::Now;
  if (how == QLatin1String("graceful")) return ShowStop::Graceful;
  if (how == QLatin1String("afterloop")) return ShowStop::AfterLoop;
  return std::nullopt;
}

QString ShowStopName(ShowStop how) {
  switch (how) {
    case ShowStop::Now: return QStringLiteral("now");
    case ShowStop::Graceful: return QStringLiteral("graceful");
    case ShowStop::AfterLoop: return QStringLiteral("afterloop");
  }
  return {};
}

// Only a reference to the deck is kept, so the deck must outlive the runner.
CShowRunner::CShowRunner(CItemDeck& deck, std::function<QDateTime()> clock)
    : m_deck(deck), m_clock(std::move(clock)) {
  m_deck.onEnded = [this] { Ended(); };
}

// The playing item is left alone: it goes on from its own copy, and its `then` is looked up in the
// new show when it ends. Clearing m_said lets skipped items be reported once more.
void CShowRunner::SetShow(Show show) {
  m_show = std::move(show);
  m_schedule.SetEntries(m_show.schedule);
  m_said.clear();
}

bool CShowRunner::Reload(const ShowRead& read) {
  if (!read.show) {
    Say(Str::T(Str::kShowReloadRefused).arg(read.Refusal()));
    return false;
  }
  SetShow(*read.show);
  Say(Str::T(Str::kShowReloaded).arg(m_show.file));
  Changed();
  return true;
}

void CShowRunner::Begin() {
  m_schedule.Read(m_clock());  // the first reading: nothing passed yet
  if (m_show.startup)
    Start(*m_show.startup);
  else
    Idle();
}

const ShowItem* CShowRunner::Named(const QString& name) const {
  return ItemNameRefusal(name).isEmpty() ? m_show.Find(name) : nullptr;
}

CShowRunner::Answer CShowRunner::Play(const QString& name) {
  if (!ItemNameRefusal(name).isEmpty()) return Answer::Refused;
  const ShowItem* item = Named(name);
  if (!item) return Answer::Unknown;
  const bool idle = m_show.idle && m_current && m_current->name == m_show.idle->name;
  // What counts is the playing item's restart, not that of the item asked for. If "main" plays
  // with restart false, a trigger for another item is ignored; idle, or an item already being
  // stopped, gives way.
  if (m_current && m_deck.IsPlaying() && !idle && !m_current->restart && !m_stopping) return Answer::Ignored;
  const ShowItem chosen = *item;  // the show may be replaced while it plays
  if (m_deck.IsPlaying()) m_deck.Interrupt();
  m_current.reset();
  // A stop left over from the old item would make Ended take the new item's end for a stop.
  m_stopping.reset();
  Start(chosen);
  // Says the request was taken; Start may have skipped the item and gone on to its `then`.
  return Answer::Started;
}

CShowRunner::Answer CShowRunner::PlayFirst() {
  return m_show.First() ? Play(m_show.First()->name) : Answer::Unknown;
}

CShowRunner::Answer CShowRunner::Osc(const QString& address) {
  // The first trigger with exactly this address wins.
  for (const ShowTrigger& t : m_show.triggers)
    if (t.kind == ShowTrigger::Kind::Osc && t.source == address) return Play(t.play);
  return Answer::Unknown;
}

CShowRunner::Answer CShowRunner::Key(const QString& key) {
  for (const ShowTrigger& t : m_show.triggers)
    if (t.kind == ShowTrigger::Kind::Key && t.source == key) return Play(t.play);
  return Answer::Unknown;
}

void CShowRunner::Stop(ShowStop how) {
  // With nothing playing the change is still reported, so a listener waiting for the end hears of
  // it.
  if (!m_current || !m_deck.IsPlaying()) {
    m_current.reset();
    m_stopping.reset();
    Changed();
    return;
  }
  // Set before the deck is told: should the deck end the item within the call, Ended must see the
  // stop and not follow `then`.
  m_stopping = how;
  switch (how) {
    case ShowStop::Now: m_deck.StopNow(); break;
    case ShowStop::Graceful: m_deck.StopGraceful(); break;
    case ShowStop::AfterLoop: m_deck.EndAfterPass(); break;
  }
  Changed();
}

void CShowRunner::Tick() {
  // A due entry goes through Play like a trigger, so it is ignored while an item without restart
  // plays.
  if (const auto due = m_schedule.Read(m_clock()))
    if (size_t(due->entry) < m_show.schedule.size()) Play(m_show.schedule[size_t(due->entry)].play);
}

// Plays `item`; one with nothing to play, or that cannot be played, passes on
// to its `then` (`chain`: the items passed on from since the last that played).
void CShowRunner::Start(const ShowItem& item, QSet<QString> chain) {
  if (chain.contains(item.name)) {  // round again without playing: nothing plays
    m_current.reset();
    Changed();
    return;
  }
  // If a leads to b and b back to a, and neither can play, the chain holds both when a comes round
  // again, and the search ends.
  chain.insert(item.name);
  const bool idle = m_show.idle && item.name == m_show.idle->name;
  QString why;
  if (!item.sequence.isEmpty() && m_deck.Play(item, idle || item.loop, &why)) {
    m_current = item;
    Changed();
    return;
  }
  // An item without a sequence is passed over silently. One the deck refuses is said once per show
  // read, so an endless round does not repeat the message.
  if (!item.sequence.isEmpty()) {
    m_problem = Str::T(Str::kShowItemSkipped).arg(item.name, why);
    if (!m_said.contains(item.name)) Say(m_problem);
    m_said.insert(item.name);
  }
  if (idle) {  // idle that cannot play: the show waits
    m_current.reset();
    Changed();
    return;
  }
  Follow(item.then, chain);
}

// "stop" is tested before the items are searched. A missing "idle" is no error, as it is the
// default `then`; another unknown name is reported and falls back to idle.
void CShowRunner::Follow(const QString& then, QSet<QString> chain) {
  if (then == QLatin1String("stop")) {
    m_current.reset();
    Changed();
    return;
  }
  if (then == QLatin1String("idle") && !m_show.Find(then)) {
    m_current.reset();
    Changed();
    return;
  }
  const ShowItem* next = m_show.Find(then);
  if (!next) {  // a show read again may no longer have it
    m_problem = Str::T(Str::kShowUnknownItem).arg(then);
    Say(m_problem);
    Idle();
    return;
  }
  // A copy, so that the item stays valid if the show is replaced while it is being started.
  Start(ShowItem(*next), chain);
}

void CShowRunner::Idle() {
  if (m_show.idle)
    Start(*m_show.idle);
  else {
    m_current.reset();
    Changed();
  }
}

void CShowRunner::Ended() {
  if (m_stopping || !m_current) {
    if (m_stopping) Say(Str::T(Str::kShowListStopped).arg(ShowStopName(*m_stopping)));
    m_stopping.reset();
    m_current.reset();
    Changed();
    return;
  }
  // Copied before the reset, which destroys the item holding it. The chain starts empty because
  // this item did play: a and b may follow each other for ever.
  const QString then = m_current->then;
  m_current.reset();
  Follow(then, {});
}

ShowStatus CShowRunner::Status() const {
  ShowStatus s;
  if (m_current && m_deck.IsPlaying()) {
    s.playing = m_current->name;
    s.pass = m_deck.Pass();
    // True whenever a trigger would be accepted, which includes idle whatever its own flag says.
    s.restart = m_current->restart || (m_show.idle && m_current->name == m_show.idle->name);
    const bool idle = m_show.idle && m_current->name == m_show.idle->name;
    // The order matters: a stop overrides all else, idle is followed by itself, and "idle" in a
    // show without one is given as "stop".
    s.follows = m_stopping ? QStringLiteral("stop")
                : idle     ? m_current->name
                : m_current->then == QLatin1String("idle") && !m_show.idle ? QStringLiteral("stop")
                                                                           : m_current->then;
    if (m_stopping) s.stopping = ShowStopName(*m_stopping);
  }
  // Worked out whether or not an item plays.
  if (const auto next = NextStart(m_show.schedule, m_clock())) {
    s.nextStart = next->at;
    s.nextItem = m_show.schedule[size_t(next->entry)].play;
  }
  s.problem = m_problem;
  return s;
}

void CShowRunner::Say(const QString& text) {
  if (onSay) onSay(text);
}

void CShowRunner::Changed() {
  if (onChanged) onChanged();
}
