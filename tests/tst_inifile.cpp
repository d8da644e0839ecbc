// The INI store against real files: how lines are parsed, which line a write
// replaces or where it inserts one, what the file looks like afterwards, and
// what happens when the file cannot be read or written.
#include "app/Gbk.h"
#include "config/IniFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <limits>
#include <sys/resource.h>

namespace {
QByteArray G(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }


// Lets regular files of this process grow to `bytes` at most, as a full disk
// would; writes beyond fail with EFBIG instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit l = m_saved;
    l.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &l) == 0;
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
  bool ok() const { return m_ok; }

 private:
  rlimit m_saved{};
  bool m_ok = false;
};
}  // namespace

class TestIniFile : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The trap of the GBK cases below: the second byte of 癩 is "]".
    QCOMPARE(G("癩"), QByteArray("\xB0\x5D"));
    QCOMPARE(G("通道"), QByteArray("\xCD\xA8\xB5\xC0"));
  }

  void lookup_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");  // "<def>" for the default
    const QString s1 = QStringLiteral("通道1"), name = QStringLiteral("名称");
    QTest::newRow("spaced header with words after it")
        << G("  [ 通道1 ]  其他\r\n名称=舵机\r\n") << s1 << name << QStringLiteral("舵机");
    QTest::newRow("header without ] is the empty section")
        << G("[通道1\r\n名称=舵机\r\n") << s1 << name << QStringLiteral("<def>");
    QTest::newRow("the empty section is found by the empty name")
        << G("[通道1\r\n名称=舵机\r\n") << QString() << name << QStringLiteral("舵机");
    QTest::newRow("spaces around key and value")
        << G("[通道1]\r\n名称 = 左肩 \r\n") << s1 << name << QStringLiteral("左肩");
    QTest::newRow("tabs and indentation") << G("\t[通道1]\r\n\t 名称\t=\t左肩\t\r\n") << s1 << name
                                           << QStringLiteral("左肩");
    QTest::newRow("two = split at the first") << G("[a]\r\nk=b=c\r\n") << "a"
                                              << "k"
                                              << "b=c";
    QTest::newRow("section case matters") << G("[Sec]\r\nk=v\r\n") << "sec"
                                          << "k"
                                          << "<def>";
    QTest::newRow("key case matters") << G("[a]\r\nKey=v\r\n") << "a"
                                      << "key"
                                      << "<def>";
    QTest::newRow("asked key is not trimmed") << G("[a]\r\nk=v\r\n") << "a"
                                              << "k "
                                              << "<def>";
    QTest::newRow("asked section is not trimmed") << G("[a]\r\nk=v\r\n") << " a"
                                                  << "k"
                                                  << "<def>";
    QTest::newRow("lookup stops at the next header") << G("[a]\r\n[b]\r\nk=v\r\n") << "a"
                                                     << "k"
                                                     << "<def>";
    QTest::newRow("second header of the same name is never read")
        << G("[a]\r\nx=1\r\n[a]\r\nk=v\r\n") << "a"
        << "k"
        << "<def>";
    QTest::newRow("first of duplicate keys") << G("[a]\r\nk=1\r\nk=2\r\n") << "a"
                                             << "k"
                                             << "1";
    QTest::newRow("empty and bare lines are passed over") << G("[a]\r\n\r\nbare words\r\n  \r\nk=v\r\n") << "a"
                                                          << "k"
                                                          << "v";
    QTest::newRow("lines above the first header belong to no section") << G("k=v\r\n[a]\r\n") << "a"
                                                                       << "k"
                                                                       << "<def>";
    QTest::newRow("line feeds alone") << G("[a]\nk=v\n") << "a"
                                      << "k"
                                      << "v";
    QTest::newRow("last line without a break") << G("[a]\r\nk=v") << "a"
                                               << "k"
                                               << "v";
    QTest::newRow("empty value") << G("[a]\r\nk=\r\n") << "a"
                                 << "k"
                                 << "";
    QTest::newRow("trail byte ] inside a section name") << G("[通道癩]\r\nk=v\r\n") << QStringLiteral("通道癩")
                                                        << "k"
                                                        << "v";
    QTest::newRow("trail byte ] ends a spaced section name") << G("[ 癩 ] x\r\nk=v\r\n") << QStringLiteral("癩")
                                                             << "k"
                                                             << "v";
    QTest::newRow("trail byte ] in a key and a value") << G("[a]\r\n癩=癩\r\n") << "a" << QStringLiteral("癩")
                                                       << QStringLiteral("癩");
  }

  void lookup() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    WriteRaw(path, file);
    CIniFile ini;
    ini.SetFileName(path);
    QCOMPARE(ini.GetString(section, key, QStringLiteral("<def>")), expected);
    QVERIFY(ini.Opened());
    QCOMPARE(ReadRaw(path), file);  // reading never writes
  }

  void getInt_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << QByteArray("[a]\r\nk=120\r\n") << 120;
    QTest::newRow("digits then letters") << QByteArray("[a]\r\nk=120abc\r\n") << 120;
    QTest::newRow("empty value gives 0, not the default") << QByteArray("[a]\r\nk=\r\n") << 0;
    QTest::newRow("letters give 0, not the default") << QByteArray("[a]\r\nk=abc\r\n") << 0;
    QTest::newRow("signs") << QByteArray("[a]\r\nk= -42 x\r\n") << -42;
    QTest::newRow("plus sign") << QByteArray("[a]\r\nk=+7\r\n") << 7;
    QTest::newRow("sign without digits") << QByteArray("[a]\r\nk=-x\r\n") << 0;
    QTest::newRow("missing key gives the default") << QByteArray("[a]\r\nj=1\r\n") << -99;
    QTest::newRow("missing section gives the default") << QByteArray("[b]\r\nk=1\r\n") << -99;
    QTest::newRow("too large stops at the top") << QByteArray("[a]\r\nk=99999999999\r\n")
                                                << std::numeric_limits<int>::max();
    QTest::newRow("too small stops at the bottom") << QByteArray("[a]\r\nk=-99999999999\r\n")
                                                   << std::numeric_limits<int>::min();
  }

  void getInt() {
    QFETCH(QByteArray, file);
    QFETCH(int, expected);
    QTemporaryDir dir;
    WriteRaw(dir.filePath("t.ini"), file);
    CIniFile ini;
    ini.SetFileName(dir.filePath("t.ini"));
    QCOMPARE(ini.GetInt("a", "k", -99), expected);
  }

  void write_data() {
    QTest::addColumn<QByteArray>("before");  // "<missing>": no file
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("replace one line, keep every other line")
        << QByteArray("top=1\r\n  [a] x\r\n  k = old \r\n\r\nbare\r\n[b]\nk=1") << true << "a"
        << "k"
        << "new" << QByteArray("top=1\r\n  [a] x\r\nk=new\r\n\r\nbare\r\n[b]\r\nk=1\r\n");
    QTest::newRow("new key goes before the next header") << QByteArray("[a]\r\nx=1\r\n[b]\r\ny=2\r\n") << true
                                                         << "a"
                                                         << "k"
                                                         << "v"
                                                         << QByteArray("[a]\r\nx=1\r\nk=v\r\n[b]\r\ny=2\r\n");
    QTest::newRow("new key in the last section goes at the end") << QByteArray("[a]\r\nx=1\r\n\r\n") << true << "a"
                                                                 << "k"
                                                                 << "v"
                                                                 << QByteArray("[a]\r\nx=1\r\n\r\nk=v\r\n");
    QTest::newRow("header on the last line") << QByteArray("[a]\r\nx=1\r\n[b]") << true << "b"
                                             << "k"
                                             << "v" << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v\r\n");
    QTest::newRow("absent section is appended") << QByteArray("[a]\r\nx=1") << true << "c"
                                                << "k"
                                                << "v" << QByteArray("[a]\r\nx=1\r\n[c]\r\nk=v\r\n");
    QTest::newRow("only the first of duplicate keys") << QByteArray("[a]\r\nk=1\r\nk=2\r\n") << true << "a"
                                                      << "k"
                                                      << "v" << QByteArray("[a]\r\nk=v\r\nk=2\r\n");
    QTest::newRow("only the first of duplicate sections")
        << QByteArray("[a]\r\n[b]\r\n[a]\r\nk=1\r\n") << true << "a"
        << "k"
        << "v" << QByteArray("[a]\r\nk=v\r\n[b]\r\n[a]\r\nk=1\r\n");
    QTest::newRow("empty value") << QByteArray("[a]\r\nk=1\r\n") << true << "a"
                                 << "k"
                                 << "" << QByteArray("[a]\r\nk=\r\n");
    QTest::newRow("trail byte ] in the section name")
        << G("[通道癩]\r\n名称=1\r\n[x]\r\n") << true << QStringLiteral("通道癩") << QStringLiteral("名称")
        << QStringLiteral("癩") << G("[通道癩]\r\n名称=癩\r\n[x]\r\n");
    QTest::newRow("new store's first write replaces the whole file") << QByteArray("[a]\r\nx=1\r\n") << false
                                                                     << "c"
                                                                     << "k"
                                                                     << "v" << QByteArray("[c]\r\nk=v\r\n");
    QTest::newRow("no file yet") << QByteArray("<missing>") << true << "a"
                                 << "k"
                                 << "v" << QByteArray("[a]\r\nk=v\r\n");
  }

  void write() {
    QFETCH(QByteArray, before);
    QFETCH(bool, readFirst);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    if (before != "<missing>") WriteRaw(path, before);
    CIniFile ini;
    ini.SetFileName(path);
    if (readFirst) ini.GetString("unused", "unused", "");
    ini.WriteString(section, key, value);
    QCOMPARE(ReadRaw(path), after);
    QVERIFY(ini.Opened());
    QVERIFY(ini.LastWriteError().isEmpty());
    // The temporary file of the safe write is gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
    // And the value reads back.
    QCOMPARE(ini.GetString(section, key, "<def>"), value);
  }

  void writeInt_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("zero") << 0 << QByteArray("k=0");
    QTest::newRow("negative") << -17 << QByteArray("k=-17");
    QTest::newRow("largest") << std::numeric_limits<int>::max() << QByteArray("k=2147483647");
    QTest::newRow("smallest") << std::numeric_limits<int>::min() << QByteArray("k=-2147483648");
  }

  void writeInt() {
    QFETCH(int, value);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    CIniFile ini;
    ini.SetFileName(dir.filePath("t.ini"));
    ini.WriteInt("a", "k", value);
    QCOMPARE(ReadRaw(dir.filePath("t.ini")), "[a]\r\n" + line + "\r\n");
    QCOMPARE(ini.GetInt("a", "k", 1), value);
  }

  // An absent file gives the defaults and leaves the lines held; the next
  // write brings the file back from them.
  void missingFileKeepsLines() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path, "[a]\r\nk=7\r\nother=1\r\n");
    CIniFile ini;
    ini.SetFileName(path);
    QCOMPARE(ini.GetInt("a", "k", 0), 7);
    QVERIFY(QFile::remove(path));
    QCOMPARE(ini.GetString("a", "k", "def"), QString("def"));
    QCOMPARE(ini.GetInt("a", "k", -3), -3);
    QVERIFY(!ini.Opened());
    QCOMPARE(ini.Lines(), (QList<QByteArray>{"[a]", "k=7", "other=1"}));
    ini.WriteInt("a", "k", 8);
    QCOMPARE(ReadRaw(path), QByteArray("[a]\r\nk=8\r\nother=1\r\n"));
  }

  // A file that cannot be created: nothing appears on disk, the edit stays in
  // the lines held and the reason is kept.
  void uncreatableFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/config.ini");
    CIniFile ini;
    ini.SetFileName(path);
    ini.WriteString("a", "k", "v");
    QVERIFY(!ini.Opened());
    QVERIFY(!ini.LastWriteError().isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    QCOMPARE(ini.Lines(), (QList<QByteArray>{"[a]", "k=v"}));
  }

  // A write that runs out of room: the old file stays whole, no temporary
  // file is left, the edit is kept in memory only until the next read, and a
  // later write that succeeds carries it along.
  void fullDiskLeavesFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QByteArray old = "[a]\r\nk=1\r\n";
    WriteRaw(path, old);
    CIniFile ini;
    ini.SetFileName(path);
    QCOMPARE(ini.GetInt("a", "k", 0), 1);
    {
      FileSizeLimit limit(16);
      QVERIFY(limit.ok());
      ini.WriteString("a", "long", "a value long enough to pass the limit");
    }
    QVERIFY(!ini.LastWriteError().isEmpty());
    QCOMPARE(ReadRaw(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
    QCOMPARE(ini.Lines().size(), 3);  // the edit is held
    ini.WriteInt("a", "k", 2);
    QVERIFY(ini.LastWriteError().isEmpty());
    QCOMPARE(ReadRaw(path), QByteArray("[a]\r\nk=2\r\nlong=a value long enough to pass the limit\r\n"));

    // Failing again, then reading: the value on disk, not the one written.
    {
      FileSizeLimit limit(16);
      ini.WriteInt("a", "k", 3);
    }
    QVERIFY(!ini.LastWriteError().isEmpty());
    QCOMPARE(ini.GetInt("a", "k", 0), 2);
  }

  // Rewriting keeps the file's permissions.
  void rewriteKeepsPermissions() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path, "[a]\r\nk=1\r\n");
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, perms));
    CIniFile ini;
    ini.SetFileName(path);
    ini.GetInt("a", "k", 0);
    ini.WriteInt("a", "k", 2);
    QCOMPARE(ReadRaw(path), QByteArray("[a]\r\nk=2\r\n"));
    const auto modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                          QFile::ExeOther;
    QCOMPARE(QFile::permissions(path) & modeBits, perms);
  }

  // Two stores on one file see each other's writes at their next read.
  void twoStoresShareTheDisk() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path, "[a]\r\nk=1\r\n");
    CIniFile first, second;
    first.SetFileName(path);
    second.SetFileName(path);
    QCOMPARE(second.GetInt("a", "k", 0), 1);
    QCOMPARE(first.GetInt("a", "k", 0), 1);
    first.WriteInt("a", "k", 5);
    QCOMPARE(second.GetInt("a", "k", 0), 5);
  }

  // The construction defaults.
  void construction() {
    CIniFile ini;
    QCOMPARE(ini.FileName(), QString("ini.ini"));
    QVERIFY(ini.Lines().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
