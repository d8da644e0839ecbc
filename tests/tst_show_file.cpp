// The show file: a whole show read with its paths taken relative to the
// file's folder and its defaults; bad show files refused with the place and
// the reason, in a table; names given by remote commands that are paths.
#include "showlist/ShowFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Each test hands JSON text and a show file path to ReadShow and checks the ShowRead it returns:
// either `show` is set, or `place` and `reason` say what was refused. The path serves to resolve
// relative names and to head the refusal. The sequences and media named here are never created, so
// a read that succeeds does not depend on their existence. Only fileNotThere goes to disk, through
// ReadShowFile, and commandNamesAreNotPaths checks ItemNameRefusal by itself. The tests share no
// state and can run in any order.
class TestShowFile : public QObject {
  Q_OBJECT
 private slots:
  void readsAWholeShow() {
    // main names encore before encore is listed, so a `then` may point forward. The third schedule
    // entry leaves out `days` and `to` to show their defaults.
    const QByteArray json = R"({
      "startup": {"sequence": "intro.db", "then": "idle"},
      "idle": {"sequence": "sub/idle.db", "media": "idle.mp3"},
      "items": [
        {"name": "main", "sequence": "main.db", "media": "../song.mp3", "then": "encore", "restart": true},
        {"name": "encore", "sequence": "/abs/encore.db", "loop": true, "then": "stop"},
        {"name": "pause", "then": "idle"}
      ],
      "schedule": [
        {"days": "mon-fri", "from": "18:00", "to": "22:00", "every": "30m", "play": "main"},
        {"days": "sat,sun", "at": "12:15", "play": "encore"},
        {"from": "00:00", "every": "2h", "play": "main"}
      ],
      "triggers": [{"osc": "/pelmora/go", "play": "main"}, {"key": "F5", "play": "encore"}, {"http": "main"}]
    })";
    const ShowRead read = ReadShow(json, QStringLiteral("/shows/a/show.json"));
    // This has to come before the dereference below: a refused read leaves `show` empty, and
    // QVERIFY2 returns from the test.
    QVERIFY2(read.show, qPrintable(read.Refusal()));
    const Show& s = *read.show;
    QCOMPARE(s.folder, QStringLiteral("/shows/a"));
    QCOMPARE(s.startup->name, QStringLiteral("startup"));
    QCOMPARE(s.startup->sequence, QStringLiteral("/shows/a/intro.db"));
    QCOMPARE(s.idle->name, QStringLiteral("idle"));
    QCOMPARE(s.idle->sequence, QStringLiteral("/shows/a/sub/idle.db"));
    QCOMPARE(s.idle->media, QStringLiteral("/shows/a/idle.mp3"));
    QVERIFY(s.idle->loop);  // idle always loops
    QCOMPARE(int(s.items.size()), 3);
    // "../song.mp3" from /shows/a is stored with the ".." resolved, not as /shows/a/../song.mp3.
    QCOMPARE(s.items[0].media, QStringLiteral("/shows/song.mp3"));
    QCOMPARE(s.items[0].then, QStringLiteral("encore"));
    QVERIFY(s.items[0].restart);
    QVERIFY(!s.items[0].loop);
    QCOMPARE(s.items[1].sequence, QStringLiteral("/abs/encore.db"));
    QVERIFY(s.items[1].loop);
    // An item may have no sequence. The path stays empty and is not joined to the folder, so
    // isEmpty() still tells such an item apart.
    QVERIFY(s.items[2].sequence.isEmpty());
    // First() takes the first of `items`; startup and idle do not count, though both are set here.
    QCOMPARE(s.First()->name, QStringLiteral("main"));
    // Compares addresses: Find gives a pointer into `items`, not a copy, so it is good only while
    // this show lives.
    QCOMPARE(s.Find(QStringLiteral("encore")), &s.items[1]);
    QVERIFY(!s.Find(QStringLiteral("nope")));

    QCOMPARE(int(s.schedule.size()), 3);
    // Monday is bit 0 and Sunday bit 6: mon-fri is 1+2+4+8+16 = 0x1f, and sat,sun below is
    // 0x20+0x40 = 0x60.
    QCOMPARE(s.schedule[0].days, DayMask(0x1f));
    // Times are minutes since midnight, so 18:00 is 1080.
    QCOMPARE(s.schedule[0].fromMin, 18 * 60);
    QCOMPARE(s.schedule[0].toMin, 22 * 60);
    QCOMPARE(s.schedule[0].everyMin, 30);
    QCOMPARE(s.schedule[1].days, DayMask(0x60));
    QCOMPARE(s.schedule[1].atMin, 12 * 60 + 15);
    QCOMPARE(s.schedule[2].days, kEveryDay);
    // Without `to` the window runs to the end of the day, 1440, a value that no start time may
    // have (see the 24:00 row in refused_data).
    QCOMPARE(s.schedule[2].toMin, 24 * 60);
    QCOMPARE(s.schedule[2].everyMin, 120);

    QCOMPARE(int(s.triggers.size()), 3);
    QCOMPARE(s.triggers[0].kind, ShowTrigger::Kind::Osc);
    QCOMPARE(s.triggers[0].source, QStringLiteral("/pelmora/go"));
    QCOMPARE(s.triggers[1].kind, ShowTrigger::Kind::Key);
    QCOMPARE(s.triggers[1].source, QStringLiteral("F5"));
    QCOMPARE(s.triggers[2].kind, ShowTrigger::Kind::Http);
    // An http trigger has no separate `play` key: its own value names the item. For osc and key
    // that value goes to `source`.
    QCOMPARE(s.triggers[2].play, QStringLiteral("main"));
  }

  void emptyShowIsAShow() {
    const ShowRead read = ReadShow("{}", QStringLiteral("/x/s.json"));
    QVERIFY(read.show);
    QVERIFY(!read.show->startup && !read.show->idle && !read.show->First());
  }

  void daysAcrossTheWeekEnd() {
    // The first range runs over the end of the week; the second entry mixes a range with a single
    // day, a space after the comma and capitals.
    const ShowRead read = ReadShow(R"({"items":[{"name":"m","sequence":"m.db"}],
        "schedule":[{"days":"fri-mon","at":"10:00","play":"m"},{"days":"mon-wed, SAT","at":"10:00","play":"m"}]})",
                                   QStringLiteral("/x/s.json"));
    QVERIFY2(read.show, qPrintable(read.Refusal()));
    // fri-mon wraps from Sunday to Monday: 0x10+0x20+0x40+0x1 = 0x71, not an empty or refused
    // range.
    QCOMPARE(read.show->schedule[0].days, DayMask(0x1 | 0x10 | 0x20 | 0x40));
    QCOMPARE(read.show->schedule[1].days, DayMask(0x7 | 0x20));
  }

  // A chain of thens that comes back holding an item with a sequence plays: allowed.
  void aLoopThatPlaysIsAllowed() {
    const ShowRead read = ReadShow(R"({"items":[{"name":"a","sequence":"a.db","then":"b"},
        {"name":"b","then":"a"}]})", QStringLiteral("/x/s.json"));
    QVERIFY2(read.show, qPrintable(read.Refusal()));
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");  // a part of the reason
    // Text that does not parse has no key to point at, so the place is line and column instead.
    QTest::newRow("not JSON") << QByteArray("{\n  \"items\": [\n    {\"name\": \"a\",}\n  ]\n}") << "3:19"
                              << "不是 JSON";
    // The root has no name, so its place is empty; refused() expects Refusal() to print it as "-".
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "" << "应为对象";
    QTest::newRow("unknown key") << QByteArray(R"({"item": []})") << ".item" << "未知的键";
    QTest::newRow("unknown item key") << QByteArray(R"({"items": [{"name": "a", "sequense": "a.db"}]})")
                                      << "items[0].sequense" << "未知的键";
    QTest::newRow("items not a list") << QByteArray(R"({"items": {"name": "a"}})") << "items" << "应为列表";
    QTest::newRow("item without a name") << QByteArray(R"({"items": [{"sequence": "a.db"}]})") << "items[0].name"
                                         << "需要名称";
    // startup and idle share one set of names with the items, and the later use is the one
    // reported.
    QTest::newRow("name used twice") << QByteArray(R"({"idle": {"sequence": "i.db"},
        "items": [{"name": "a"}, {"name": "idle"}]})") << "items[1].name" << "“idle”已被使用";
    QTest::newRow("name is a path") << QByteArray(R"({"items": [{"name": "../a"}]})") << "items[0].name"
                                    << "留作他用";
    QTest::newRow("loop not a bool") << QByteArray(R"({"items": [{"name": "a", "loop": "yes"}]})")
                                     << "items[0].loop" << "true 或 false";
    QTest::newRow("sequence not text") << QByteArray(R"({"items": [{"name": "a", "sequence": 3}]})")
                                       << "items[0].sequence" << "应为文字";
    QTest::newRow("media without sequence") << QByteArray(R"({"items": [{"name": "a", "media": "a.mp3"}]})")
                                            << "items[0].media" << "与序列一起";
    QTest::newRow("unknown then") << QByteArray(R"({"items": [{"name": "a", "then": "b"}]})") << "items[0].then"
                                  << "没有名为“b”的节目";
    QTest::newRow("unknown scheduled item") << QByteArray(R"({"schedule": [{"at": "10:00", "play": "x"}]})")
                                            << "schedule[0].play" << "没有名为“x”的节目";
    // The place is the http key itself, since that is where such a trigger names its item.
    QTest::newRow("unknown triggered item") << QByteArray(R"({"triggers": [{"http": "x"}]})") << "triggers[0].http"
                                            << "没有名为“x”的节目";
    QTest::newRow("bad time") << QByteArray(R"({"items":[{"name":"a"}],"schedule": [{"at": "25:00", "play": "a"}]})")
                              << "schedule[0].at" << "“25:00”应为 HH:MM";
    QTest::newRow("bad minutes") << QByteArray(R"({"items":[{"name":"a"}],"schedule": [{"from": "18:60",
        "every": "30m", "play": "a"}]})") << "schedule[0].from" << "“18:60”";
    QTest::newRow("24:00 as a start") << QByteArray(R"({"items":[{"name":"a"}],"schedule":[{"at":"24:00","play":"a"}]})")
                                      << "schedule[0].at" << "“24:00”";
    QTest::newRow("bad day") << QByteArray(R"({"items":[{"name":"a"}],"schedule": [{"days": "mon-fry",
        "at": "10:00", "play": "a"}]})") << "schedule[0].days" << "日期“mon-fry”";
    QTest::newRow("bad every") << QByteArray(R"({"items":[{"name":"a"}],"schedule": [{"from": "10:00",
        "every": "30s", "play": "a"}]})") << "schedule[0].every" << "间隔“30s”";
    // A step of zero would never get from one start to the next.
    QTest::newRow("every zero") << QByteArray(R"({"items":[{"name":"a"}],"schedule": [{"from": "10:00",
        "every": "0m", "play": "a"}]})") << "schedule[0].every" << "间隔“0m”";
    QTest::newRow("to before from") << QByteArray(R"({"items":[{"name":"a"}],"schedule": [{"from": "10:00",
        "to": "09:00", "every": "1h", "play": "a"}]})") << "schedule[0].to" << "晚于 from";
    // Neither key is wrong alone, so the place is the whole entry. The next row gets the same
    // refusal for a `from` that lacks its `every`.
    QTest::newRow("at and from") << QByteArray(R"({"items":[{"name":"a"}],"schedule": [{"at": "10:00",
        "from": "10:00", "every": "1h", "play": "a"}]})") << "schedule[0]" << "需要 at";
    QTest::newRow("from without every") << QByteArray(R"({"items":[{"name":"a"}],"schedule": [{"from": "10:00",
        "play": "a"}]})") << "schedule[0]" << "需要 at";
    QTest::newRow("entry without play") << QByteArray(R"({"schedule": [{"at": "10:00"}]})") << "schedule[0].play"
                                        << "需要 play";
    QTest::newRow("two kinds of trigger") << QByteArray(R"({"items":[{"name":"a"}],"triggers": [{"osc": "/go",
        "key": "F5", "play": "a"}]})") << "triggers[0]" << "osc、key 或 http";
    // Only the program's own addresses are taken: /pelmora/go, under the same prefix, is accepted
    // in readsAWholeShow.
    QTest::newRow("the program's own address") << QByteArray(R"({"items":[{"name":"a"}],"triggers": [{"osc":
        "/pelmora/play", "play": "a"}]})") << "triggers[0].osc" << "“/pelmora/play”";
    QTest::newRow("an address without a slash") << QByteArray(R"({"items":[{"name":"a"}],"triggers": [{"osc":
        "go", "play": "a"}]})") << "triggers[0].osc" << "“go”";
    // The same chain as in aLoopThatPlaysIsAllowed but with no sequence in it, so it would go
    // round without ever playing. It is reported at the first item.
    QTest::newRow("a loop of thens that plays nothing") << QByteArray(R"({"items": [{"name": "a", "then": "b"},
        {"name": "b", "then": "a"}]})") << "items[0].then" << "循环";
    QTest::newRow("an item that follows itself with nothing") << QByteArray(R"({"items": [{"name": "a",
        "then": "a"}]})") << "items[0].then" << "循环";
  }
  void refused() {
    QFETCH(QByteArray, json);
    QFETCH(QString, place);
    QFETCH(QString, reason);
    const ShowRead read = ReadShow(json, QStringLiteral("/x/show.json"));
    QVERIFY(!read.show);
    QCOMPARE(read.place, place);
    // The place must match exactly, the reason only in part, so its wording can change around the
    // tested words.
    QVERIFY2(read.reason.contains(reason), qPrintable(read.reason));
    // The refusal is path, place and reason joined by full-width colons; startsWith leaves room
    // for more text after them.
    QVERIFY2(read.Refusal().startsWith(QStringLiteral("/x/show.json：") + (place.isEmpty() ? "-" : place) + "：" +
                                       read.reason),
             qPrintable(read.Refusal()));
  }

  void fileNotThere() {
    QTemporaryDir dir;
    const ShowRead read = ReadShowFile(dir.filePath(QStringLiteral("none.json")));
    QVERIFY(!read.show);
    QVERIFY2(read.reason.startsWith(QStringLiteral("不能读取")), qPrintable(read.reason));
  }

  void commandNamesAreNotPaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a name") << "main" << false;
    QTest::newRow("a Chinese name") << "开场" << false;
    QTest::newRow("a relative path") << "../other.db" << true;
    QTest::newRow("an absolute path") << "/etc/passwd" << true;
    // The name is sub\a: a backslash is refused too, even on platforms where it does not separate
    // folders.
    QTest::newRow("a folder") << "sub\\a" << true;
  }
  void commandNamesAreNotPaths() {
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // ItemNameRefusal returns the reason, and an empty string means the name is accepted.
    QCOMPARE(!ItemNameRefusal(name).isEmpty(), refused);
  }
};

QTEST_GUILESS_MAIN(TestShowFile)
#include "tst_show_file.moc"
