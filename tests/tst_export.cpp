// The board's data files: the encoder byte for byte, then "生成文件" through
// the main window, writing into the current folder, and failures that leave
// the old files exactly as they were.
#include "app/PelmoraDlg.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "sequence/BoardData.h"
#include "sequence/SequenceDb.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {
struct Row {
  int stepTime;
  Pose pose;
};
using Rows = QList<Row>;

// A pose at 125 everywhere but the given channels (1-based).
Pose PoseWith(std::initializer_list<std::pair<int, int>> channels) {
  Pose p;
  p.fill(125);
  for (auto [k, v] : channels) p[size_t(k - 1)] = v;
  return p;
}

// The worked example: channel 1 to 130 in 1000 ms, channel 2 to 100 in 500 ms, the same again.
Rows WorkedExample() {
  return {{1000, PoseWith({{1, 130}})}, {500, PoseWith({{1, 130}, {2, 100}})}, {500, PoseWith({{1, 130}, {2, 100}})}};
}
const char kWorkedBin[] = "0032C90082FF19DB0164FF19FFFE";
const char kWorkedText[] = "50,201,0,130,255,25,219,1,100,255,25,255,254";

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// "总时间" 0: every column holds a number, as "添加" writes.
void MakeSequence(const QString& path, const Rows& rows) {
  QList<int> stepTimes;
  for (const Row& r : rows) stepTimes << r.stepTime;
  MakeSequenceOf(
      path, stepTimes, [](int) { return 0; }, [&rows](int i, int k) { return rows[i].pose[size_t(k)]; });
}

struct CWindow : CTestWindow {
  explicit CWindow(const Rows& rows) {
    MakeSequence(dir.filePath("data.mdb"), rows);
    QVERIFY(Start());
    QDir(dir.path()).mkdir("out");
    QDir::setCurrent(Out());
  }
  QString Out() const { return dir.filePath("out"); }
  QString OutFile(const char* name) const { return dir.filePath(QString("out/") + name); }
};
}  // namespace
Q_DECLARE_METATYPE(Rows)

class TestExport : public QObject {
  Q_OBJECT

 private slots:
  void encodesRowsAgainstTheRowsBefore_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("bin");  // hex
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("worked example") << WorkedExample() << QByteArray(kWorkedBin) << QByteArray(kWorkedText);
    QTest::newRow("empty sequence") << Rows{} << QByteArray("00FE") << QByteArray("254");
    QTest::newRow("first row at 125") << Rows{{1000, PoseWith({})}} << QByteArray("0032FFFE")
                                      << QByteArray("50,255,254");
    QTest::newRow("rate above 400: no code")
        << Rows{{120, PoseWith({{2, 25}})}} << QByteArray("00060119FFFE") << QByteArray("6,1,25,255,254");
    // 125 -> 0 in 1000 ms is rate 125 (falling, 221); then 175 positions in 500 ms is exactly 350.
    QTest::newRow("rate of exactly 350")
        << Rows{{1000, PoseWith({{1, 0}})}, {500, PoseWith({{1, 175}})}, {500, PoseWith({{1, 0}})}}
        << QByteArray("0032DD0000FF19D500AFFF19E20000FFFE")
        << QByteArray("50,221,0,0,255,25,213,0,175,255,25,226,0,0,255,254");
    // A step time beyond 5000 ms (a file from another tool) is held at 250 in
    // both files: never 254, 255, nor a wrapped byte.
    QTest::newRow("channel 16, duration held at 250")
        << Rows{{6000, PoseWith({{16, 126}})}} << QByteArray("00FAC90F7EFFFE") << QByteArray("250,201,15,126,255,254");
    QTest::newRow("5100 ms, negative step time")
        << Rows{{5100, PoseWith({{1, 126}})}, {-20, PoseWith({})}}
        << QByteArray("00FAC9007EFF00D6007DFFFE") << QByteArray("250,201,0,126,255,0,214,0,125,255,254");
  }
  void encodesRowsAgainstTheRowsBefore() {
    QFETCH(Rows, rows);
    QFETCH(QByteArray, bin);
    QFETCH(QByteArray, text);
    CBoardDataEncoder encoder;
    for (const Row& r : rows) encoder.AddRow(r.stepTime, r.pose);
    encoder.Finish();
    QCOMPARE(encoder.Bin().toHex().toUpper(), bin);
    QCOMPARE(encoder.Text(), text);
  }

  void generateWritesBothFilesIntoTheCurrentFolder() {
    CWindow w(WorkedExample());
    w.dlg->OnCommand(1099);
    QCOMPARE(w.ui.Texts(), (QStringList{Str::T(Str::kExportWarning), Str::T(Str::kExportDone)}));
    QCOMPARE(w.ui.messages[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(ReadAll(w.OutFile("data_H.bin")), QByteArray::fromHex(kWorkedBin));
    QCOMPARE(ReadAll(w.OutFile("data_H.bin")).size(), 14);
    QCOMPARE(ReadAll(w.OutFile("data_D.txt")), QByteArray(kWorkedText));
    QCOMPARE(ReadAll(w.OutFile("data_D.txt")).size(), 44);
    QCOMPARE(w.dlg->m_nRecordTime, 500);
    QCOMPARE(QDir(w.Out()).entryList(QDir::Files | QDir::Hidden), (QStringList{"data_D.txt", "data_H.bin"}));
    QCOMPARE(w.pty.Read(50), QByteArray());  // nothing goes to the board
  }

  void twoExportsInARowAreIdentical() {
    CWindow w(WorkedExample());
    w.dlg->OnCommand(1099);
    const QByteArray bin = ReadAll(w.OutFile("data_H.bin"));
    const QByteArray text = ReadAll(w.OutFile("data_D.txt"));
    w.dlg->Edit(1023)->setText("200");  // the board is sent something in between
    w.dlg->OnCommand(1025);
    QVERIFY(!w.pty.ReadN(6).isEmpty());
    w.dlg->OnCommand(1099);
    QCOMPARE(ReadAll(w.OutFile("data_H.bin")), bin);
    QCOMPARE(ReadAll(w.OutFile("data_D.txt")), text);
    QCOMPARE(bin, QByteArray::fromHex(kWorkedBin));
  }

  void emptySequenceStillSucceeds() {
    CWindow w({});
    w.dlg->OnCommand(1099);
    QCOMPARE(ReadAll(w.OutFile("data_H.bin")), QByteArray::fromHex("00FE"));
    QCOMPARE(ReadAll(w.OutFile("data_D.txt")), QByteArray("254"));
    QCOMPARE(w.ui.Texts().value(1), Str::T(Str::kExportDone));
  }

  void cancelTouchesNothing() {
    CWindow w(WorkedExample());
    WriteFile(w.OutFile("data_H.bin"), "old H");
    w.ui.boxAnswers.push_back(IDCANCEL);
    w.dlg->OnCommand(1099);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kExportWarning)});
    QCOMPARE(ReadAll(w.OutFile("data_H.bin")), QByteArray("old H"));
    QVERIFY(!QFile::exists(w.OutFile("data_D.txt")));
  }

  // The row set reads every row when a file is loaded, so a table whose rows
  // cannot be read fails the load itself: the export can then only meet rows
  // it can read, and writes the sequence that stayed open.
  void rowsThatCannotBeReadNeverReachTheExport() {
    CWindow w(WorkedExample());
    const QString bad = w.dir.filePath("bad.mdb");
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(bad).constData(), &db), SQLITE_OK);
    // "时间" and "通道1" only: no row of it can be read as a pose.
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TABLE DataTable(\xe6\x97\xb6\xe9\x97\xb4 smallint,"
                          "\xe9\x80\x9a\xe9\x81\x93\x31 smallint);"
                          "INSERT INTO DataTable VALUES(400, 7);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    w.ui.fileAnswers.push_back({bad});
    w.dlg->OnCommand(1038);
    QCOMPARE(w.ui.messages.size(), 1);  // the failed load, reported
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Stop);
    QDir::setCurrent(w.Out());  // the file dialog moved the current folder
    w.dlg->OnCommand(1099);
    QCOMPARE(w.ui.Texts().mid(1), (QStringList{Str::T(Str::kExportWarning), Str::T(Str::kExportDone)}));
    QCOMPARE(ReadAll(w.OutFile("data_H.bin")), QByteArray::fromHex(kWorkedBin));
    QCOMPARE(ReadAll(w.OutFile("data_D.txt")), QByteArray(kWorkedText));
  }

  void aFolderThatCannotBeWrittenKeepsTheOldFiles_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cannot create") << "create";
    QTest::newRow("disk full") << "full";
  }
  void aFolderThatCannotBeWrittenKeepsTheOldFiles() {
    QFETCH(QString, how);
    Rows rows;
    for (int i = 0; i < 50; ++i) rows.append({200 + i, PoseWith({{1 + i % 16, i * 5}})});
    CWindow w(rows);
    WriteFile(w.OutFile("data_H.bin"), "old H");
    WriteFile(w.OutFile("data_D.txt"), "old D");

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    if (how == "create") {
      QDir::setCurrent("/proc");  // no file can be made here, whoever runs the test
    } else {
      // Files may not grow past 64 bytes: a full disk, for this process only.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = saved;
      small.rlim_cur = 64;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    w.dlg->OnCommand(1099);
    setrlimit(RLIMIT_FSIZE, &saved);

    QCOMPARE(w.ui.messages.size(), 2);
    const QString text = w.ui.messages[1].text;
    QVERIFY2(text.startsWith(Str::T(Str::kExportFailed).section(u'%', 0, 0) + "data_D.txt"), qPrintable(text));
    QCOMPARE(w.ui.messages[1].icon, MsgIcon::Stop);
    QCOMPARE(ReadAll(w.OutFile("data_H.bin")), QByteArray("old H"));
    QCOMPARE(ReadAll(w.OutFile("data_D.txt")), QByteArray("old D"));
    QCOMPARE(QDir(w.Out()).entryList(QDir::Files | QDir::Hidden), (QStringList{"data_D.txt", "data_H.bin"}));
  }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
