// The record list's marks with another board shown: the too-fast marks are
// that board's own (each line a move of its channels from the line before),
// so a line too fast on board 2 is marked there though board 1's channels
// are slow; with board 1 shown again the marks are board 1's. The speed
// limit's marks, of board 1's channels, are not put on another board's.
#include "sequence/RecordList.h"

#include <QtTest>

namespace {

constexpr int kTooFast = CRecordListModel::kTooFastRole;

RecordLine Line(int stepTime, int ch1) {
  RecordLine l;
  l.fill(125);
  l[0] = stepTime;
  l[1] = ch1;
  return l;
}

std::array<int, 16> Board(int first) {
  std::array<int, 16> p;
  p.fill(125);
  p[0] = first;
  return p;
}

// Board 1: 125 -> 100 over 200 ms (125 a second). Board 2's first channel:
// 125 -> 10 over 200 ms (575 a second, beyond 400).
void Fill(CRecordListModel& m) {
  m.SetColumnTitles(QStringList(18, QString()));
  m.SetLines({Line(200, 125), Line(200, 100)});
}

}  // namespace

class TestBoardMarks : public QObject {
  Q_OBJECT
 private slots:
  void tooFastOnTheBoardShown() {
    CRecordListModel m;
    Fill(m);
    QVERIFY(!m.index(1, 2).data(kTooFast).toBool());
    m.SetShownChannels({Board(125), Board(10)});
    QVERIFY(m.index(1, 2).data(kTooFast).toBool());
    QVERIFY(!m.index(0, 2).data(kTooFast).toBool());
    const QString tip = m.index(1, 2).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(QStringLiteral("125")) && tip.contains(QStringLiteral("10")) &&
                 tip.contains(QStringLiteral("575")),
             qPrintable(tip));
    m.SetShownChannels({});
    QVERIFY(!m.index(1, 2).data(kTooFast).toBool());
  }

  // Board 1's channel 1 limited to 10 a second makes line 2 late; board 2 shown has no such mark.
  void limitMarksStayWithBoardOne() {
    CRecordListModel m;
    Fill(m);
    SpeedLimit::Limits limits{};
    limits[0] = 10;
    m.SetSpeedLimits(limits);
    QVERIFY(m.LimitedLateMs(1, 1) > 0);
    m.SetShownChannels({Board(125), Board(125)});
    QCOMPARE(m.LimitedLateMs(1, 1), 0);
    QVERIFY(!m.index(1, 2).data(CRecordListModel::kLimitedRole).toBool());
  }
};

QTEST_MAIN(TestBoardMarks)
#include "tst_board_marks.moc"
