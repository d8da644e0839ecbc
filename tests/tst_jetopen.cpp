// Legacy Jet sequence files where the operator meets them: a data.mdb from an
// old installation at start-up, a file chosen with 载入, and
// "pelmora --import OLD NEW" for many files. Each converts, keeps the
// original and says so once; each failure says why and changes nothing.
#include "app/PelmoraDlg.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "legacy/JetReadProcess.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/JetWriter.h"
#include "support/ReadOnlyFolder.h"
#include "support/SequenceRows.h"
#include "support/Window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

QStringList StepTimes(const std::vector<MotionRecord>& rows) {
  QStringList t;
  for (const MotionRecord& r : rows) t << QString::number(r.stepTime);
  return t;
}

// Every file under `dir` (subfolders and hidden files too) with a digest.
QStringList FolderState(const QString& dir) {
  QStringList out;
  QDir d(dir);
  for (const QFileInfo& fi :
       d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    if (fi.isDir()) {
      for (const QString& inner : FolderState(fi.filePath())) out << fi.fileName() + '/' + inner;
    } else {
      out << fi.fileName() + u':' +
                 QCryptographicHash::hash(ReadRaw(fi.filePath()), QCryptographicHash::Sha1).toHex();
    }
  }
  return out;
}

// The sentence naming lines whose values a sequence never holds.
QString OutsideText(const QString& lines) {
  return U("第 %1 行的值超出通道的极限、舵机板的 0 到 250 或 120 到 5000 毫秒的步进时间，文件可能已损坏，播放前请检查这些行。")
      .arg(lines);
}

QString Title(const QString& path) { return path + U("   ---Marovane--Quintarel"); }

QString ConvertedText(const QString& path, int rows) {
  return U("“%1”是旧版 Access 动作文件，已转换为新格式并打开，共 %2 条记录。原文件保留为“%1.jet”。")
      .arg(path)
      .arg(rows);
}

// A legacy file that cannot be converted, of the kind named, written at `path`.
void WriteBadFile(const QString& kind, const QString& path) {
  JetFixture fx = SequenceFixture(JetFormat::Jet4, SampleRecords(3));
  if (kind == "no DataTable") {
    fx.tableName = "Moves";
  } else if (kind == "missing column") {
    fx.columns.erase(fx.columns.begin() + kColChannel1 + 6);  // 通道7
    for (JetRow& r : fx.rows) r.erase(r.begin() + kColChannel1 + 6);
  } else if (kind == "empty cell") {
    fx.format = JetFormat::Jet3;
    fx.rows[1][size_t(kColChannel1 + 4)] = JetCell{};  // line 2, 通道5
  } else if (kind == "value too large") {
    fx.columns[kColStepTime].type = kJetLong;  // a "时间" that can hold more than smallint
    fx.rows[2][kColStepTime] = 40000;
  } else if (kind == "encrypted") {
    fx.databaseKey = 0x5A5A5A5A;
  } else if (kind == "unknown version") {
    QByteArray b = JetFileBytes(fx);
    b[0x14] = 2;
    WriteRaw(path, b);
    return;
  } else if (kind == "cut short") {
    WriteRaw(path, JetFileBytes(fx).chopped(100));
    return;
  } else if (kind == "last page lost") {
    fx = SequenceFixture(JetFormat::Jet4, SampleRecords(200));
    WriteRaw(path, JetFileBytes(fx).chopped(4096));
    return;
  } else if (kind == "page maps zeroed") {
    QByteArray b = JetFileBytes(fx);
    b.replace(4096, 4096, QByteArray(4096, '\0'));  // libmdb itself crashes on this one
    WriteRaw(path, b);
    return;
  }
  WriteJetFile(path, fx);
}

// The failure table: what the file is and what the message must say.
void AddFailureRows() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("says");
  QTest::newRow("no DataTable") << "no DataTable" << U("文件中没有“DataTable”表。");
  QTest::newRow("missing column") << "missing column" << U("“DataTable”缺少“通道7”列。");
  QTest::newRow("empty cell") << "empty cell" << U("第2行“通道5”列的值是空值，不是-32768到32767之间的整数。");
  QTest::newRow("value too large") << "value too large" << U("第3行“时间”列的值是40000，不是-32768到32767之间的整数。");
  QTest::newRow("encrypted") << "encrypted" << U("这是加密的 Access 文件。");
  QTest::newRow("unknown version") << "unknown version" << U("这是本程序不认识的 Access 文件版本（2）。");
  QTest::newRow("cut short") << "cut short" << U("文件已损坏（文件长度不是整页）。");
  QTest::newRow("last page lost") << "last page lost" << U("文件已损坏（应有 200 条记录，只读出 ");
  QTest::newRow("page maps zeroed") << "page maps zeroed" << U("文件已损坏（读取时出错）。");
  QTest::newRow("folder not writable") << "folder" << U("不能在文件所在的文件夹中写入（");
}

struct CWindow : CTestWindow {
  QString DbPath() const { return dir.filePath("data.mdb"); }
  CRecordList* List() const { return dlg->m_listRecords; }
  QStringList Column(int c) const {
    QStringList out;
    for (int i = 0; i < List()->GetItemCount(); ++i) out << List()->ItemText(i, c);
    return out;
  }
  void Add(int interval) {
    dlg->Edit(1042)->setText(QString::number(interval));
    dlg->OnCommand(1036);
  }
};

// pelmora --import, with no display at all.
struct ImportRun {
  int exitCode = -1;
  QStringList out, err;
};
// A helper of the test's own making at `dir`/pelmora-jetread.
void WriteHelperScript(const QString& dir, const QByteArray& script) {
  const QString path = dir + QStringLiteral("/pelmora-jetread");
  WriteRaw(path, "#!/bin/sh\n" + script + "\n");
  QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The default config.ini at `path`, with the limits {channel, lower, upper} given.
void WriteChannelLimits(const QString& path, const QList<QList<int>>& limits) {
  QVERIFY(WriteDefaultConfig(path));
  CIniFile ini;
  ini.SetFileName(path);
  for (const QList<int>& l : limits) {
    ChannelConfig c = DefaultChannelConfig(l[0]);
    c.minLimit = l[1];
    c.maxLimit = l[2];
    QVERIFY(WriteChannelConfig(ini, ChannelSection(l[0]), c));
  }
}

// The program and its helper in `dir` (hard links, else copies), so that a
// run finds the config.ini put there beside it. Empty when they cannot be.
QString ProgramIn(const QString& dir) {
  for (const char* name : {"pelmora", "pelmora-jetread"}) {
    const QString from = qEnvironmentVariable("PELMORA_TOOLS_DIR") + u'/' + name, to = dir + u'/' + name;
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0 &&
        !QFile::copy(from, to))
      return {};
  }
  return dir + QStringLiteral("/pelmora");
}

ImportRun Import(const QStringList& args, const QString& toolsDir = QString(), const QString& program = QString()) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!toolsDir.isNull()) env.insert(QStringLiteral("PELMORA_TOOLS_DIR"), toolsDir);
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
  p.setProcessEnvironment(env);
  p.start(program.isEmpty() ? qEnvironmentVariable("PELMORA_TOOLS_DIR") + "/pelmora" : program, args);
  ImportRun r;
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return r;
  r.exitCode = p.exitCode();
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  r.err = QString::fromLocal8Bit(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
  return r;
}
}  // namespace

class TestJetOpen : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    SetJetReaderFolder(qEnvironmentVariable("PELMORA_TOOLS_DIR"));  // the program finds it beside itself
    QVERIFY2(!JetReaderProgram().isEmpty() && QFileInfo::exists(qEnvironmentVariable("PELMORA_TOOLS_DIR") + "/pelmora"),
             "run through ctest, or set PELMORA_TOOLS_DIR to the build folder");
  }

  void startUpConvertsALegacyDataMdb_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rows");
    QTest::newRow("jet3 3 rows") << int(JetFormat::Jet3) << 3;
    QTest::newRow("jet4 3 rows") << int(JetFormat::Jet4) << 3;
    QTest::newRow("jet4 0 rows") << int(JetFormat::Jet4) << 0;
  }
  void startUpConvertsALegacyDataMdb() {
    QFETCH(int, format);
    QFETCH(int, rows);
    CWindow w;
    WriteJetFile(w.DbPath(), SequenceFixture(JetFormat(format), SampleRecords(rows)));
    const QByteArray original = ReadRaw(w.DbPath());
    QVERIFY(w.Start());

    QCOMPARE(w.ui.Texts(), QStringList{ConvertedText(w.DbPath(), rows)});
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::None);
    QCOMPARE(w.Column(1), StepTimes(SampleRecords(rows)));
    QCOMPARE(w.dlg->windowTitle(), Title(w.DbPath()));
    QCOMPARE(SequenceFileRows(w.DbPath()), RowTexts(SampleRecords(rows)));
    QCOMPARE(ReadRaw(w.DbPath() + ".jet"), original);

    w.Add(700);  // the converted file is the open sequence
    QCOMPARE(SequenceFileRows(w.DbPath()).size(), rows + 1);
    QCOMPARE(w.Column(1).value(rows), "700");
    QCOMPARE(ReadRaw(w.DbPath() + ".jet"), original);
  }

  // A data.mdb that cannot be converted stays as it is; the window opens
  // without a sequence, as with any unreadable data.mdb.
  void startUpWithALegacyDataMdbThatCannotBeConverted() {
    CWindow w;
    WriteBadFile("empty cell", w.DbPath());
    const QStringList before = FolderState(w.dir.path());
    QVERIFY(w.Start());
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Stop);
    QVERIFY2(w.ui.messages[0].text.contains(U("第2行“通道5”列的值是空值，不是-32768到32767之间的整数。")), qPrintable(w.ui.messages[0].text));
    QVERIFY(!IsSequenceOpen());
    QStringList after = FolderState(w.dir.path());
    after.removeIf([](const QString& f) { return f.startsWith("config.ini:"); });
    QCOMPARE(after, before);
  }

  void loadConvertsAndOpens_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rows");
    QTest::newRow("jet3 2000 rows") << int(JetFormat::Jet3) << 2000;
    QTest::newRow("jet4 2000 rows") << int(JetFormat::Jet4) << 2000;
    QTest::newRow("jet4 1 row") << int(JetFormat::Jet4) << 1;
  }
  void loadConvertsAndOpens() {
    QFETCH(int, format);
    QFETCH(int, rows);
    CWindow w;
    QVERIFY(w.Start());
    w.Add(300);
    QVERIFY(QDir(w.dir.path()).mkdir("old"));
    const QString path = w.Path("old/dance.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat(format), SampleRecords(rows)));
    const QByteArray original = ReadRaw(path);

    w.ui.fileAnswers.push_back({path});
    w.dlg->OnCommand(1038);
    QCOMPARE(w.ui.Texts(), QStringList{ConvertedText(path, rows)});
    QCOMPARE(w.Column(1), StepTimes(SampleRecords(rows)));
    QCOMPARE(w.Column(0).value(rows - 1), QString::number(rows));
    QCOMPARE(w.dlg->m_strDbPath, path);
    QCOMPARE(w.dlg->windowTitle(), Title(path));
    QCOMPARE(SequenceFileRows(path), RowTexts(SampleRecords(rows)));
    QCOMPARE(ReadRaw(path + ".jet"), original);
    QCOMPARE(QDir(w.Path("old")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"dance.mdb", "dance.mdb.jet"}));

    w.Add(400);
    QCOMPARE(SequenceFileRows(path).size(), rows + 1);
    QCOMPARE(SequenceFileRows(w.DbPath()).size(), 1);  // the file open before is left as it was
  }

  void aFailedConversionChangesNothing_data() { AddFailureRows(); }
  void aFailedConversionChangesNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    CWindow w;
    QVERIFY(w.Start());
    w.Add(300);
    w.Add(500);
    QVERIFY(QDir(w.dir.path()).mkdir("old"));
    const QString path = w.Path("old/dance.mdb");
    WriteBadFile(kind, path);
    std::unique_ptr<CReadOnlyFolder> readOnly;
    if (kind == "folder") {
      readOnly = std::make_unique<CReadOnlyFolder>(w.Path("old"));
      if (!readOnly->Holds()) QSKIP("this file system lets this user write into any folder");
    }
    const QStringList before = FolderState(w.dir.path());

    w.List()->SetSelectionMark(1);
    w.ui.fileAnswers.push_back({path});
    w.dlg->OnCommand(1038);
    QCOMPARE(w.ui.messages.size(), 1);
    const QString text = w.ui.messages[0].text;
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Stop);
    QVERIFY2(text.startsWith(U("无法转换“%1”：").arg(path)), qPrintable(text));
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY2(text.endsWith(U("文件没有改动。")), qPrintable(text));
    QCOMPARE(FolderState(w.dir.path()), before);

    // The sequence that was open is still open, named and listed.
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
    QCOMPARE(w.dlg->windowTitle(), Title(w.DbPath()));
    QCOMPARE(w.Column(1), (QStringList{"300", "500"}));
    w.dlg->OnRecordListClick();
    QCOMPARE(w.dlg->m_nRecordTime, 500);
    w.Add(700);
    QCOMPARE(SequenceFileRows(w.DbPath()).size(), 3);
  }

  void importConverts_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("jet3") << int(JetFormat::Jet3);
    QTest::newRow("jet4") << int(JetFormat::Jet4);
  }
  void importConverts() {
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString oldPath = dir.filePath("old.mdb"), newPath = dir.filePath("new.mdb");
    WriteJetFile(oldPath, SequenceFixture(JetFormat(format), SampleRecords(2000)));
    const QByteArray original = ReadRaw(oldPath);
    const ImportRun r = Import({"--import", oldPath, newPath});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QStringList{});
    QCOMPARE(r.out, QStringList{U("已转换“%1”→“%2”，共 2000 条记录。").arg(oldPath, newPath)});
    QCOMPARE(ReadRaw(oldPath), original);
    QCOMPARE(SequenceFileRows(newPath), RowTexts(SampleRecords(2000)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"new.mdb", "old.mdb"}));
  }

  // The program runs only the helper beside it: one placed where the
  // environment points is never run, and its forged rows never converted.
  void anEnvironmentCannotPlaceTheHelper() {
    QTemporaryDir dir, tools;
    WriteHelperScript(tools.path(), "touch \"$(dirname \"$0\")/ran\"\n"
                                    "printf 'ok 4 1\\n999 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\\n'");
    const QString oldPath = dir.filePath("old.mdb"), newPath = dir.filePath("new.mdb");
    WriteJetFile(oldPath, SequenceFixture(JetFormat::Jet4, SampleRecords(3)));
    const ImportRun r = Import({"--import", oldPath, newPath}, tools.path());
    QCOMPARE(r.exitCode, 0);
    QVERIFY(!QFileInfo::exists(tools.filePath("ran")));
    QCOMPARE(SequenceFileRows(newPath), RowTexts(SampleRecords(3)));
  }

  // 载入 reads the file through the helper: one of the test's own that notes
  // the file it was given, then hands it to the real one.
  void theWindowConvertsThroughTheHelper() {
    CWindow w;
    QVERIFY(w.Start());
    QTemporaryDir tools;
    const QString real = qEnvironmentVariable("PELMORA_TOOLS_DIR") + "/pelmora-jetread";
    WriteHelperScript(tools.path(), "printf '%s' \"$1\" > \"$(dirname \"$0\")/given\"\nexec '" +
                                        QFile::encodeName(real) + "' \"$@\"");
    SetJetReaderFolder(tools.path());
    const QString path = w.Path("dance.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat::Jet3, SampleRecords(4)));
    w.ui.fileAnswers.push_back({path});
    w.dlg->OnCommand(1038);
    SetJetReaderFolder(qEnvironmentVariable("PELMORA_TOOLS_DIR"));
    QCOMPARE(QString::fromUtf8(ReadRaw(tools.filePath("given"))), path);
    QCOMPARE(w.ui.Texts(), QStringList{ConvertedText(path, 4)});
    QCOMPARE(w.Column(1), StepTimes(SampleRecords(4)));
    QCOMPARE(SequenceFileRows(path), RowTexts(SampleRecords(4)));
  }

  // Without its helper the window converts nothing (never reading the file
  // in its own process) and says where the helper belongs.
  void aMissingHelperIsAMessage() {
    CWindow w;
    QVERIFY(w.Start());
    QTemporaryDir empty;
    SetJetReaderFolder(empty.path());
    QVERIFY(QDir(w.dir.path()).mkdir("old"));
    const QString path = w.Path("old/dance.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat::Jet4, SampleRecords(3)));
    const QStringList before = FolderState(w.dir.path());
    w.ui.fileAnswers.push_back({path});
    w.dlg->OnCommand(1038);
    SetJetReaderFolder(qEnvironmentVariable("PELMORA_TOOLS_DIR"));
    QCOMPARE(w.ui.messages.size(), 1);
    const QString text = w.ui.messages[0].text;
    QVERIFY2(text.startsWith(U("无法转换“%1”：找不到读取旧文件的辅助程序 pelmora-jetread").arg(path)), qPrintable(text));
    QCOMPARE(FolderState(w.dir.path()), before);
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
  }

  // While the helper reads (here: for ever) the window's loop runs, a
  // progress dialog says what is going on, and its cancel stops the helper
  // and changes nothing.
  void theWindowAnswersWhileTheHelperReads() {
    CWindow w;
    QVERIFY(w.Start());
    w.Add(300);
    QTemporaryDir tools;
    WriteHelperScript(tools.path(), "echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 60");
    SetJetReaderFolder(tools.path());
    QVERIFY(QDir(w.dir.path()).mkdir("old"));
    const QString path = w.Path("old/dance.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat::Jet4, SampleRecords(3)));
    const QStringList before = FolderState(w.dir.path());

    int ticks = 0;
    QTimer tick;  // stands for the window's timers and painting
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    QString shown, accessible;
    bool helperRan = false;
    QTimer::singleShot(0, [&] {
      // Wait, in the open's own loop, for the helper to be running.
      QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(tools.filePath("pid")); }, 30000));
      helperRan = true;
      const int at = ticks;
      QVERIFY(QTest::qWaitFor([&] { return ticks >= at + 5; }, 30000));
      auto* progress = w.dlg->findChild<QProgressDialog*>();
      QVERIFY(progress);
      QVERIFY(progress->isVisible());
      shown = progress->labelText();
      accessible = progress->accessibleDescription();
      auto* cancel = progress->findChild<QPushButton*>();
      QVERIFY(cancel);
      QCOMPARE(cancel->text(), U("取消"));
      cancel->click();  // as the operator does
    });
    w.ui.fileAnswers.push_back({path});
    w.dlg->OnCommand(1038);
    SetJetReaderFolder(qEnvironmentVariable("PELMORA_TOOLS_DIR"));
    QVERIFY(helperRan);
    QCOMPARE(shown, U("正在读取旧版 Access 文件“dance.mdb”……"));
    QVERIFY(!accessible.isEmpty());
    QCOMPARE(w.ui.Texts(), QStringList{U("无法转换“%1”：转换已取消。文件没有改动。").arg(path)});
    // The helper is gone, the files are as they were, the old sequence open.
    const qint64 pid = ReadRaw(tools.filePath("pid")).trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }, 10000));
    QCOMPARE(FolderState(w.dir.path()), before);
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
    QCOMPARE(w.Column(1), QStringList{"300"});
    QVERIFY(!w.dlg->findChild<QProgressDialog*>());
  }

  // Jet files have no checksums: after a conversion the message names the
  // lines whose values the board's channels or the step times cannot have.
  void theMessageNamesRowsOutsideTheLimits_data() {
    QTest::addColumn<QList<int>>("stepTimes");  // of lines 1.., the rest as sampled
    QTest::addColumn<int>("line");              // a line whose 通道3 is set to `position`, 0 for none
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("named");         // the lines named; empty: none
    QTest::addColumn<int>("upper");             // 通道3's upper limit in config.ini; 0: the default
    QTest::newRow("all within") << QList<int>{120, 5000} << 0 << 0 << QString() << 0;
    QTest::newRow("step times") << QList<int>{119, 5000, 5001, -20} << 0 << 0 << "1, 3, 4" << 0;
    QTest::newRow("a position above") << QList<int>{} << 2 << 251 << "2" << 0;
    QTest::newRow("a position below") << QList<int>{} << 3 << -27982 << "3" << 0;
    QTest::newRow("above a channel's own limit") << QList<int>{} << 4 << 201 << "4" << 200;
    QTest::newRow("within the channel, beyond the board") << QList<int>{} << 2 << 260 << "2" << 300;
    QTest::newRow("many") << QList<int>(25, 100) << 0 << 0
                          << U("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 等共 25 行") << 0;
  }
  void theMessageNamesRowsOutsideTheLimits() {
    QFETCH(QList<int>, stepTimes);
    QFETCH(int, line);
    QFETCH(int, position);
    QFETCH(QString, named);
    QFETCH(int, upper);
    CWindow w;
    if (upper) WriteChannelLimits(w.Path("config.ini"), {{3, 0, upper}});
    QVERIFY(w.Start());
    std::vector<MotionRecord> rows = SampleRecords(qMax(5, int(stepTimes.size())));
    for (int i = 0; i < stepTimes.size(); ++i) rows[size_t(i)].stepTime = stepTimes[i];
    if (line) rows[size_t(line - 1)].positions[2] = position;
    const QString path = w.Path("dance.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat::Jet4, rows));
    w.ui.fileAnswers.push_back({path});
    w.dlg->OnCommand(1038);
    QCOMPARE(w.ui.messages.size(), 1);
    QString expected = ConvertedText(path, int(rows.size()));
    if (!named.isEmpty())
      expected += U("\n\n") + OutsideText(named);
    QCOMPARE(w.ui.messages[0].text, expected);
    QCOMPARE(w.ui.messages[0].icon, named.isEmpty() ? MsgIcon::None : MsgIcon::Warning);
    QCOMPARE(SequenceFileRows(path), RowTexts(rows));  // converted as they were, to be mended
  }

  // A damaged file whose values no sequence holds still converts (the rows as
  // they were, to be mended in the window), and says so: every such line
  // named on standard error, against the limits in the program's config.ini,
  // and an exit code of its own.
  void importNamesEveryLineOutsideTheLimits_data() {
    QTest::addColumn<QList<QList<int>>>("edits");   // {line (0: every line), column (0: 时间, k: 通道k), value}
    QTest::addColumn<QList<QList<int>>>("limits");  // {channel, lower, upper} in config.ini; none: no config.ini;
                                                     // {-1}: a config.ini with no channel in it
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("named");  // empty: none, and exit 0
    using L = QList<QList<int>>;
    QTest::newRow("all within") << L{} << L{} << 10 << QString();
    QTest::newRow("edges within") << L{{1, 0, 120}, {2, 0, 5000}, {3, 1, 0}, {4, 16, 250}} << L{} << 10 << QString();
    QTest::newRow("positions no board takes")
        << L{{2, 1, -199}, {5, 16, 255}, {7, 8, -1}, {9, 3, -137}} << L{} << 10 << "2, 5, 7, 9";
    QTest::newRow("step times") << L{{1, 0, 119}, {4, 0, 5001}, {6, 0, 0}, {10, 0, -32768}} << L{} << 10
                                << "1, 4, 6, 10";
    QTest::newRow("a channel's limits") << L{{2, 3, 19}, {3, 3, 201}, {4, 3, 20}, {5, 3, 200}} << L{{3, 20, 200}}
                                        << 10 << "2, 3";
    QTest::newRow("within the channel, beyond the board") << L{{8, 5, 260}, {9, 5, -5}} << L{{5, -10, 300}} << 10
                                                          << "8, 9";
    QTest::newRow("lower limit above the upper") << L{{0, 2, 150}, {4, 2, 151}, {6, 2, 100}} << L{{2, 150, 100}}
                                                 << 10 << "4, 6";
    QTest::newRow("an unusable config.ini") << L{{3, 1, 251}, {5, 1, 250}} << L{{-1}} << 10 << "3";
    QStringList all;
    for (int i = 1; i <= 25; ++i) all << QString::number(i);
    QTest::newRow("many, every one named") << L{{0, 0, 100}} << L{} << 25 << all.join(", ");
  }
  void importNamesEveryLineOutsideTheLimits() {
    QFETCH(QList<QList<int>>, edits);
    QFETCH(QList<QList<int>>, limits);
    QFETCH(int, lines);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("program"));
    const QString program = ProgramIn(dir.filePath("program"));
    QVERIFY(!program.isEmpty());
    if (limits == QList<QList<int>>{{-1}})
      WriteRaw(dir.filePath("program/config.ini"), "[window]\r\nx=1\r\n");
    else if (!limits.isEmpty())
      WriteChannelLimits(dir.filePath("program/config.ini"), limits);
    std::vector<MotionRecord> rows = SampleRecords(lines);
    for (MotionRecord& r : rows) r.positions.fill(125);
    for (const QList<int>& e : edits)
      for (int line = e[0] ? e[0] : 1; line <= (e[0] ? e[0] : lines); ++line) {
        MotionRecord& r = rows[size_t(line - 1)];
        (e[1] == 0 ? r.stepTime : r.positions[size_t(e[1] - 1)]) = e[2];
      }
    const QString oldPath = dir.filePath("old.mdb"), newPath = dir.filePath("new.mdb");
    WriteJetFile(oldPath, SequenceFixture(JetFormat::Jet4, rows));
    const QByteArray original = ReadRaw(oldPath);

    const ImportRun r = Import({"--import", oldPath, newPath}, QString(), program);
    QCOMPARE(r.out, QStringList{U("已转换“%1”→“%2”，共 %3 条记录。").arg(oldPath, newPath).arg(lines)});
    if (named.isEmpty()) {
      QCOMPARE(r.err, QStringList{});
      QCOMPARE(r.exitCode, 0);
    } else {
      QCOMPARE(r.err, QStringList{U("“%1”：").arg(newPath) + OutsideText(named)});
      QCOMPARE(r.exitCode, 3);
    }
    QCOMPARE(SequenceFileRows(newPath), RowTexts(rows));  // converted as they were
    QCOMPARE(ReadRaw(oldPath), original);
  }

  // Every failure: a non-zero exit, one line on standard error, the old file
  // as it was and the new one not made (nor anything else).
  void importThatCannotConvertSaysWhyInOneLine_data() {
    AddFailureRows();
    QTest::newRow("new file exists") << "new exists" << U("已经存在，不会覆盖。");
    QTest::newRow("not a legacy file") << "sqlite" << U("这不是旧版 Access 文件。");
    QTest::newRow("no such file") << "missing" << U("读不出文件（");
    QTest::newRow("no new name") << "usage" << U("用法：pelmora --import 旧文件.mdb 新文件.mdb");
  }
  void importThatCannotConvertSaysWhyInOneLine() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("to"));
    const QString oldPath = dir.filePath("old.mdb"), newPath = dir.filePath("to/new.mdb");
    WriteBadFile(kind, oldPath);
    if (kind == "new exists") WriteRaw(newPath, "mine");
    if (kind == "sqlite") {
      QFile::remove(oldPath);
      CreateSequenceDatabase(oldPath);
      CloseSequenceDatabase();
    }
    if (kind == "missing") QFile::remove(oldPath);
    std::unique_ptr<CReadOnlyFolder> readOnly;
    if (kind == "folder") {
      readOnly = std::make_unique<CReadOnlyFolder>(dir.filePath("to"));
      if (!readOnly->Holds()) QSKIP("this file system lets this user write into any folder");
      says = U("无法写入“%1”（").arg(newPath);
    }
    const QStringList before = FolderState(dir.path());

    const QStringList args = kind == "usage" ? QStringList{"--import", oldPath}
                                             : QStringList{"--import", oldPath, newPath};
    const ImportRun r = Import(args);
    QVERIFY2(r.exitCode > 0, qPrintable(r.err.join('\n')));
    QCOMPARE(r.out, QStringList{});
    QCOMPARE(r.err.size(), 1);
    QVERIFY2(r.err[0].contains(says), qPrintable(r.err[0]));
    QCOMPARE(FolderState(dir.path()), before);
  }
};

QTEST_MAIN(TestJetOpen)
#include "tst_jetopen.moc"
