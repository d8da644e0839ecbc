// The INI store against real files: how lines are parsed, which line a write
// replaces or where it inserts one, what the file looks like afterwards, and
// what happens when the file cannot be read or written.
#include "app/Gbk.h"
#include "config/IniFile.h"
#include "res/Strings.h"
#include "res/StringsConfig.h"
#include "support/Files.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <limits>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Runs a store and its snapshots over files built in temporary folders, comparing values, held
// lines and the exact bytes on disk. A typical slot writes the starting bytes raw, gives the path
// to the store with SetFileName, then reads or writes through it. The store keeps the lines of its
// last successful read, and single writes are built on those lines, so whether a read came before
// a write changes the outcome; several keys written at once start from the file instead. Failures
// are provoked for real, with a size limit, special files or another user.
QByteArray G(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }


// Lets regular files of this process grow to `bytes` at most, as a full disk
// would; writes beyond fail with EFBIG instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The default action of SIGXFSZ ends the process, so the signal has to be ignored before the
    // limit drops. It stays ignored afterwards, as the destructor puts back the limit alone.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit l = m_saved;
    // The soft limit alone is lowered. A process without privileges may raise it again up to the
    // hard limit, and the destructor depends on that.
    l.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &l) == 0;
  }
  // The limit counts for every regular file the process writes, a redirected test log included, so
  // users of this class close its scope right after the write under test.
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
  bool ok() const { return m_ok; }

 private:
  rlimit m_saved{};
  bool m_ok = false;
};
}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data". Slots that
// touch the disk make their own QTemporaryDir, which is removed with its contents at the end of
// the run, so no slot relies on files left by another.
class TestIniFile : public QObject {
  Q_OBJECT

 private slots:
  // Checks the conversion that the GBK expectations rest on. When initTestCase fails, Qt Test runs
  // none of the other slots, so a broken conversion shows up here once and not as many puzzling
  // parse failures.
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
    // The name is what stands between the brackets with its outer blanks removed, and words after
    // the closing bracket are ignored: "[ 通道1 ]  其他" is section 通道1.
    QTest::newRow("spaced header with words after it")
        << G("  [ 通道1 ]  其他\r\n名称=舵机\r\n") << s1 << name << QStringLiteral("舵机");
    // A line that opens with a bracket and never closes it still starts a section, but one with an
    // empty name. Asking for 通道1 therefore gives the default, while the next row finds the same
    // key under the empty name.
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
    // Trimming applies to the file's side alone. The name passed in is compared as it stands, so
    // "k " never matches the line k=v; the next row holds sections to the same rule.
    QTest::newRow("asked key is not trimmed") << G("[a]\r\nk=v\r\n") << "a"
                                              << "k "
                                              << "<def>";
    QTest::newRow("asked section is not trimmed") << G("[a]\r\nk=v\r\n") << " a"
                                                  << "k"
                                                  << "<def>";
    QTest::newRow("lookup stops at the next header") << G("[a]\r\n[b]\r\nk=v\r\n") << "a"
                                                     << "k"
                                                     << "<def>";
    // The search settles on the first header that matches and ends at the next header, even one of
    // the same name. Writes follow the same choice, otherwise a written key could not be read
    // back.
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
    // A key that is present with nothing after the = counts as found, so the result is the empty
    // string and not the default.
    QTest::newRow("empty value") << G("[a]\r\nk=\r\n") << "a"
                                 << "k"
                                 << "";
    // In bytes the header ends B0 5D 5D. The first 5D is the second half of 癩 and the second one
    // is the bracket, so a plain byte search for "]" would cut the name in the middle of a
    // character.
    QTest::newRow("trail byte ] inside a section name") << G("[通道癩]\r\nk=v\r\n") << QStringLiteral("通道癩")
                                                        << "k"
                                                        << "v";
    // Here the bytes after the opening bracket are 20 B0 5D 20 5D. Stopping at the first 5D would
    // leave a lone B0 as the name; stepping over whole characters reaches the real bracket, and
    // trimming then leaves 癩.
    QTest::newRow("trail byte ] ends a spaced section name") << G("[ 癩 ] x\r\nk=v\r\n") << QStringLiteral("癩")
                                                             << "k"
                                                             << "v";
    QTest::newRow("trail byte ] in a key and a value") << G("[a]\r\n癩=癩\r\n") << "a" << QStringLiteral("癩")
                                                       << QStringLiteral("癩");
  }

  // Puts each row through both ways of looking up, the store's own and a snapshot's, so the two
  // cannot drift apart in their parsing rules.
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
    // A snapshot finds the same.
    const CIniSnapshot snap = ini.Read();
    QVERIFY(snap.Readable());
    QCOMPARE(snap.GetString(section, key, QStringLiteral("<def>")), expected);
    // Compares raw bytes, so even a change of line ends or of blanks around a key would be
    // noticed.
    QCOMPARE(ReadRaw(path), file);  // reading never writes
  }

  void getInt_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << QByteArray("[a]\r\nk=120\r\n") << 120;
    QTest::newRow("digits then letters") << QByteArray("[a]\r\nk=120abc\r\n") << 120;
    // The default stands for a missing key or section, not for a bad number. Once the key is
    // found, a value without leading digits counts as 0; the default of -99 used by the test keeps
    // the two outcomes apart.
    QTest::newRow("empty value gives 0, not the default") << QByteArray("[a]\r\nk=\r\n") << 0;
    QTest::newRow("letters give 0, not the default") << QByteArray("[a]\r\nk=abc\r\n") << 0;
    // Blanks before the sign are skipped, the sign and digits are taken, and reading stops at the
    // first other character: " -42 x" gives -42.
    QTest::newRow("signs") << QByteArray("[a]\r\nk= -42 x\r\n") << -42;
    QTest::newRow("plus sign") << QByteArray("[a]\r\nk=+7\r\n") << 7;
    QTest::newRow("sign without digits") << QByteArray("[a]\r\nk=-x\r\n") << 0;
    QTest::newRow("missing key gives the default") << QByteArray("[a]\r\nj=1\r\n") << -99;
    QTest::newRow("missing section gives the default") << QByteArray("[b]\r\nk=1\r\n") << -99;
    // Values outside the range of int are held at its ends and do not wrap: 99999999999 becomes
    // 2147483647, and the next row gives -2147483648.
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
    // The replaced line is rebuilt as key=value, losing its indentation and the blanks around =,
    // but it keeps its own line break. The other lines come through untouched, including the one
    // ended by a line feed alone and the last one with no break at all.
    QTest::newRow("replace one line, keep every other line")
        << QByteArray("top=1\r\n  [a] x\r\n  k = old \r\n\r\nbare\r\n[b]\nk=1") << true << "a"
        << "k"
        << "new" << QByteArray("top=1\r\n  [a] x\r\nk=new\r\n\r\nbare\r\n[b]\nk=1");  // line ends as they were
    QTest::newRow("new key goes before the next header") << QByteArray("[a]\r\nx=1\r\n[b]\r\ny=2\r\n") << true
                                                         << "a"
                                                         << "k"
                                                         << "v"
                                                         << QByteArray("[a]\r\nx=1\r\nk=v\r\n[b]\r\ny=2\r\n");
    // The new line goes after the section's trailing blank line, not directly below x=1.
    QTest::newRow("new key in the last section goes at the end") << QByteArray("[a]\r\nx=1\r\n\r\n") << true << "a"
                                                                 << "k"
                                                                 << "v"
                                                                 << QByteArray("[a]\r\nx=1\r\n\r\nk=v\r\n");
    // The header has to gain a CR LF, or the new key would run into it. The missing break moves on
    // to the new last line, so a file that ended without one still does.
    QTest::newRow("header on the last line") << QByteArray("[a]\r\nx=1\r\n[b]") << true << "b"
                                             << "k"
                                             << "v" << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v");  // still no break at the end
    QTest::newRow("absent section is appended") << QByteArray("[a]\r\nx=1") << true << "c"
                                                << "k"
                                                << "v" << QByteArray("[a]\r\nx=1\r\n[c]\r\nk=v");
    QTest::newRow("only the first of duplicate keys") << QByteArray("[a]\r\nk=1\r\nk=2\r\n") << true << "a"
                                                      << "k"
                                                      << "v" << QByteArray("[a]\r\nk=v\r\nk=2\r\n");
    // The key exists under the second [a], but the write adds it to the first, where lookups
    // search. Changing the later one would make the read-back at the end of write() give the
    // default.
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
    // With nothing read, the store holds no lines, so a single write puts out just its own section
    // and x=1 is lost. Code that wants to keep an existing file must read it before calling
    // WriteString.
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
    // Called for its side effect of loading the file's lines into the store; the answer does not
    // matter. Rows with readFirst false leave it out to show what a first write does without it.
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
    // The smallest int has no positive counterpart, so code that printed the sign and then the
    // negated value would overflow on this row.
    QTest::newRow("smallest") << std::numeric_limits<int>::min() << QByteArray("k=-2147483648");
  }

  void writeInt() {
    QFETCH(int, value);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    CIniFile ini;
    ini.SetFileName(dir.filePath("t.ini"));
    // No file and no earlier read: this one call has to produce the header, the line and both line
    // breaks.
    ini.WriteInt("a", "k", value);
    QCOMPARE(ReadRaw(dir.filePath("t.ini")), "[a]\r\n" + line + "\r\n");
    // The default of 1 equals none of the values written, so a lookup that failed to find the key
    // could not pass by chance.
    QCOMPARE(ini.GetInt("a", "k", 1), value);
  }

  // A value never puts a line break into the file: it is cut at its first
  // carriage return or line feed, so the file keeps its count of lines.
  void lineBreakInValue_data() {
    // Uncut, the first case would put a second [通道2] header into the file and the next one would
    // add a key b, so a value could change which lines later lookups find.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QByteArray>("line");
    const struct {
      const char* name;
      QString value;
      QByteArray line;
    } cases[] = {
        {"CR LF in the middle", QStringLiteral("左\r\n[通道2]"), "名称=左"},
        {"LF in the middle", QStringLiteral("a\nb=c"), "名称=a"},
        {"lone CR", QStringLiteral("a\rb"), "名称=a"},
        {"line break first", QStringLiteral("\nx"), "名称="},
        {"line break last", QStringLiteral("ab\r\n"), "名称=ab"},
        {"two breaks", QStringLiteral("a\n\nb\r"), "名称=a"},
    };
    // Each case becomes two rows, one through WriteString and one through WriteStrings, since both
    // have to cut the value in the same way. With six cases that makes twelve rows.
    for (const auto& c : cases) {
      const QByteArray line = G(c.line.constData());
      QTest::newRow(QByteArray(c.name) + ", one key") << c.value << false << line;
      QTest::newRow(QByteArray(c.name) + ", several keys") << c.value << true << line;
    }
  }

  void lineBreakInValue() {
    QFETCH(QString, value);
    QFETCH(bool, batch);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QByteArray before = G("[通道1]\r\n名称=x\r\n中位=1\r\n[通道2]\r\n名称=y\r\n");
    WriteRaw(path, before);
    CIniFile ini;
    ini.SetFileName(path);
    // WriteString builds on the lines held, so without this read the single-key rows would replace
    // the whole file. WriteStrings reads the file itself.
    ini.Read();
    if (batch)
      QVERIFY(ini.WriteStrings({{QStringLiteral("通道1"), QStringLiteral("名称"), value},
                                {QStringLiteral("通道1"), QStringLiteral("中位"), QStringLiteral("2")}}));
    else
      ini.WriteString(QStringLiteral("通道1"), QStringLiteral("名称"), value);
    const QByteArray after = ReadRaw(path);
    // The batch also sets 中位 from 1 to 2, which shows that the edit following a cut value still
    // lands on its own line.
    QByteArray expected = G("[通道1]\r\n") + line + G(batch ? "\r\n中位=2\r\n[通道2]\r\n名称=y\r\n"
                                                            : "\r\n中位=1\r\n[通道2]\r\n名称=y\r\n");
    QCOMPARE(after, expected);
    // Five lines, each ended by CR LF, and no CR or LF anywhere else.
    QCOMPARE(after.count("\r\n"), 5);
    QCOMPARE(after.count('\n'), 5);
    QCOMPARE(after.count('\r'), 5);
    QCOMPARE(ini.GetString(QStringLiteral("通道2"), QStringLiteral("名称"), "<def>"), QString("y"));
  }

  // Several keys in one replacement give the same bytes as single writes in
  // the same order, whatever the file holds.
  void writeStringsAsSingleWrites_data() {
    QTest::addColumn<QByteArray>("before");  // "<missing>": no file
    QTest::newRow("keys present") << G("[通道7]\r\n名称=a\r\n最大极限=1\r\n最小极限=2\r\n中位=3\r\n[x]\r\n");
    // Mixes both kinds of edit: 中位 is found in spite of its blanks and replaced in place, while
    // the other three keys are inserted ahead of [x]. The last line has no break and must stay so.
    QTest::newRow("some keys missing, spaced lines") << G("  [ 通道7 ] x\r\n 中位 = 9 \r\nother\r\n[x]\r\ny=1");
    QTest::newRow("section missing") << G("[通道1]\r\n名称=a\r\n");
    QTest::newRow("header on the last line") << G("[x]\r\n[通道7]");
    // The second section already has 中位, but the edit belongs to the first section and becomes a
    // new line there.
    QTest::newRow("duplicate sections and keys") << G("[通道7]\r\n名称=1\r\n名称=2\r\n[通道7]\r\n中位=5\r\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("no file") << QByteArray("<missing>");
  }

  void writeStringsAsSingleWrites() {
    QFETCH(QByteArray, before);
    // The trailing blank in the first value is deliberate input: both ways of writing must treat
    // it alike, down to the byte.
    const QList<IniEdit> edits{{QStringLiteral("通道7"), QStringLiteral("名称"), QStringLiteral("右膝 ")},
                               {QStringLiteral("通道7"), QStringLiteral("最大极限"), QStringLiteral("200")},
                               {QStringLiteral("通道7"), QStringLiteral("最小极限"), QStringLiteral("-20")},
                               {QStringLiteral("通道7"), QStringLiteral("中位"), QStringLiteral("90")}};
    QTemporaryDir dir;
    const QString single = dir.filePath("single.ini"), batch = dir.filePath("batch.ini");
    if (before != "<missing>") {
      WriteRaw(single, before);
      WriteRaw(batch, before);
    }
    CIniFile one;
    one.SetFileName(single);
    one.Read();
    // The single writes serve as the reference, so the rules checked for WriteString in write()
    // carry over to WriteStrings without a second table of expected bytes.
    for (const IniEdit& e : edits) one.WriteString(e.section, e.key, e.value);
    CIniFile all;
    all.SetFileName(batch);
    QVERIFY(all.WriteStrings(edits));  // reads the file itself first
    QVERIFY(all.LastWriteError().isEmpty());
    QCOMPARE(ReadRaw(batch), ReadRaw(single));
    QCOMPARE(all.Lines(), one.Lines());
  }

  // Several keys go onto the file as it is now, not onto the lines of an
  // older read: a change made in between is kept.
  void writeStringsStartsFromTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path, "[a]\r\nk=1\r\n");
    CIniFile ini;
    ini.SetFileName(path);
    QCOMPARE(ini.GetInt("a", "k", 0), 1);
    // Plays another program that adds a section after the store's read. The store still holds just
    // [a] and k=1, so a replacement built from those lines would lose [b].
    WriteRaw(path, "[a]\r\nk=1\r\n[b]\r\nport=x\r\n");
    QVERIFY(ini.WriteStrings({{"a", "k", "2"}, {"a", "j", "3"}}));
    QCOMPARE(ReadRaw(path), QByteArray("[a]\r\nk=2\r\nj=3\r\n[b]\r\nport=x\r\n"));
  }

  // Only a regular file of at most 1 MiB is read; anything else reads as a
  // file that cannot be read: defaults, the lines held kept, the reason
  // given, and no write from the lines held.
  void unreadableFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // the start of the reason given
    // Builds the start of the expected reason from its message template. With an argument, the
    // place is filled in; without one, the text is cut at its first "%", because the test does not
    // fix what comes there. A template with no "%" would be kept whole, since left() with -1
    // returns the full string.
    const auto head = [](const char* text, const QString& arg = QString()) {
      const QString t = Str::T(text);
      return arg.isNull() ? t.left(t.indexOf(u'%')) : t.arg(arg);
    };
    QTest::newRow("folder") << "folder" << head(Str::kIniNotRegular, Str::T(Str::kIniKindDirectory));
    QTest::newRow("pipe") << "pipe" << head(Str::kIniNotRegular, Str::T(Str::kIniKindPipe));
    QTest::newRow("link to /dev/zero") << "zero" << head(Str::kIniNotRegular, Str::T(Str::kIniKindDevice));
    QTest::newRow("1 MiB and one byte") << "large" << head(Str::kIniTooLarge);
    QTest::newRow("mode 0200, read as another user") << "write-only" << head(Str::kIniCannotOpen);
  }

  void unreadableFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QByteArray first = "[a]\r\nk=1\r\n";
    WriteRaw(path, first);
    CIniFile ini;
    ini.SetFileName(path);
    QCOMPARE(ini.GetInt("a", "k", 0), 1);  // the lines held: the first file's
    // The name has to be free first: mkdir, mkfifo and the link would each fail on an existing
    // path.
    QVERIFY(QFile::remove(path));
    const QByteArray large = "[a]\r\nk=2\r\n" + QByteArray(kMaxIniFileBytes - 9, ' ') + "\n";
    if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir("config.ini"));
    if (kind == "pipe") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "zero") QVERIFY(QFile::link("/dev/zero", path));
    if (kind == "large") WriteRaw(path, large);
    if (kind == "write-only") {
      WriteRaw(path, "[a]\r\nk=2\r\n");
      QVERIFY(MakeWriteOnly(path));
    }
    // Held in an optional so that one kind alone changes user and reset() can end it early. Root
    // may read a file whatever its mode says, so mode 0200 stops the read just for someone else.
    std::optional<CAsOtherUser> as;
    if (kind == "write-only") QVERIFY(as.emplace().ok());
    CPipeWatch watch(path);  // a reader waiting on the pipe would be set free, and fail here

    // The three possible answers differ: -1 is the default, 1 would come from the lines held, and
    // 2 from the large or write-only file having been read after all.
    QCOMPARE(ini.GetInt("a", "k", -1), -1);
    QVERIFY(!ini.Opened());
    const CIniSnapshot snap = ini.Read();
    QCOMPARE(snap.Status(), IniReadStatus::Unreadable);
    QVERIFY2(snap.Error().startsWith(reason), qPrintable(snap.Error()));
    QCOMPARE(snap.GetString("a", "k", "<def>"), QString("<def>"));
    QCOMPARE(ini.Lines(), (QList<QByteArray>{"[a]", "k=1"}));

    // Neither kind of write replaces what could not be read with the lines held.
    QVERIFY(!ini.WriteStrings({{"a", "k", "3"}}));
    QVERIFY2(ini.LastWriteError().contains(reason), qPrintable(ini.LastWriteError()));
    QCOMPARE(ini.Lines(), (QList<QByteArray>{"[a]", "k=1"}));
    // WriteString reports its failure through LastWriteError alone. Unlike after the batch, the
    // lines held are not compared here.
    ini.WriteString("a", "k", "4");
    QVERIFY2(ini.LastWriteError().contains(reason), qPrintable(ini.LastWriteError()));
    QVERIFY(!watch.End());
    // Must come before the checks below, which read the write-only file back with the rights of
    // the original user.
    as.reset();

    // Each kind must still be what it was. A write that put a new file in its place would turn the
    // folder, pipe or link into a regular file, even if the store had reported an error.
    const QFileInfo info(path);
    if (kind == "folder") QVERIFY(info.isDir());
    struct stat st {};
    if (kind == "pipe") QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    if (kind == "zero") QCOMPARE(info.symLinkTarget(), QString("/dev/zero"));
    if (kind == "large") QCOMPARE(ReadRaw(path), large);
    if (kind == "write-only") {
      QCOMPARE(ReadRaw(path), QByteArray("[a]\r\nk=2\r\n"));  // read back as root
      QCOMPARE(int(info.permissions() & (QFile::ReadOwner | QFile::WriteOwner)), int(QFile::WriteOwner));
    }
    // QDir::System is needed for the pipe and device cases, as Qt leaves such entries out of a
    // listing without it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
             QStringList{"config.ini"});
  }

  // A file of exactly 1 MiB is read whole; a key on its last line is found.
  void largestFileIsRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QByteArray head = "[a]\r\n", tail = "k=7\r\n";
    // Head and tail take 5 bytes each, so 1048576 - 10 = 1048566 blanks fill the rest. They hold
    // no line break and thus become the indentation of k=7, which trimming removes.
    WriteRaw(path, head + QByteArray(kMaxIniFileBytes - head.size() - tail.size(), ' ') + tail);
    QCOMPARE(QFileInfo(path).size(), kMaxIniFileBytes);
    CIniFile ini;
    ini.SetFileName(path);
    QCOMPARE(ini.GetInt("a", "k", 0), 7);
  }

  // A snapshot is the file at the moment it was taken.
  void snapshotKeepsItsMoment() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path, "[a]\r\nk=1\r\n");
    CIniFile ini;
    ini.SetFileName(path);
    const CIniSnapshot snap = ini.Read();
    WriteRaw(path, "[a]\r\nk=2\r\n");
    QCOMPARE(snap.GetInt("a", "k", 0), 1);
    // The store reads the file again for this call and sees 2, while the snapshot goes on
    // answering from its own lines.
    QCOMPARE(ini.GetInt("a", "k", 0), 2);
    QVERIFY(snap.HasSection("a"));
    QVERIFY(!snap.HasSection("b"));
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
    // The write goes ahead although the last reads found no file, and other=1 returns with it. An
    // absent file is thus treated differently from an unreadable one, where a write is refused.
    ini.WriteInt("a", "k", 8);
    QCOMPARE(ReadRaw(path), QByteArray("[a]\r\nk=8\r\nother=1\r\n"));
  }

  // A file that cannot be created: nothing appears on disk, the edit stays in
  // the lines held and the reason is kept.
  void uncreatableFile() {
    QTemporaryDir dir;
    // The parent folder does not exist, and the store must not create it.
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
    // These 10 bytes fit under the limit of 16. The added line brings the content to 54 bytes, so
    // the write is sure to run out of room.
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
    // No read may come between the failed write and this one, since it would replace the lines
    // held with those on disk and drop the edit. As it is, this write puts out both changes.
    ini.WriteInt("a", "k", 2);
    QVERIFY(ini.LastWriteError().isEmpty());
    QCOMPARE(ReadRaw(path), QByteArray("[a]\r\nk=2\r\nlong=a value long enough to pass the limit\r\n"));

    // Failing again, then reading: the value on disk, not the one written.
    {
      FileSizeLimit limit(16);
      ini.WriteInt("a", "k", 3);
    }
    QVERIFY(!ini.LastWriteError().isEmpty());
    // This read discards the failed k=3 and returns what the last successful write left on disk.
    QCOMPARE(ini.GetInt("a", "k", 0), 2);
  }

  // Rewriting keeps the file's permissions.
  void rewriteKeepsPermissions() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path, "[a]\r\nk=1\r\n");
    // Mode 0640 differs from 0600 and 0644, which new files often get, so a replacement that kept
    // its own mode would be noticed.
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, perms));
    CIniFile ini;
    ini.SetFileName(path);
    // Loads the lines, so that the write below is an ordinary rewrite and not a first write from
    // an empty store.
    ini.GetInt("a", "k", 0);
    ini.WriteInt("a", "k", 2);
    QCOMPARE(ReadRaw(path), QByteArray("[a]\r\nk=2\r\n"));
    // QFile::permissions also reports what the current user may do, as separate flags. The mask
    // leaves the nine mode bits, the ones that were set above.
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
    // Both stores read first, so the second one holds k=1 when the first writes. Its next lookup
    // gives 5 because it goes back to the file.
    QCOMPARE(second.GetInt("a", "k", 0), 1);
    QCOMPARE(first.GetInt("a", "k", 0), 1);
    first.WriteInt("a", "k", 5);
    QCOMPARE(second.GetInt("a", "k", 0), 5);
  }

  // The construction defaults.
  void construction() {
    CIniFile ini;
    // The default name is relative and would depend on the current folder, so the other tests call
    // SetFileName before they use a store.
    QCOMPARE(ini.FileName(), QString("ini.ini"));
    QVERIFY(ini.Lines().isEmpty());
  }
};

// The guiless main creates a QCoreApplication, so these tests run without a display. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
