// config.ini as the port choice, the timeline and the language choice write
// it: only through the store's checks (a pipe there is never opened), a
// missing file made whole (the default channels first, then the section),
// every line's end kept as the file has it. And the program's own leftovers
// of writes killed midway, removed when the file is next opened.
#include "app/Gbk.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "lang/Language.h"
#include "link/BoardConnection.h"
#include "sequence/WriteLeftovers.h"
#include "support/Files.h"
#include "support/UnusualFiles.h"
#include "support/Window.h"
#include "timeline/TimelineSettings.h"

#include <QDir>
#include <QFile>
#include <QSlider>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

namespace {
QByteArray G(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// The writes under test, by name; each gives why it failed, empty on success.
QString WriteBy(const QString& who, const QString& path) {
  if (who == "port") return SavePortChoice(path, QStringLiteral("/dev/ttyUSB0"));
  if (who == "timeline size") return WriteTimelineSize(path, QSize(900, 330));
  if (who == "latency") return WriteMediaLatency(path, 40);
  if (who == "language") return StoreLanguage(path, UiLanguage::English);
  return QStringLiteral("no such writer");
}

// The section each writer adds, in GBK with CR LF.
QByteArray SectionBy(const QString& who) {
  if (who == "port") return G("[串口]\r\n端口=/dev/ttyUSB0\r\n");
  if (who == "timeline size") return G("[时间线]\r\n宽度=900\r\n高度=330\r\n");
  if (who == "latency") return G("[音乐延迟]\r\n毫秒=40\r\n");
  return G("[界面]\r\n语言=en\r\n");
}

void AddWriters() {
  QTest::addColumn<QString>("who");
  for (const char* who : {"port", "timeline size", "latency", "language"}) QTest::newRow(who) << QString(who);
}

// Sets a file's modification time `seconds` back.
bool Age(const QString& path, int seconds) {
  struct timeval times[2];
  gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}
}  // namespace

class TestConfigWrites : public QObject {
  Q_OBJECT
 private slots:
  // A pipe at config.ini: every writer refuses at once, without opening it
  // (an open would wait for a writer to come), and leaves it a pipe.
  void pipeIsNeverOpened_data() { AddWriters(); }
  void pipeIsNeverOpened() {
    QFETCH(QString, who);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    CPipeWatch watch(path, 10);
    QVERIFY(!WriteBy(who, path).isEmpty());
    QVERIFY2(!watch.End(), "the writer waited on the pipe");
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
  }

  // No config.ini: the write makes the default file, then adds its section;
  // the next start finds every channel.
  void missingFileBecomesTheDefaultOne_data() { AddWriters(); }
  void missingFileBecomesTheDefaultOne() {
    QFETCH(QString, who);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QString defaults = dir.filePath("defaults.ini");
    QVERIFY(WriteDefaultConfig(defaults));
    QCOMPARE(WriteBy(who, path), QString());
    QCOMPARE(ReadRaw(path), ReadRaw(defaults) + SectionBy(who));
    QVERIFY(QFile::remove(defaults));

    CTestWindow w;
    QVERIFY(QFile::copy(path, w.Path("config.ini")));
    QVERIFY(w.Start());
    QCOMPARE(w.ui.Texts(), QStringList());
    QCOMPARE(w.dlg->m_sliderCh[15]->maximum(), 250);
  }

  // Untouched lines keep their bytes; new lines take the file's own line end.
  void lineEndsStayAsTheFileHasThem_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QByteArray port = G("端口=/dev/ttyUSB0");
    QTest::newRow("LF, a section added") << G("[通道1]\n名称=a\n\n; note\n") << G("[通道1]\n名称=a\n\n; note\n[串口]\n") + port + "\n";
    QTest::newRow("LF, no break at the end") << G("[通道1]\n名称=a") << G("[通道1]\n名称=a\n[串口]\n") + port;
    QTest::newRow("LF, a key replaced") << G("[串口]\n端口=COM2\n[通道1]\n名称=a") << G("[串口]\n") + port + G("\n[通道1]\n名称=a");
    QTest::newRow("LF, a key added to the last section")
        << G("[通道1]\n名称=a\n[串口]\nx=1") << G("[通道1]\n名称=a\n[串口]\nx=1\n") + port;
    QTest::newRow("CR LF kept") << G("[通道1]\r\n名称=a\r\n") << G("[通道1]\r\n名称=a\r\n[串口]\r\n") + port + "\r\n";
    QTest::newRow("mixed: the first line end") << G("[通道1]\n名称=a\r\n中位=1\r\n")
                                               << G("[通道1]\n名称=a\r\n中位=1\r\n[串口]\n") + port + "\n";
    QTest::newRow("a lone CR stays in its line") << G("[通道1]\n名称=a\rb\n") << G("[通道1]\n名称=a\rb\n[串口]\n") + port + "\n";
  }
  void lineEndsStayAsTheFileHasThem() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path, before);
    QCOMPARE(SavePortChoice(path, QStringLiteral("/dev/ttyUSB0")), QString());
    QCOMPARE(ReadRaw(path), after);
  }

  // What a killed write leaves (the program's own names, idle for a while)
  // goes when the file is next opened: config.ini at start, the sequence
  // file when it opens. Anything else stays: a leftover still open, a fresh
  // one, names that only look alike, the operator's own files.
  void leftoversOfKilledWritesAreRemoved() {
    CTestWindow w;
    QVERIFY(WriteDefaultConfig(w.Path("config.ini")));
    CreateSequenceDatabase(w.Path("data.mdb"));  // a sequence file for the window to open
    CloseSequenceDatabase();
    const QStringList gone{".config.ini.tmp-1a2b3c", ".config.ini.building.tmp-5", ".data.mdb.tmp-ff01", ".data.mdb.tmp-ff01-journal",
                           ".data.mdb.jet.tmp-9", ".data.mdb.jet.2.tmp-abc"};
    const QStringList kept{".config.ini.tmp-fresh0",  // not hex
                           "config.ini.backup",      ".config.ini.tmp-12.bak", ".other.mdb.tmp-12",
                           ".data.mdb.tmp-77",         // still open
                           ".data.mdb.tmp-88"};        // written just now
    for (const QString& name : gone + kept) {
      WriteRaw(w.Path(name), "x");
      if (name != ".data.mdb.tmp-88") QVERIFY(Age(w.Path(name), 3600));
    }
    QFile held(w.Path(".data.mdb.tmp-77"));
    QVERIFY(held.open(QIODevice::ReadOnly));
    QVERIFY(w.Start());
    QCOMPARE(w.ui.Texts(), QStringList());
    for (const QString& name : gone) QVERIFY2(!QFileInfo::exists(w.Path(name)), qPrintable(name));
    for (const QString& name : kept) QVERIFY2(QFileInfo::exists(w.Path(name)), qPrintable(name));
  }

  // The store's own writes go through such a name and leave nothing beside
  // the file.
  void storeWritesLeaveOnlyTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QCOMPARE(WriteBy("latency", path), QString());
    QCOMPARE(WriteBy("port", path), QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"config.ini"});
    QVERIFY(IsWriteLeftoverName(".config.ini.tmp-0", "config.ini"));
    QVERIFY(!IsWriteLeftoverName(".config.ini.tmp-", "config.ini"));
  }
};

QTEST_MAIN(TestConfigWrites)
#include "tst_configwrites.moc"
