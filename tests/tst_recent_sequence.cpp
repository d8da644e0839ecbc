// 文件 > 打开上次的序列 through the real window: the file last saved, opened
// or made is kept in config.ini; a new start still opens data.mdb, and the
// menu item opens the kept file with its rows.
#include "app/PelmoraDlg.h"
#include "res/StringsCheck.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

struct CWindow : CTestWindow {
  QString DbPath() const { return dir.filePath("data.mdb"); }
  QList<int> StepTimesShown() const {
    QList<int> out;
    for (int i = 0; i < dlg->m_listRecords->GetItemCount(); ++i) out << dlg->m_listRecords->ItemText(i, 1).toInt();
    return out;
  }
  void Add(int interval) {
    dlg->Edit(1042)->setText(QString::number(interval));
    dlg->OnCommand(1036);
  }
  // The window ends and a new one starts on the same folder, as a new run would.
  bool Restart() {
    dlg.reset();
    CloseSequenceDatabase();
    return Start();
  }
  void OpenLast() { dlg->MenuAction(ID_OPEN_LAST_SEQUENCE)->trigger(); }
};
}  // namespace

class TestRecentSequence : public QObject {
  Q_OBJECT

 private slots:
  void menuOpensTheFileLastUsed_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("rows");  // what the other file holds when the menu opens it
    QTest::newRow("save as") << 1117 << QList<int>{400, 500};
    QTest::newRow("load") << 1038 << QList<int>{300};
    QTest::newRow("new") << 1040 << QList<int>{};
  }
  void menuOpensTheFileLastUsed() {
    QFETCH(int, command);
    QFETCH(QList<int>, rows);
    CWindow w;
    const QString other = w.Path("other.mdb");
    if (command == 1038) MakeStepSequence(other, {300});
    QVERIFY(w.Start());
    w.Add(400);
    w.Add(500);
    w.ui.fileAnswers.push_back({other});
    w.dlg->OnCommand(command);
    QCOMPARE(w.ui.Texts(), QStringList{});
    // Edits after a save as go to data.mdb; after load or new, to the other file.
    if (command == 1117) w.Add(600);

    QVERIFY(w.Restart());
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());  // a start opens data.mdb, whatever was last used
    QVERIFY(w.StepTimesShown() != rows);
    w.OpenLast();
    QCOMPARE(w.ui.Texts(), QStringList{});
    QCOMPARE(w.dlg->m_strDbPath, other);
    QCOMPARE(w.StepTimesShown(), rows);
    QCOMPARE(w.dlg->windowTitle(), other + U(Str::kTitleSuffix));
    // "[最近]" "序列=" in GBK, as config.ini is written.
    const QByteArray kept = "[" + QByteArray::fromHex("d7eebdfc") + "]\r\n" + QByteArray::fromHex("d0f2c1d0") + "=" +
                            QFile::encodeName(QDir::toNativeSeparators(other)) + "\r\n";
    QVERIFY(ReadRaw(w.Path("config.ini")).contains(kept));
  }

  // Nothing kept yet, or the file gone: the operator is told, data.mdb stays open.
  void nothingToOpenIsSaid() {
    CWindow w;
    QVERIFY(w.Start());
    w.Add(400);
    w.OpenLast();
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kNoLastSequence)});
    const QString other = w.Path("gone.mdb");
    w.ui.fileAnswers.push_back({other});
    w.dlg->OnCommand(1117);
    QVERIFY(QFile::remove(other));
    w.OpenLast();
    QCOMPARE(w.ui.Texts().last(), Str::T(Str::kLastSequenceGone).arg(QDir::toNativeSeparators(other)));
    QCOMPARE(w.dlg->m_strDbPath, w.DbPath());
    QCOMPARE(w.StepTimesShown(), QList<int>{400});
  }
};

QTEST_MAIN(TestRecentSequence)
#include "tst_recent_sequence.moc"
