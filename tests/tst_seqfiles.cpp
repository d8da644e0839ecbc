// The sequence file commands through the main window with answered dialogs:
// the start-up file, New, Load and Save as, and what a file that cannot be
// made, read or written leaves behind (the open sequence, still working).
#include "app/PelmoraDlg.h"
#include "res/Strings.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sqlite3.h>

namespace {
// Drives the main window's file commands by number (1040 for New, 1038 for Load, 1117 for Save as)
// and checks what each leaves behind. A test queues its file dialog answer first, then sends the
// command, since a dialog with no queued answer counts as cancelled. Results are read from the
// dialog's path, title and list, from the recorded dialogs and messages, and from the file itself
// through a separate SQLite connection. Several tests end by adding a row, which shows which file
// the window is really working on.
QString U(const char* s) { return QString::fromUtf8(s); }

// "时间" of every row of the file, in its order; empty when there is no table.
QList<int> StepTimesInFile(const QString& path) {
  QList<int> out;
  sqlite3* db = nullptr;
  // Read-only without the create flag, so looking at a missing file does not make one.
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  // If the table or column is missing, st stays null: the loop is skipped, finalizing null does
  // nothing, and the list comes back empty.
  sqlite3_prepare_v2(db, U("SELECT 时间 FROM DataTable ORDER BY rowid").toUtf8().constData(), -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) out << sqlite3_column_int(st, 0);
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // statement is still open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Tells an empty table from a missing one, which StepTimesInFile cannot: without DataTable the
// prepare fails and the result is false.
bool HasEmptySequenceTable(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  const bool ok = sqlite3_prepare_v2(db, "SELECT count(*) FROM DataTable", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

// Every column holds a number, as "添加" writes: "总时间" 0, the channels at 125.
void MakeSequence(const QString& path, const QList<int>& stepTimes) {
  MakeSequenceOf(path, stepTimes, [](int) { return 0; }, [](int, int) { return 125; });
}

// A failed QVERIFY returns from this helper only, so the caller runs on with the test already
// marked failed. The bytes are flushed when f goes out of scope, before the caller continues.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QString Title(const QString& path) { return path + U(Str::kTitleSuffix); }

// Rows are written before Start(), so the window finds data.mdb already there; with no rows the
// start has to create it.
struct CWindow : CTestWindow {
  explicit CWindow(const QList<int>& rows = {}) {
    if (!rows.isEmpty()) MakeSequence(DbPath(), rows);
    QVERIFY(Start());
  }
  QString DbPath() const { return dir.filePath("data.mdb"); }
  CRecordList* List() const { return dlg->m_listRecords; }
  QStringList Numbers() const {
    QStringList n;
    for (int i = 0; i < List()->GetItemCount(); ++i) n << List()->ItemText(i, 0);
    return n;
  }
  // Goes through the interval field and the add command as a user would, so the row lands in
  // whichever file the dialog has open.
  void Add(int interval) {
    dlg->Edit(1042)->setText(QString::number(interval));
    dlg->OnCommand(1036);
  }
};
}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Windows are not shared between tests, but the process's current directory is.
class TestSeqFiles : public QObject {
  Q_OBJECT

 private slots:
  void firstStartCreatesDataMdbAndNamesIt() {
    CWindow w;
    QVERIFY(HasEmptySequenceTable(w.DbPath()));
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
    QCOMPARE(w.dlg->windowTitle(), Title(w.DbPath()));
    QCOMPARE(w.List()->GetItemCount(), 0);
    QCOMPARE(w.ui.Texts(), QStringList{});
  }

  void startWithAFileListsItsRowsInOrder() {
    // Descending times, so a list sorted by time instead of file order would show 100 first and
    // fail.
    CWindow w({300, 200, 100});
    QCOMPARE(w.Numbers(), (QStringList{"1", "2", "3"}));
    QCOMPARE(w.List()->ItemText(0, 1), "300");
    QCOMPARE(w.List()->ItemText(2, 1), "100");
    QCOMPARE(w.dlg->windowTitle(), Title(w.DbPath()));
  }

  void newStartsAnEmptySequence_data() {
    QTest::addColumn<QString>("answer");  // relative to the window's folder
    QTest::addColumn<QString>("created");
    QTest::newRow("new name") << "sub/new.mdb" << "sub/new.mdb";
    QTest::newRow("no extension") << "sub/plain" << "sub/plain.mdb";
    QTest::newRow("existing file, confirmed") << "sub/old.mdb" << "sub/old.mdb";
    // New onto the open file itself: its rows 200 and 300 must be gone afterwards.
    QTest::newRow("the open file") << "data.mdb" << "data.mdb";
  }
  void newStartsAnEmptySequence() {
    QFETCH(QString, answer);
    QFETCH(QString, created);
    CWindow w({200, 300});
    // A folder other than the window's own, so the current directory check below can tell whether
    // New moved there.
    QDir(w.dir.path()).mkdir("sub");
    MakeSequence(w.Path("sub/old.mdb"), {900});
    w.ui.fileAnswers.push_back({w.Path(answer)});
    w.dlg->OnCommand(1040);
    QCOMPARE(w.ui.Texts(), QStringList{});

    // value(0) gives a default request when no dialog was shown, so the checks fail instead of
    // indexing an empty list.
    const FileDialogRequest request = w.ui.fileDialogs.value(0);
    QVERIFY(request.save);
    QVERIFY(request.confirmOverwrite);
    QCOMPARE(request.defaultExt, "mdb");
    QCOMPARE(request.initialPath, w.DbPath());
    QCOMPARE(request.filter, U("Access文件(*.mdb)|*.mdb||"));

    const QString path = w.Path(created);
    QVERIFY(HasEmptySequenceTable(path));
    QCOMPARE(w.dlg->m_strDbPath, path);
    QCOMPARE(w.dlg->windowTitle(), Title(path));
    QCOMPARE(w.List()->GetItemCount(), 0);
    QCOMPARE(QDir::currentPath(), QFileInfo(path).absolutePath());
    // Left out when the new file is data.mdb, whose old rows were just replaced.
    if (path != w.DbPath()) QCOMPARE(StepTimesInFile(w.DbPath()), (QList<int>{200, 300}));
    w.Add(500);
    QCOMPARE(StepTimesInFile(path), QList<int>{500});
    QCOMPARE(w.Numbers(), QStringList{"1"});
  }

  void newThatCannotBeMadeKeepsTheOpenSequence() {
    CWindow w({200});
    // Linux's /proc accepts no new files, whatever the user's rights.
    w.ui.fileAnswers.push_back({"/proc/pelmora-new.mdb"});
    w.dlg->OnCommand(1040);
    // The count is checked first because a failed QCOMPARE returns, which keeps messages[0] from
    // being read when the list is empty.
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Stop);
    QVERIFY2(w.ui.messages[0].text.endsWith(": /proc/pelmora-new.mdb"), qPrintable(w.ui.messages[0].text));
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
    QCOMPARE(w.dlg->windowTitle(), Title(w.DbPath()));
    QCOMPARE(w.Numbers(), QStringList{"1"});
    w.Add(400);
    QCOMPARE(StepTimesInFile(w.DbPath()), (QList<int>{200, 400}));
  }

  void loadShowsTheFileAndNamesIt() {
    CWindow w({200});
    const QString other = w.Path("five.mdb");
    MakeSequence(other, {120, 240, 360, 480, 600});
    w.ui.fileAnswers.push_back({other});
    w.dlg->OnCommand(1038);
    QCOMPARE(w.ui.Texts(), QStringList{});
    QVERIFY(!w.ui.fileDialogs.value(0).save);
    QCOMPARE(w.ui.fileDialogs.value(0).defaultExt, "mdb");
    QCOMPARE(w.ui.fileDialogs.value(0).filter, U("Access文件(*.mdb)|*.mdb||"));
    QCOMPARE(w.Numbers(), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(w.List()->ItemText(4, 1), "600");
    QCOMPARE(w.dlg->m_strDbPath, other);
    QCOMPARE(w.dlg->windowTitle(), Title(other));
    w.Add(700);
    QCOMPARE(StepTimesInFile(other).size(), 6);
    QCOMPARE(StepTimesInFile(w.DbPath()), QList<int>{200});
  }

  void aFailedLoadLeavesTheOpenFileWorking_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "junk";
    QTest::newRow("no DataTable") << "other";
    QTest::newRow("missing column") << "column";
    QTest::newRow("missing file") << "none";
  }
  void aFailedLoadLeavesTheOpenFileWorking() {
    QFETCH(QString, kind);
    CWindow w({200, 300});
    const QString bad = w.Path("bad.mdb");
    if (kind == "junk") {
      // These bytes lack the SQLite header. SQLite reads a file lazily, so the error may come only
      // with the first query, not the open.
      WriteFile(bad, QByteArray(3000, 'z'));
    } else if (kind != "none") {
      sqlite3* db = nullptr;
      sqlite3_open(QFile::encodeName(bad).constData(), &db);
      // The escaped bytes are "时间" in UTF-8, so the "column" case has that one column and none of
      // the others.
      const char* sql = kind == "other" ? "CREATE TABLE Other(a int);"
                                        : "CREATE TABLE DataTable(\xe6\x97\xb6\xe9\x97\xb4 smallint);";
      sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    // Marks the second row, 300, before the load; the click further down must still find it.
    w.List()->SetSelectionMark(1);
    w.ui.fileAnswers.push_back({bad});
    w.dlg->OnCommand(1038);
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Stop);
    QVERIFY(!w.ui.messages[0].text.isEmpty());
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
    QCOMPARE(w.dlg->windowTitle(), Title(w.DbPath()));
    QCOMPARE(w.Numbers(), (QStringList{"1", "2"}));

    w.dlg->OnRecordListClick();  // the marked line still loads
    QCOMPARE(w.dlg->m_nRecordTime, 300);
    w.Add(400);
    QCOMPARE(StepTimesInFile(w.DbPath()), (QList<int>{200, 300, 400}));
    QCOMPARE(w.Numbers(), (QStringList{"1", "2", "3"}));
  }

  void cancelledDialogsChangeNothing_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("new") << 1040;
    QTest::newRow("load") << 1038;
    QTest::newRow("save as") << 1117;
  }
  void cancelledDialogsChangeNothing() {
    QFETCH(int, command);
    CWindow w({200});
    // Taken now because an earlier New test may have moved the process's directory.
    const QString cwd = QDir::currentPath();
    w.dlg->OnCommand(command);  // no answer queued: cancelled
    // Shows that the command did reach its dialog, so the unchanged state below is not just a
    // command that never ran.
    QCOMPARE(w.ui.fileDialogs.size(), 1);
    QCOMPARE(w.ui.Texts(), QStringList{});
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
    QCOMPARE(w.Numbers(), QStringList{"1"});
    QCOMPARE(QDir::currentPath(), cwd);
    // entryList sorts by name; any extra file left by a cancelled command would break the match.
    QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), (QStringList{"config.ini", "data.mdb"}));
  }

  void saveAsCopiesAndKeepsTheOpenFile_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("new name") << "copy.mdb";
    QTest::newRow("existing file, confirmed") << "taken.mdb";
    // Saving onto the open file must not empty it: 200 and 300 have to survive.
    QTest::newRow("the open file") << "data.mdb";
  }
  void saveAsCopiesAndKeepsTheOpenFile() {
    QFETCH(QString, target);
    CWindow w({200, 300});
    // Plain text, so reading 200 and 300 back from it proves the old content was replaced.
    WriteFile(w.Path("taken.mdb"), "not a sequence");
    w.ui.fileAnswers.push_back({w.Path(target)});
    w.dlg->OnCommand(1117);
    QCOMPARE(w.ui.Texts(), QStringList{});
    QVERIFY(w.ui.fileDialogs.value(0).save);
    QVERIFY(w.ui.fileDialogs.value(0).confirmOverwrite);
    QCOMPARE(StepTimesInFile(w.Path(target)), (QList<int>{200, 300}));
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
    QCOMPARE(w.dlg->windowTitle(), Title(w.DbPath()));

    w.Add(400);  // goes to the open file only
    QCOMPARE(StepTimesInFile(w.DbPath()), (QList<int>{200, 300, 400}));
    // Skipped for data.mdb, which has just received the 400 itself.
    if (target != "data.mdb") QCOMPARE(StepTimesInFile(w.Path(target)), (QList<int>{200, 300}));
  }

  void saveAsThatFailsSaysSo() {
    CWindow w({200});
    w.ui.fileAnswers.push_back({"/proc/pelmora-copy.mdb"});
    w.dlg->OnCommand(1117);
    QCOMPARE(w.ui.messages.size(), 1);
    // Filling the placeholder with nothing leaves the fixed wording, which works as a prefix only
    // while the placeholder stands at its end.
    QVERIFY(w.ui.messages[0].text.startsWith(Str::T(Str::kSaveAsFailed).arg(QString())));
    QVERIFY(w.ui.messages[0].text.contains("/proc/pelmora-copy.mdb"));
    w.Add(300);
    QCOMPARE(StepTimesInFile(w.DbPath()), (QList<int>{200, 300}));
  }
};

// Supplies the application object the window needs. The moc include has to follow because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestSeqFiles)
#include "tst_seqfiles.moc"
