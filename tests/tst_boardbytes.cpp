// Bytes that must never reach the board: 255 ends a message or a record, 254
// ends the data file, and neither ever carries a duration or a position,
// whatever the speed field, a row of a file from another tool, or a paste
// holds. Read on a real pseudo-terminal and in the files written; rows at the
// column limits go through Copy and Paste and come back as they were, marked
// where the board gets something else.
#include "app/IntCheck.h"
#include "app/PelmoraDlg.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

// A sequence of `rows` (step time, channel 1; the others at 125) in a new file.
void MakeRows(const QString& path, const QList<QPair<int, int>>& rows) {
  CreateSequenceDatabase(path);
  for (const auto& [stepTime, ch1] : rows) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, stepTime);
    g_recordset.SetFieldValue(kColTotalTime, 0);
    for (int k = 1; k <= 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k - 1, k == 1 ? ch1 : 125);
    g_recordset.Update();
  }
  CloseSequenceDatabase();
}

// A message holds 255 once, as its last byte, and no 254.
void CheckMessage(const QByteArray& msg) {
  QVERIFY2(!msg.isEmpty(), "nothing was sent");
  QCOMPARE(msg.count(char(255)), 1);
  QVERIFY2(msg.endsWith(char(255)), msg.toHex(' ').constData());
  QCOMPARE(msg.count(char(254)), 0);
}

QString RangeText() { return IntegerRangeMessage(0, 5000); }

}  // namespace

class TestBoardBytes : public QObject {
  Q_OBJECT
 private slots:
  // The speed field takes 0..5000 like the other entries; what it takes
  // reaches the board as a duration of 0..250.
  void speedField_data() {
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("duration");  // -1: refused, nothing sent
    QTest::newRow("-20") << "-20" << -1;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("5000") << "5000" << 250;
    QTest::newRow("5020") << "5020" << -1;
    QTest::newRow("5100") << "5100" << -1;
  }
  void speedField() {
    QFETCH(QString, speed);
    QFETCH(int, duration);
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->Edit(1023)->setText(QStringLiteral("200"));  // a position other than the one last sent
    w.dlg->Edit(1047)->setText(speed);
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);  // 发送
    const QByteArray sent = w.pty.Read(200);
    if (duration < 0) {
      QCOMPARE(w.ui.Texts(), QStringList{RangeText()});
      QCOMPARE(sent, QByteArray());
      return;
    }
    QCOMPARE(w.ui.Texts(), QStringList());
    CheckMessage(sent);
    QCOMPARE(int(quint8(sent[0])), 2);
    QCOMPARE(int(quint8(sent[1])), duration);
  }

  // Rows from another tool with step times beyond the fields' range: played
  // (下一个) and exported, the duration is held at 250; the list marks the
  // step time; a click shows 5000 in 时间间隔, and the next command is not
  // refused for it.
  void rowsBeyondTheRange_data() {
    QTest::addColumn<int>("stepTime");
    QTest::newRow("5080 (would be 254)") << 5080;
    QTest::newRow("5100 (would be 255)") << 5100;
    QTest::newRow("32767") << 32767;
  }
  void rowsBeyondTheRange() {
    QFETCH(int, stepTime);
    CTestWindow w;
    MakeRows(w.Path("data.mdb"), {{stepTime, 200}, {stepTime, 30}});
    QVERIFY(w.Start());
    CRecordList* list = w.dlg->m_listRecords;
    QCOMPARE(list->GetItemCount(), 2);
    const QModelIndex timeCell = list->model()->index(0, 1);
    QVERIFY(timeCell.data(CRecordListModel::kTooFastRole).toBool());
    QVERIFY(timeCell.data(Qt::AccessibleDescriptionRole).toString().contains(QString::number(stepTime)));
    QVERIFY(!list->model()->index(0, 2).data(CRecordListModel::kTooFastRole).toBool());

    // Played: both rows, one message each.
    list->SetSelectionMark(0);
    for (int i = 0; i < 2; ++i) {
      w.dlg->OnCommand(1045, CPelmoraDlg::CmdSource::Button);  // 下一个
      const QByteArray msg = w.pty.Read(200);
      CheckMessage(msg);
      QCOMPARE(int(quint8(msg[1])), 250);
    }
    QCOMPARE(w.ui.Texts(), QStringList());

    // Exported: 0, records of (duration, items, 255), 254; the text the same numbers.
    QDir::setCurrent(w.dir.path());
    w.dlg->OnCommand(1099, CPelmoraDlg::CmdSource::Button);  // 生成文件 (its question answered OK)
    const QByteArray bin = ReadRaw(w.Path("data_H.bin"));
    QCOMPARE(int(quint8(bin[0])), 0);
    QVERIFY(bin.endsWith(char(254)));
    QCOMPARE(bin.count(char(254)), 1);
    QCOMPARE(bin.count(char(255)), 2);
    QCOMPARE(int(quint8(bin[1])), 250);
    const int second = bin.indexOf(char(255)) + 1;
    QCOMPARE(int(quint8(bin[second])), 250);
    QStringList numbers;
    for (char b : bin.mid(1)) numbers << QString::number(quint8(b));
    QCOMPARE(QString::fromLatin1(ReadRaw(w.Path("data_D.txt"))), numbers.join(u','));

    // A click leaves a value the interval takes.
    w.ui.messages.clear();
    list->SetSelectionMark(1);
    w.dlg->OnRecordListClick();
    QCOMPARE(w.dlg->GetDlgItemText(1042), QStringLiteral("5000"));
    w.dlg->Edit(1023)->setText(QStringLiteral("100"));
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);  // any command that takes the window's values
    QCOMPARE(w.ui.Texts(), QStringList());
    CheckMessage(w.pty.Read(200));
  }

  // Copy puts a row on the clipboard that Paste takes back, at the limits of
  // the columns; the pasted row is marked where the board gets something else.
  void copyAndPasteRoundTrip_data() {
    QTest::addColumn<int>("stepTime");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("marked");
    QTest::newRow("limits of the board") << 0 << 250 << false;
    QTest::newRow("a limit of 1000 in config.ini") << 5000 << 1000 << true;
    QTest::newRow("smallint high") << 32767 << 32767 << true;
    QTest::newRow("smallint low") << -32768 << -32768 << true;
    QTest::newRow("quick step") << 20 << 0 << false;
  }
  void copyAndPasteRoundTrip() {
    QFETCH(int, stepTime);
    QFETCH(int, position);
    QFETCH(bool, marked);
    CTestWindow w;
    MakeRows(w.Path("data.mdb"), {{200, 125}, {stepTime, position}});
    QVERIFY(w.Start());
    CRecordList* list = w.dlg->m_listRecords;
    list->SetSelectionMark(1);
    w.dlg->OnCommand(ID_EDIT_COPY_ROW);
    w.dlg->OnCommand(ID_EDIT_PASTE_ROWS);
    QCOMPARE(w.ui.Texts(), QStringList());
    const QList<QList<int>> rows = PoseRows(w.Path("data.mdb"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2], rows[1]);
    QCOMPARE(rows[2][0], stepTime);
    QCOMPARE(rows[2][1], position);
    // The pasted line repeats the one before: only values beyond the board carry marks.
    const bool timeMarked = list->model()->index(2, 1).data(CRecordListModel::kTooFastRole).toBool();
    const bool channelMarked = list->model()->index(2, 2).data(CRecordListModel::kTooFastRole).toBool();
    QCOMPARE(timeMarked || channelMarked, marked);
    QCOMPARE(!list->model()->index(2, 2).data(Qt::ToolTipRole).toString().isEmpty(), marked);
  }
};

QTEST_MAIN(TestBoardBytes)
#include "tst_boardbytes.moc"
