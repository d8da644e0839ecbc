// Writes to a sequence file that cannot grow, as on a full disk (SQLite's
// page limit on the window's own connection gives the engine's "database or
// disk is full" exactly when a write needs one more page): 添加 and 粘贴行 say
// in the window's language what failed, that nothing was made, and why; the
// rows in the SQLite file and the list stay as they were.
#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/SequenceFile.h"
#include "support/ShownTexts.h"
#include "support/Window.h"

#include <QAction>
#include <QDir>
#include <QtTest>

#include <memory>
#include <sqlite3.h>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// The open file may grow no further than it is now.
void HoldAtItsSize(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  QVERIFY(sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK);
  QVERIFY(sqlite3_step(st) == SQLITE_ROW);
  const qint64 pages = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  const QByteArray limit = "PRAGMA max_page_count=" + QByteArray::number(pages);
  QVERIFY(sqlite3_exec(db, limit.constData(), nullptr, nullptr, nullptr) == SQLITE_OK);
}
}  // namespace

class TestFullDisk : public QObject {
  Q_OBJECT

 private slots:
  void refusedWritesChangeNothing_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("said");  // %1: the file
    QTest::newRow("zh") << false
                        << U("写入序列文件失败：%1（磁盘已满，文件无法变大）。\n"
                             "这一步没有做：序列文件和记录列表都保持原样。");
    QTest::newRow("en") << true
                        << U("Writing the sequence file failed: %1 (the disk is full; the file cannot grow).\n"
                             "Nothing was done: the sequence file and the record list are as they were.");
  }
  void refusedWritesChangeNothing() {
    QFETCH(bool, english);
    QFETCH(QString, said);
    std::unique_ptr<CLanguageScope> language;
    if (english) language = std::make_unique<CLanguageScope>(UiLanguage::English);
    CTestWindow w;
    const QString path = w.Path("data.mdb");
    MakeStepSequence(path, {500, 500, 500});
    QVERIFY(w.Start());
    HoldAtItsSize(g_database.Handle());
    CRecordList* list = w.dlg->m_listRecords;

    // 添加 until the file would need another page.
    QStringList before;
    for (int i = 0; i < 5000 && w.ui.messages.isEmpty(); ++i) {
      before = StoredRows(path);
      w.dlg->OnCommand(1036, CPelmoraDlg::CmdSource::Button);
    }
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, said.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Stop);
    QVERIFY(before.size() > 3);  // some went in before the file was full
    QCOMPARE(StoredRows(path), before);
    QCOMPARE(list->GetItemCount(), before.size());

    // Every line copied and pasted after the last: all of them or none.
    std::vector<int> all;
    for (int n = 0; n < list->GetItemCount(); ++n) all.push_back(n);
    list->SelectLines(all, int(all.size()) - 1);
    w.dlg->MenuAction(ID_EDIT_COPY_ROW)->trigger();
    w.dlg->MenuAction(ID_EDIT_PASTE_ROWS)->trigger();
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.ui.messages[1].text, said.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(StoredRows(path), before);
    QCOMPARE(list->GetItemCount(), before.size());
    // Undo takes back the last add that went in, so the history is whole.
    w.dlg->MenuAction(ID_EDIT_UNDO)->trigger();
    QCOMPARE(StoredRows(path), before.mid(0, before.size() - 1));
  }
};

QTEST_MAIN(TestFullDisk)
#include "tst_full_disk.moc"
