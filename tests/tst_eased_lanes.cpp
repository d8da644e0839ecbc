// The channel lanes of eased rows: the path drawn is the board model playing
// the baked sub-moves (what the board really does), sample for sample against
// Bake() and BoardPath::Trace for a table of rows, and the lane shows it
// where the plain ramp would not be.
#include "sequence/BoardPath.h"
#include "sequence/EasedRows.h"
#include "support/BakedRows.h"
#include "support/FakeTimelineHost.h"
#include "timeline/ChannelLanes.h"
#include "timeline/EasedPath.h"
#include "timeline/LaneSettings.h"
#include "timeline/TimelineView.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

bool CurveNear(const QImage& img, double x, double y) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QPoint p(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
      if (!img.rect().contains(p)) continue;
      const QColor c = img.pixelColor(p);
      if (std::abs(c.red() - 0x1F) < 40 && std::abs(c.green() - 0x5F) < 40 && std::abs(c.blue() - 0xA8) < 40)
        return true;
    }
  return false;
}

}  // namespace

class TestEasedLanes : public QObject {
  Q_OBJECT
 private slots:
  void pathIsTheBakedSubMovesOnTheBoard_data();
  void pathIsTheBakedSubMovesOnTheBoard();
  void laneDrawsTheEasedPath();
};

void TestEasedLanes::pathIsTheBakedSubMovesOnTheBoard_data() {
  // Per row: ease, step time, channel 1, channel 2.
  QTest::addColumn<QList<int>>("rows");
  QTest::newRow("in, then linear") << QList<int>{1, 1000, 225, 125, 0, 500, 175, 125};
  QTest::newRow("out falling, two channels") << QList<int>{0, 500, 200, 60, 2, 1200, 80, 200};
  QTest::newRow("in-out between plain rows") << QList<int>{0, 300, 140, 125, 3, 2000, 240, 10, 0, 300, 240, 10};
  QTest::newRow("hold then jump, coarse 120 ms") << QList<int>{4, 800, 60, 125, 1, 120, 200, 200};
  QTest::newRow("eased row that moves nothing") << QList<int>{2, 600, 125, 125, 1, 600, 170, 125};
}

void TestEasedLanes::pathIsTheBakedSubMovesOnTheBoard() {
  QFETCH(QList<int>, rows);
  std::vector<EasedRow> eased;
  for (int i = 0; i + 3 < rows.size(); i += 4) {
    EasedRow r{rows[i + 1], CentredPose(), Ease(rows[i])};
    r.pose[0] = rows[i + 2];
    r.pose[1] = rows[i + 3];
    eased.push_back(r);
  }
  const BakeResult baked = Bake(CentredPose(), eased);
  std::vector<BoardPath::Row> plain;
  for (const EasedRow& r : eased) plain.push_back({r.stepTime, r.pose});
  std::vector<BoardPath::Row> sent;
  for (const BakedRow& b : baked.rows) sent.push_back({b.stepTime, b.pose});
  int total = 0;
  for (const BoardPath::Row& r : sent) total += BoardPath::RowSpanMs(r.stepTime);
  bool cut = false;
  for (int k : {0, 1}) {
    const std::vector<PathSegment> path = BakedChannelPath(CentredPose(), plain, baked, k);
    QCOMPARE(path.size(), eased.size());  // one segment per row
    qint64 start = 0;
    for (size_t i = 0; i < eased.size(); ++i) {
      QCOMPARE(path[i].startMs, start);
      start += BoardPath::RowSpanMs(eased[i].stepTime);
      QCOMPARE(path[i].endMs, start);
      cut = cut || !path[i].sub.empty();
    }
    const std::vector<double> trace = BoardPath::Trace(CentredPose(), sent, k, total / 20);
    for (int n = 0; n < total / 20; ++n) {
      const double t = 20.0 * n;
      const auto seg = std::find_if(path.begin(), path.end(), [t](const PathSegment& s) { return t < s.endMs; });
      QVERIFY(seg != path.end());
      QVERIFY2(std::abs(seg->At(t) - trace[size_t(n)]) < 1e-9,
               qPrintable(QStringLiteral("channel %1 at %2 ms: %3, board %4").arg(k).arg(t).arg(seg->At(t)).arg(trace[size_t(n)])));
    }
  }
  QVERIFY(cut);  // every table has a row baked into sub-moves
}

void TestEasedLanes::laneDrawsTheEasedPath() {
  CHostedTimelineView hosted;
  QVERIFY(hosted.Show(900, 500));
  CTimelineView& view = hosted.view;
  // Channel 1 eased in from 125 to 225 over 1 s.
  TimelineRow row;
  row.stepTime = 1000;
  row.pose = CentredPose();
  row.pose[0] = 225;
  row.ease = Ease::In;
  view.SetRows({row});
  view.SetScale(TimelineScale{2, 0});
  CChannelLanes* lanes = view.ChannelLanes();
  LaneSettings settings;
  settings.laneHeight = 120;
  lanes->SetSettings(settings);
  const PathSegment& seg = lanes->Path(0)[0];
  QVERIFY(seg.sub.size() > 1);
  const QImage img = lanes->grab().toImage();
  const TimelineScale& s = view.Scale();
  for (double ms : {300.0, 500.0, 700.0}) {
    QVERIFY2(CurveNear(img, s.X(ms), lanes->Y(0, seg.At(ms))), qPrintable(QString::number(ms)));
    // Where the plain ramp would stand by then (about 101 per second) the lane is empty.
    const double plain = std::min(225.0, 125 + 0.101 * ms);
    QVERIFY(std::abs(plain - seg.At(ms)) > 15);
    QVERIFY2(!CurveNear(img, s.X(ms), lanes->Y(0, plain)), qPrintable(QString::number(ms)));
  }
}

QTEST_MAIN(TestEasedLanes)
#include "tst_eased_lanes.moc"
