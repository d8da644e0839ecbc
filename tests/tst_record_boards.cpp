// Recording a channel of a second board through the real window: the record
// dialog's boxes show the board the window shows, the armed channel goes out
// live on its own board's line (board 1's line gets no live message), the
// rows play every other channel of both boards, and the pass written keeps
// board 2's channels of every row in "ExtraChannels"; one 撤销 gives the file
// back exactly.
#include "app/PelmoraDlg.h"
#include "config/ChannelConfig.h"
#include "record/RecordDlg.h"
#include "res/Templates.h"
#include "sequence/BoardPath.h"
#include "sequence/RecordList.h"
#include "support/BoardTap.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/SequenceRows.h"
#include "support/Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSlider>
#include <QtTest>

namespace {

// Messages as (type, [(index, position)]) from bytes: 1 index position 255,
// or 2 duration [rate] index position ... 255.
struct Message {
  int type = 0;
  std::vector<std::pair<int, int>> items;
};
std::vector<Message> Messages(const QByteArray& bytes) {
  std::vector<Message> out;
  for (const QByteArray& m : bytes.split(char(0xFF))) {
    if (m.isEmpty()) continue;
    Message msg;
    msg.type = quint8(m[0]);
    if (msg.type == 1 && m.size() == 3) msg.items.push_back({quint8(m[1]), quint8(m[2])});
    for (int i = 2; msg.type == 2 && i + 1 < m.size();) {
      if (quint8(m[i]) >= 201 && quint8(m[i]) <= 226) ++i;
      if (i + 1 < m.size()) msg.items.push_back({quint8(m[i]), quint8(m[i + 1])});
      i += 2;
    }
    out.push_back(msg);
  }
  return out;
}

struct CBoardsWindow : CTestWindow {
  CBoardTap tap2;
  bool StartWithBoard2() {
    const QString path = Path(QStringLiteral("config.ini"));
    if (!WriteDefaultConfig(path)) return false;
    // [板2] 端口=<board 2's pseudo-terminal>
    WriteRaw(path, ReadRaw(path) + "[\xB0\xE5" "2]\r\n\xB6\xCB\xBF\xDA=" + QFile::encodeName(tap2.pty.SlavePath()) + "\r\n");
    return Start();
  }
  void ShowBoard(int index) {
    QComboBox* box = dlg->findChild<QComboBox*>(QStringLiteral("boardSelector"));
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // A row of 1000 ms: channel 3 at `ch3`, channel 20 at `ch20`.
  void AddRow(int ch3, int ch20) {
    ShowBoard(1);
    dlg->m_sliderCh[3]->setValue(ch20);
    ShowBoard(0);
    dlg->m_sliderCh[2]->setValue(ch3);
    dlg->SetDlgItemText(1042, QStringLiteral("1000"));
    dlg->OnCommand(1036, CPelmoraDlg::CmdSource::Button);  // 添加
  }
  QString File() const { return Path(QStringLiteral("data.mdb")); }
};

}  // namespace

class TestRecordBoards : public QObject {
  Q_OBJECT
 private slots:
  void aChannelOfBoard2Recorded() {
    CBoardsWindow w;
    QVERIFY(w.StartWithBoard2());
    CPelmoraDlg& d = *w.dlg;
    w.AddRow(60, 40);
    w.AddRow(190, 200);
    w.AddRow(80, 90);
    const QStringList before = StoredRows(w.File()) + ExtraChannelEntries(w.File());
    QCOMPARE(ExtraChannelEntries(w.File(), 125), (QStringList{"1:20=40", "2:20=200", "3:20=90"}));

    w.ShowBoard(1);
    d.OnCommand(ID_RECORD);
    auto* rec = d.findChild<CRecordDlg*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(rec);
    const QList<QCheckBox*> boxes = rec->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 16);
    QCOMPARE(boxes[0]->text(), QString::fromUtf8("通道17"));
    QCOMPARE(boxes[3]->accessibleName().isEmpty() ? boxes[3]->text() : boxes[3]->accessibleName(),
             QString::fromUtf8("通道20"));
    // Armed by keyboard: the box of channel 20, Space.
    rec->show();
    boxes[3]->setFocus();
    QTest::keyClick(boxes[3], Qt::Key_Space);
    QCOMPARE(rec->Armed(), (ArmedChannels{19}));
    QCOMPARE(rec->ArmedMask(), quint16(0));
    // Board 1 shown: its own channels in the boxes, channel 20 still armed.
    w.ShowBoard(0);
    QCOMPARE(boxes[3]->text(), QString::fromUtf8("通道4"));
    QVERIFY(!boxes[3]->isChecked());
    w.ShowBoard(1);
    QVERIFY(boxes[3]->isChecked());

    rec->findChildren<QComboBox*>()[0]->setCurrentIndex(1);  // from 0
    w.pty.Drain();
    const int board2Before = w.tap2.Bytes().size();
    rec->StartPass();
    const auto endPass = qScopeGuard([rec] {
      if (rec->Recording()) rec->StopPass();
    });
    QTRY_VERIFY(d.m_sliderCh[3]->isEnabled());  // channel 20's slider is the hand's
    QByteArray board1;
    QElapsedTimer t;
    t.start();
    int step = 0;
    while (t.elapsed() < 2000) {
      d.m_sliderCh[3]->setValue(100 + (step++ % 50));  // the hand on channel 20
      board1 += w.pty.ReadN(1 << 20, 20);
    }
    // Key 9: the armed channel at 90 % of its range (0..250).
    QTest::keyClick(rec, Qt::Key_9);
    QCOMPARE(d.m_sliderCh[3]->value(), 225);
    QTest::qWait(300);
    rec->StopPass();
    board1 += w.pty.Read(200);

    int live2 = 0;
    for (const Message& m : Messages(w.tap2.Bytes().mid(board2Before))) {
      for (const auto& [index, pos] : m.items) {
        if (m.type == 1) QCOMPARE(index, 3);
        else QVERIFY2(index != 3, "a row sent the armed channel to board 2");
      }
      live2 += m.type == 1;
    }
    QVERIFY2(live2 >= 10, qPrintable(QString::number(live2)));
    int rows1 = 0;
    for (const Message& m : Messages(board1)) {
      QCOMPARE(m.type, 2);  // board 1 gets the rows, nothing live
      ++rows1;
    }
    QVERIFY(rows1 >= 2);

    QVERIFY(rec->Preview().has_value());
    QVERIFY(rec->WritePass());
    const QList<QList<int>> stored = PoseRows(w.File());
    QVERIFY(stored.size() >= 3);
    QCOMPARE(ExtraChannelEntries(w.File()).size(), 16 * stored.size());  // every row, every channel of board 2
    // Board 1's channel 3 stands at each old boundary as it did.
    qint64 end = 0;
    const std::map<qint64, int> was{{1000, 60}, {2000, 190}, {3000, 80}};
    for (const QList<int>& r : stored) {
      end += BoardPath::RowSpanMs(r[0]);
      if (was.count(end)) QCOMPARE(r[3], was.at(end));
    }
    QCOMPARE(end, 3000);
    const QStringList entries = ExtraChannelEntries(w.File(), 125);
    QVERIFY2(entries.last().endsWith(QStringLiteral(":20=225")), qPrintable(entries.join(u' ')));

    d.OnCommand(ID_EDIT_UNDO);
    QCOMPARE(StoredRows(w.File()) + ExtraChannelEntries(w.File()), before);
  }
};

QTEST_MAIN(TestRecordBoards)
#include "tst_record_boards.moc"
