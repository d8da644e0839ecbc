// Reading legacy Jet files and converting them where they are: every row in
// its stored order, columns by name, the original kept under a backup name
// that never replaces anything, and a conversion killed at any moment leaving
// either the original or the backup beside a whole new file.
#include "sequence/FileSteps.h"
#include "legacy/JetConvert.h"
#include "legacy/JetReadProcess.h"
#include "legacy/JetReader.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/JetWriter.h"
#include "support/SequenceRows.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::vector<MotionRecord>)

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// Each column at its type's extremes, and values in between.
std::vector<MotionRecord> Extremes() {
  MotionRecord low, high, mixed;
  low.stepTime = -32768;
  low.totalTime = INT32_MIN;
  low.positions.fill(-32768);
  high.stepTime = 32767;
  high.totalTime = INT32_MAX;
  high.positions.fill(32767);
  mixed.stepTime = 0;
  mixed.totalTime = -1;
  for (int k = 0; k < 16; ++k) mixed.positions[size_t(k)] = k % 2 ? -1 : 1;
  return {low, high, mixed, low};
}

// Every file of the folder, hidden ones too, with a digest of its bytes.
QStringList FolderState(const QString& dir) {
  QStringList out;
  for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    out << fi.fileName() + u':' +
               QCryptographicHash::hash(ReadRaw(fi.filePath()), QCryptographicHash::Sha1).toHex();
  return out;
}

QStringList Visible(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

// What a conversion interrupted at any moment may leave in `dir`: `name`
// holding the untouched original (a backup, if any, holding it too), or
// `name` holding the whole new file with `name`.jet holding the original.
// Files being built are hidden; nothing else may appear. Empty when it holds.
QString CheckInterrupted(const QString& dir, const QByteArray& original, const QStringList& rows) {
  const QString path = dir + "/old.mdb";
  const QByteArray now = ReadRaw(path);
  QStringList backups;
  for (const QString& name : Visible(dir)) {
    if (name == "old.mdb") continue;
    if (!name.startsWith("old.mdb.jet")) return "an unexpected file: " + name;
    if (ReadRaw(dir + '/' + name) != original) return "a backup that is not the original: " + name;
    backups << name;
  }
  if (now == original) return {};
  if (SequenceFileRows(path) != rows) return "old.mdb is neither the original nor the whole new file";
  if (!backups.contains("old.mdb.jet")) return "old.mdb was converted but old.mdb.jet is missing";
  return {};
}

// The child: converts the file; with a step, kills itself right after it.
QByteArray g_killAt;
int ConvertChild(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc > 3) {
    g_killAt = argv[3];
    SetJetConversionProbe([](const char* step) {
      if (g_killAt == step) ::raise(SIGKILL);
    });
  }
  std::fputs("go\n", stdout);
  std::fflush(stdout);
  try {
    ConvertJetFileInPlace(QString::fromLocal8Bit(argv[2]));
  } catch (const CEngineError& e) {
    std::fprintf(stderr, "%s\n", e.description.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}

// Starts a child converting `path` and waits until it begins.
bool StartChild(QProcess& p, const QString& path, const QString& killAt = QString()) {
  QStringList args{"--convert-child", path};
  if (!killAt.isEmpty()) args << killAt;
  p.start(QCoreApplication::applicationFilePath(), args);
  if (!p.waitForStarted(30000)) return false;
  QByteArray out;
  while (!out.contains("go\n"))
    if (!p.waitForReadyRead(30000)) return false;
    else out += p.readAllStandardOutput();
  return true;
}
}  // namespace

class TestJetConvert : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!JetReaderProgram().isEmpty(),
             "pelmora-jetread not found: run through ctest, or set PELMORA_TOOLS_DIR to the build folder");
  }

  void readsEveryRowInItsStoredOrder_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<std::vector<MotionRecord>>("rows");
    for (JetFormat f : {JetFormat::Jet3, JetFormat::Jet4}) {
      const char* v = f == JetFormat::Jet3 ? "jet3" : "jet4";
      QTest::addRow("%s 0 rows", v) << int(f) << SampleRecords(0);
      QTest::addRow("%s 1 row", v) << int(f) << SampleRecords(1);
      QTest::addRow("%s 3 rows", v) << int(f) << SampleRecords(3);
      QTest::addRow("%s 2000 rows", v) << int(f) << SampleRecords(2000);
      QTest::addRow("%s extremes", v) << int(f) << Extremes();
    }
  }
  void readsEveryRowInItsStoredOrder() {
    QFETCH(int, format);
    QFETCH(std::vector<MotionRecord>, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat(format), rows));
    const JetSequence read = ReadJetSequence(path);  // through the helper
    QCOMPARE(int(read.kind), int(format == int(JetFormat::Jet3) ? JetKind::Jet3 : JetKind::Jet4));
    QCOMPARE(RowTexts(read.rows), RowTexts(rows));
    QCOMPARE(RowTexts(ReadJetSequenceHere(path).rows), RowTexts(rows));
  }

  // Columns in another order, and columns the program does not know, read the same.
  void findsColumnsByName_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("jet3") << int(JetFormat::Jet3);
    QTest::newRow("jet4") << int(JetFormat::Jet4);
  }
  void findsColumnsByName() {
    QFETCH(int, format);
    const std::vector<MotionRecord> rows = SampleRecords(5);
    JetFixture fx{JetFormat(format)};
    fx.columns = {{U("备注"), kJetLong}};
    for (int c = kSequenceColumnCount - 1; c >= 0; --c) fx.columns.push_back(SequenceJetColumns()[size_t(c)]);
    fx.columns.push_back({"ID", kJetInteger});
    for (const MotionRecord& r : rows) {
      const JetRow in = SequenceJetRow(r);
      JetRow row{77};
      for (int c = kSequenceColumnCount - 1; c >= 0; --c) row.push_back(in[size_t(c)]);
      row.push_back(JetCell{});
      fx.rows.push_back(row);
    }
    QTemporaryDir dir;
    WriteJetFile(dir.filePath("old.mdb"), fx);
    QCOMPARE(RowTexts(ReadJetSequence(dir.filePath("old.mdb")).rows), RowTexts(rows));
  }

  void recognisesOnlyJetHeaders_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("version");
    QByteArray jet4 = JetFileBytes(JetFixture{JetFormat::Jet4});
    QByteArray later = jet4;
    later[0x14] = 2;  // the format of later Access versions
    QTest::newRow("jet3") << JetFileBytes(JetFixture{JetFormat::Jet3}) << int(JetKind::Jet3) << 0u;
    QTest::newRow("jet4") << jet4 << int(JetKind::Jet4) << 1u;
    QTest::newRow("later version") << later << int(JetKind::Unsupported) << 2u;
    QTest::newRow("sqlite") << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0') << int(JetKind::NotJet) << 0u;
    QTest::newRow("short") << jet4.left(0x17) << int(JetKind::NotJet) << 0u;
    QTest::newRow("empty") << QByteArray() << int(JetKind::NotJet) << 0u;
  }
  void recognisesOnlyJetHeaders() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(quint32, version);
    QTemporaryDir dir;
    WriteRaw(dir.filePath("f.mdb"), bytes);
    const JetSniff s = SniffJetFile(dir.filePath("f.mdb"));
    QCOMPARE(int(s.kind), kind);
    if (kind != int(JetKind::NotJet)) QCOMPARE(s.version, version);
    QCOMPARE(int(SniffJetFile(dir.filePath("missing.mdb")).kind), int(JetKind::NotJet));
  }

  // The helper stands between libmdb and the program: whatever it does short
  // of a whole reply (hang, crash, garbage, a reply cut short, one too large)
  // is a damaged file, reported as such; without a helper nothing is read.
  void theReaderIsAProcessOfItsOwn_data() {
    QTest::addColumn<QString>("script");  // empty: no helper at all
    QTest::addColumn<QString>("says");
    QTest::newRow("hangs") << "exec sleep 30" << U("读取 0 秒仍未结束");
    QTest::newRow("hangs, output closed") << "exec >&-; exec sleep 30" << U("读取 0 秒仍未结束");
    QTest::newRow("crashes") << "kill -SEGV $$" << U("读取时出错");
    QTest::newRow("garbage") << "echo garbage" << U("读取时出错");
    QTest::newRow("cut short") << "printf 'ok 4 2\\n1 2 3'" << U("读取时出错");
    QTest::newRow("out of range") << "printf 'ok 4 1\\n40000 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\\n'" << U("读取时出错");
    QTest::newRow("too large") << "yes 0 | head -c 70000000" << U("读出的内容超过 64 MB");
    QTest::newRow("a count beyond its lines") << "printf 'ok 4 9999999\\n1 2\\n'" << U("读取时出错");
    QTest::newRow("no helper") << QString() << QString();
  }
  void theReaderIsAProcessOfItsOwn() {
    QFETCH(QString, script);
    QFETCH(QString, says);
    QTemporaryDir tools, dir;
    if (!script.isEmpty()) {
      WriteRaw(tools.filePath("pelmora-jetread"), ("#!/bin/sh\n" + script + "\n").toUtf8());
      QVERIFY(QFile::setPermissions(tools.filePath("pelmora-jetread"), QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString path = dir.filePath("old.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat::Jet4, SampleRecords(3)));
    const QByteArray original = ReadRaw(path);
    SetJetReaderFolder(tools.path());
    SetJetReaderTimeout(script.startsWith("yes") ? 15000 : 500);
    QString error;
    JetSequence read;
    try {
      read = ReadJetSequence(path);
    } catch (const CEngineError& e) {
      error = e.description;
    }
    SetJetReaderTimeout(15000);
    SetJetReaderFolder(qEnvironmentVariable("PELMORA_TOOLS_DIR"));
    if (says.isEmpty()) {
      // Never read in this process instead: the file is not converted.
      QVERIFY2(error.startsWith(U("无法转换“%1”：找不到读取旧文件的辅助程序 pelmora-jetread").arg(path)),
               qPrintable(error));
      QVERIFY(read.rows.empty());
    } else {
      QCOMPARE(error, U("无法转换“%1”：文件已损坏（%2）。文件没有改动。").arg(path, says));
    }
    QCOMPARE(ReadRaw(path), original);
  }

  void convertsInPlaceKeepingTheOriginal_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rows");
    for (JetFormat f : {JetFormat::Jet3, JetFormat::Jet4})
      for (int n : {0, 3, 2000})
        QTest::addRow("%s %d rows", f == JetFormat::Jet3 ? "jet3" : "jet4", n) << int(f) << n;
  }
  void convertsInPlaceKeepingTheOriginal() {
    QFETCH(int, format);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat(format), SampleRecords(rows)));
    const QByteArray original = ReadRaw(path);

    const JetConversion done = ConvertJetFileInPlace(path);
    QVERIFY(done.converted);
    QCOMPARE(done.path, path);
    QCOMPARE(done.backupPath, path + ".jet");
    QCOMPARE(done.rows, rows);
    QCOMPARE(ReadRaw(path + ".jet"), original);
    QCOMPARE(SequenceFileRows(path), RowTexts(SampleRecords(rows)));
    QCOMPARE(SequenceFileSchema(path) + ';', SequenceTableStatement());
    // Nothing else is left in the folder, hidden files included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"old.mdb", "old.mdb.jet"}));

    OpenSequenceDatabase(path);  // a sequence file like any other
    QCOMPARE(g_recordset.GetRecordCount(), rows);
    CloseSequenceDatabase();
  }

  void theNewFileTakesTheOriginalsPermissions() {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat::Jet4, SampleRecords(2)));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    ConvertJetFileInPlace(path);
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
  }

  void theBackupNeverReplacesAnything() {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat::Jet3, SampleRecords(3)));
    const QByteArray original = ReadRaw(path);
    WriteRaw(path + ".jet", "an earlier backup");
    WriteRaw(path + ".jet.1", "another one");
    QVERIFY(QDir(dir.path()).mkdir("old.mdb.jet.2"));  // even a folder

    const JetConversion done = ConvertJetFileInPlace(path);
    QCOMPARE(done.backupPath, path + ".jet.3");
    QCOMPARE(ReadRaw(path + ".jet.3"), original);
    QCOMPARE(ReadRaw(path + ".jet"), QByteArray("an earlier backup"));
    QCOMPARE(ReadRaw(path + ".jet.1"), QByteArray("another one"));
    QVERIFY(QFileInfo(path + ".jet.2").isDir());
    QCOMPARE(SequenceFileRows(path), RowTexts(SampleRecords(3)));
  }

  // A conversion stopped after the backup was made: converting again uses
  // the same backup name rather than making a second one.
  void aBackupOfTheSameFileIsUsedAgain_data() {
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("second name") << true;
    QTest::newRow("copy") << false;
  }
  void aBackupOfTheSameFileIsUsedAgain() {
    QFETCH(bool, hardLink);
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mdb");
    WriteJetFile(path, SequenceFixture(JetFormat::Jet4, SampleRecords(3)));
    const QByteArray original = ReadRaw(path);
    bool created = false;
    QCOMPARE(PlaceJetBackup(path, hardLink, &created), path + ".jet");
    QVERIFY(created);
    QCOMPARE(SameFile(path, path + ".jet"), hardLink);
    QCOMPARE(ReadRaw(path + ".jet"), original);

    const JetConversion done = ConvertJetFileInPlace(path);
    QCOMPARE(done.backupPath, path + ".jet");
    QCOMPARE(Visible(dir.path()), (QStringList{"old.mdb", "old.mdb.jet"}));
    QCOMPARE(ReadRaw(path + ".jet"), original);
    QCOMPARE(SequenceFileRows(path), RowTexts(SampleRecords(3)));
  }

  // Killed right after each step, and at random moments of a 2,000-row
  // conversion (the child kills itself, or is killed by this test). Every
  // time the folder holds the original, or the backup beside a whole new
  // file; converting again then completes with one backup.
  void aKilledConversionLosesNothing_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("format");
    for (JetFormat f : {JetFormat::Jet3, JetFormat::Jet4}) {
      const char* v = f == JetFormat::Jet3 ? "jet3" : "jet4";
      for (const char* step : {"built", "backup", "renamed"})
        QTest::addRow("%s after %s", v, step) << QString(step) << int(f);
      QTest::addRow("%s at random moments", v) << QString() << int(f);
    }
  }
  void aKilledConversionLosesNothing() {
    QFETCH(QString, step);
    QFETCH(int, format);
    const JetFixture fx = SequenceFixture(JetFormat(format), SampleRecords(2000));
    const QStringList rows = RowTexts(SampleRecords(2000));

    // How long a whole conversion takes here, from its start to the child's end.
    qint64 wholeNs = 0;
    if (step.isEmpty()) {
      QTemporaryDir dir;
      WriteJetFile(dir.filePath("old.mdb"), fx);
      QProcess p;
      QVERIFY(StartChild(p, dir.filePath("old.mdb")));
      QElapsedTimer t;
      t.start();
      QVERIFY(p.waitForFinished(60000));
      wholeNs = t.nsecsElapsed();
      QCOMPARE(p.exitCode(), 0);
      QCOMPARE(SequenceFileRows(dir.filePath("old.mdb")), rows);
    }

    const int runs = step.isEmpty() ? 30 : 1;
    for (int run = 0; run < runs; ++run) {
      QTemporaryDir dir;
      const QString path = dir.filePath("old.mdb");
      WriteJetFile(path, fx);
      const QByteArray original = ReadRaw(path);
      QProcess p;
      QVERIFY(StartChild(p, path, step));
      if (step.isEmpty()) {
        const qint64 delayNs = qint64(QRandomGenerator::global()->bounded(double(wholeNs)));
        QTest::qSleep(int(delayNs / 1000000));
        const qint64 pid = p.processId();  // 0 once the child has been seen to end
        if (pid > 0) ::kill(pid_t(pid), SIGKILL);
      }
      QVERIFY(p.waitForFinished(60000));
      if (!step.isEmpty()) QCOMPARE(p.exitStatus(), QProcess::CrashExit);

      const QString why = CheckInterrupted(dir.path(), original, rows);
      QVERIFY2(why.isEmpty(), qPrintable(QString("run %1: %2").arg(run).arg(why)));

      if (ReadRaw(path) == original) ConvertJetFileInPlace(path);  // opened again
      QCOMPARE(SequenceFileRows(path), rows);
      QCOMPARE(Visible(dir.path()), (QStringList{"old.mdb", "old.mdb.jet"}));
      QCOMPARE(ReadRaw(path + ".jet"), original);
    }
  }
};

int main(int argc, char** argv) {
  // The helper is found in the build folder (ctest names it), where the
  // program itself would find it beside itself.
  SetJetReaderFolder(qEnvironmentVariable("PELMORA_TOOLS_DIR"));
  if (argc > 2 && std::strcmp(argv[1], "--convert-child") == 0) return ConvertChild(argc, argv);
  QCoreApplication app(argc, argv);
  TestJetConvert test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_jetconvert.moc"
