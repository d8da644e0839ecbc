// The show's runner on a deck that records what it is asked and a clock the
// test sets: startup once then idle looped; then chains and "stop"; starts
// while an item plays ignored unless it says restart, idle always
// interrupted; the three stops and a start after them; an unplayable item
// said once and skipped; a show read again keeping what plays, and one
// refused keeping the show; a day of an idle loop and a show every 30
// minutes, also triggered by OSC and commands, with the clock set back an hour.
#include "showlist/ShowRunner.h"

#include <QtTest>

namespace {

class CFakeDeck : public CItemDeck {
 public:
  bool Play(const ShowItem& item, bool loop, QString* why) override {
    if (unplayable.contains(item.name)) {
      *why = QStringLiteral("no such file");
      return false;
    }
    log << (item.name + (loop ? QStringLiteral("*") : QString()));
    playing = true;
    pass = 1;
    return true;
  }
  void Interrupt() override { playing = false; log << QStringLiteral("interrupt"); }
  void StopNow() override {
    playing = false;
    log << QStringLiteral("now");
    onEnded();
  }
  void StopGraceful() override { log << QStringLiteral("graceful"); }
  void EndAfterPass() override { log << QStringLiteral("afterloop"); }
  bool IsPlaying() const override { return playing; }
  int Pass() const override { return playing ? pass : 0; }
  // The item ends by itself (or its stop finished).
  void End() {
    playing = false;
    onEnded();
  }

  QStringList log;
  QSet<QString> unplayable;
  bool playing = false;
  int pass = 0;
};

Show ShowOf(const QByteArray& json) {
  const ShowRead read = ReadShow(json, QStringLiteral("/shows/show.json"));
  if (!read.show) qFatal("%s", qPrintable(read.Refusal()));
  return *read.show;
}

const QByteArray kShow = R"({
  "startup": {"sequence": "intro.db"},
  "idle": {"sequence": "idle.db"},
  "items": [
    {"name": "main", "sequence": "main.db", "then": "bow"},
    {"name": "bow", "sequence": "bow.db"},
    {"name": "last", "sequence": "last.db", "then": "stop"},
    {"name": "again", "sequence": "again.db", "restart": true}
  ],
  "schedule": [{"days": "daily", "from": "00:00", "every": "30m", "play": "main"}],
  "triggers": [{"osc": "/pelmora/go", "play": "main"}, {"key": "F5", "play": "again"}, {"http": "main"}]
})";

}  // namespace

class TestShowRunner : public QObject {
  Q_OBJECT
  CFakeDeck deck;
  QDateTime now{QDate(2024, 5, 6), QTime(9, 0)};
  QStringList said;
  std::unique_ptr<CShowRunner> runner;

 private slots:
  void init() {
    deck = CFakeDeck();
    said.clear();
    now = QDateTime(QDate(2024, 5, 6), QTime(9, 0, 10));
    runner = std::make_unique<CShowRunner>(deck, [this] { return now; });
    runner->onSay = [this](const QString& t) { said << t; };
    runner->SetShow(ShowOf(kShow));
  }

  void startupOnceThenIdleLooped() {
    runner->Begin();
    QCOMPARE(deck.log, QStringList{"startup"});
    QCOMPARE(runner->Status().playing, QStringLiteral("startup"));
    QCOMPARE(runner->Status().follows, QStringLiteral("idle"));
    deck.End();
    QCOMPARE(deck.log, (QStringList{"startup", "idle*"}));
    QCOMPARE(runner->Status().playing, QStringLiteral("idle"));
    QCOMPARE(runner->Status().follows, QStringLiteral("idle"));
    QCOMPARE(runner->Status().nextStart, QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    QCOMPARE(runner->Status().nextItem, QStringLiteral("main"));
  }

  void thenChainsAndStop() {
    runner->Begin();
    deck.End();
    QCOMPARE(runner->Play(QStringLiteral("main")), CShowRunner::Answer::Started);
    QCOMPARE(runner->Status().follows, QStringLiteral("bow"));
    deck.End();
    deck.End();
    QCOMPARE(runner->Play(QStringLiteral("last")), CShowRunner::Answer::Started);
    deck.End();
    QCOMPARE(deck.log, (QStringList{"startup", "idle*", "interrupt", "main", "bow", "idle*", "interrupt", "last"}));
    QVERIFY(runner->Status().playing.isEmpty());
  }

  void startsWhilePlaying() {
    runner->Begin();
    // Startup is no idle: a start while it plays is ignored.
    QCOMPARE(runner->Osc(QStringLiteral("/pelmora/go")), CShowRunner::Answer::Ignored);
    deck.End();
    QCOMPARE(runner->Osc(QStringLiteral("/pelmora/go")), CShowRunner::Answer::Started);  // idle interrupted
    QCOMPARE(runner->Key(QStringLiteral("F5")), CShowRunner::Answer::Ignored);           // main says no restart
    QCOMPARE(runner->Play(QStringLiteral("main")), CShowRunner::Answer::Ignored);
    deck.End();  // main ends: bow
    deck.End();  // bow ends: idle
    QCOMPARE(runner->Key(QStringLiteral("F5")), CShowRunner::Answer::Started);
    QVERIFY(runner->Status().restart);
    QCOMPARE(runner->Play(QStringLiteral("main")), CShowRunner::Answer::Started);  // again says restart
    QCOMPARE(runner->Play(QStringLiteral("nope")), CShowRunner::Answer::Unknown);
    QCOMPARE(runner->Play(QStringLiteral("../main.db")), CShowRunner::Answer::Refused);
    QCOMPARE(runner->Osc(QStringLiteral("/other")), CShowRunner::Answer::Unknown);
    QCOMPARE(deck.log, (QStringList{"startup", "idle*", "interrupt", "main", "bow", "idle*", "interrupt", "again",
                                    "interrupt", "main"}));
  }

  void stops_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("endsAtOnce");
    QTest::newRow("now") << int(ShowStop::Now) << "now" << true;
    QTest::newRow("graceful") << int(ShowStop::Graceful) << "graceful" << false;
    QTest::newRow("afterloop") << int(ShowStop::AfterLoop) << "afterloop" << false;
  }
  void stops() {
    QFETCH(int, how);
    QFETCH(QString, asked);
    QFETCH(bool, endsAtOnce);
    runner->Begin();
    deck.End();  // idle plays: a stop stops it too
    runner->Stop(ShowStop(how));
    QCOMPARE(deck.log.last(), asked);
    if (!endsAtOnce) {
      QCOMPARE(runner->Status().stopping, asked);
      QCOMPARE(runner->Status().follows, QStringLiteral("stop"));
      deck.End();
    }
    QVERIFY(runner->Status().playing.isEmpty());
    QCOMPARE(deck.log.size(), 3);  // nothing after the stop: no idle
    // A trigger starts the show again.
    QCOMPARE(runner->Osc(QStringLiteral("/pelmora/go")), CShowRunner::Answer::Started);
    deck.End();
    deck.End();
    QCOMPARE(deck.log.mid(3), (QStringList{"main", "bow", "idle*"}));
  }

  void unplayableSaidOnceAndSkipped() {
    deck.unplayable = {QStringLiteral("main")};
    runner->Begin();
    deck.End();
    QCOMPARE(runner->Play(QStringLiteral("main")), CShowRunner::Answer::Started);
    QCOMPARE(runner->Status().playing, QStringLiteral("bow"));  // what follows it plays
    deck.End();
    QCOMPARE(runner->Play(QStringLiteral("main")), CShowRunner::Answer::Started);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains(QStringLiteral("main")) && said[0].contains(QStringLiteral("no such file")),
             qPrintable(said[0]));
    QCOMPARE(runner->Status().problem, said[0]);
  }

  void unplayableChainEndsInNothing() {
    runner->SetShow(ShowOf(R"({"items": [{"name": "a", "sequence": "a.db", "then": "b"},
                                         {"name": "b", "sequence": "b.db", "then": "a"}]})"));
    deck.unplayable = {QStringLiteral("a"), QStringLiteral("b")};
    runner->Play(QStringLiteral("a"));
    QVERIFY(runner->Status().playing.isEmpty());
    QCOMPARE(said.size(), 2);
  }

  void reloadKeepsWhatPlays() {
    runner->Begin();
    deck.End();
    runner->Play(QStringLiteral("main"));
    const QByteArray changed = R"({"idle": {"sequence": "idle2.db"},
        "items": [{"name": "main", "sequence": "main.db"}, {"name": "bow", "sequence": "bow2.db", "then": "stop"}]})";
    QVERIFY(runner->Reload(ReadShow(changed, QStringLiteral("/shows/show.json"))));
    QCOMPARE(runner->Status().playing, QStringLiteral("main"));
    deck.End();  // main as it was read: followed by bow, as the new show has it
    QCOMPARE(deck.log.last(), QStringLiteral("bow"));
    deck.End();
    QVERIFY(runner->Status().playing.isEmpty());  // bow2's then: stop
    // Refused: the show stays as it is.
    QVERIFY(!runner->Reload(ReadShow("{\"items\": [}", QStringLiteral("/shows/show.json"))));
    QVERIFY2(said.last().contains(QStringLiteral("1:13")), qPrintable(said.last()));
    QCOMPARE(runner->Play(QStringLiteral("bow")), CShowRunner::Answer::Started);
  }

  // A day of an idle loop and a show every 30 minutes on the injected clock,
  // also started by OSC and commands, each show 5 minutes long; at 12:10 the
  // clock is set an hour back.
  void aDayOfShows() {
    runner->SetShow(ShowOf(R"({"idle": {"sequence": "idle.db"},
        "items": [{"name": "main", "sequence": "main.db"}],
        "schedule": [{"days": "daily", "from": "00:00", "every": "30m", "play": "main"}],
        "triggers": [{"osc": "/pelmora/go", "play": "main"}]})"));
    now = QDateTime(QDate(2024, 5, 6), QTime(0, 0, 5));
    runner->Begin();
    QDateTime showEnds;
    QStringList starts;
    bool setBack = false;
    const QDateTime end(QDate(2024, 5, 7), QTime(0, 0, 5));
    for (; now < end; now = now.addSecs(10)) {
      if (!setBack && now.time() >= QTime(12, 10)) {
        setBack = true;
        now = now.addSecs(-3600);
      }
      const QString before = runner->Status().playing;
      if (now.time() >= QTime(15, 10) && now.time() < QTime(15, 10, 10)) runner->Osc(QStringLiteral("/pelmora/go"));
      if (now.time() >= QTime(16, 20) && now.time() < QTime(16, 20, 10)) runner->PlayFirst();
      runner->Tick();
      if (runner->Status().playing == QLatin1String("main") && before != QLatin1String("main")) {
        starts << now.toString(QStringLiteral("HH:mm"));
        showEnds = now.addSecs(300);
      }
      if (before == QLatin1String("main") && now >= showEnds) deck.End();
    }
    // 00:30 … 23:30, the hour replayed after 12:10 starting nothing again, plus the two triggers.
    QStringList expected;
    for (int m = 30; m < 24 * 60; m += 30) expected << QTime(m / 60, m % 60).toString(QStringLiteral("HH:mm"));
    expected.insert(expected.indexOf(QStringLiteral("15:30")), QStringLiteral("15:10"));
    expected.insert(expected.indexOf(QStringLiteral("16:30")), QStringLiteral("16:20"));
    QCOMPARE(starts.join(u' '), expected.join(u' '));
    QCOMPARE(runner->Status().playing, QStringLiteral("idle"));
  }
};

QTEST_GUILESS_MAIN(TestShowRunner)
#include "tst_show_runner.moc"
