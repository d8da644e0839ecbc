// The channel lanes: each channel's path as the board model moves it, for a
// table of rows, sample for sample against BoardPath::Trace; the lanes drawn
// under offscreen (the path where the model puts it, too-fast moves in the
// mark colour); shown and folded lanes, their height and scrolling, kept in
// config.ini in a section of their own; a drag of a row's point (within the
// range, Shift finer, one write per drag, the slider following) on a real
// main window, written to the file and undone in one step.
#include "app/PelmoraDlg.h"
#include "config/ChannelConfig.h"
#include "res/Templates.h"
#include "sequence/SequenceDb.h"
#include "support/BakedRows.h"
#include "support/FakeTimelineHost.h"
#include "support/SequenceFile.h"
#include "support/TimelineWindow.h"
#include "timeline/ChannelLanes.h"
#include "timeline/ChannelPath.h"
#include "timeline/LaneSettings.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QSlider>
#include <QtTest>

namespace {

using Rows = std::vector<BoardPath::Row>;

BoardPath::Row R(int stepTime, int ch1) {
  BoardPath::Row r;
  r.stepTime = stepTime;
  r.pose.fill(125);
  r.pose[0] = ch1;
  return r;
}

TimelineRow TR(int stepTime, std::initializer_list<std::pair<int, int>> channels) {
  TimelineRow r;
  r.stepTime = stepTime;
  r.pose.fill(125);
  for (auto [k, v] : channels) r.pose[size_t(k)] = v;
  return r;
}

// Whether a pixel near (x, y) has about the colour `c`.
bool ColourNear(const QImage& img, double x, double y, const QColor& c, int radius = 2) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
      if (!img.rect().contains(p)) continue;
      const QColor got = img.pixelColor(p);
      if (std::abs(got.red() - c.red()) < 40 && std::abs(got.green() - c.green()) < 40 &&
          std::abs(got.blue() - c.blue()) < 40)
        return true;
    }
  return false;
}

const QColor kCurve(0x1F, 0x5F, 0xA8);
const QColor kTooFast(0xB7, 0x1C, 0x1C);

}  // namespace

class TestChannelLanes : public QObject {
  Q_OBJECT
 private slots:
  void pathFollowsTheBoardModel_data();
  void pathFollowsTheBoardModel();
  void lanesDrawThePath();
  void lanesFoldShrinkAndScroll();
  void settingsKeptInTheirOwnSection();
  void dragSetsOnePositionPerDrag();
  void dragOnTheWindowWritesAndUndoes();
};

// Rates in each class (the class's speed decides when the channel arrives),
// above 400 (there at once, marked), no change, direction changes.
void TestChannelLanes::pathFollowsTheBoardModel_data() {
  QTest::addColumn<QList<int>>("steps");    // step time, position of channel 1, ...
  QTest::addColumn<QList<int>>("arrive");   // per row: ms after its start when it arrives (-1: never within it)
  QTest::addColumn<QList<int>>("tooFast");  // per row: 1 when marked
  QTest::newRow("class 1: 8 per s") << QList<int>{1000, 133} << QList<int>{889} << QList<int>{0};
  QTest::newRow("class 7: 100 per s") << QList<int>{1000, 225} << QList<int>{990} << QList<int>{0};
  QTest::newRow("class 12: 349 per s") << QList<int>{140, 174} << QList<int>{140} << QList<int>{0};
  QTest::newRow("class 13: 400 per s") << QList<int>{200, 45} << QList<int>{200} << QList<int>{0};
  QTest::newRow("above 400: at once, marked") << QList<int>{120, 25} << QList<int>{0} << QList<int>{1};
  QTest::newRow("no change") << QList<int>{500, 125, 500, 125} << QList<int>{0, 0} << QList<int>{0, 0};
  QTest::newRow("up, down, up") << QList<int>{1000, 225, 500, 175, 120, 250} << QList<int>{990, 496, 0}
                                << QList<int>{0, 0, 1};
  QTest::newRow("130 ms held 120: not there yet") << QList<int>{130, 170} << QList<int>{-1} << QList<int>{0};
}

void TestChannelLanes::pathFollowsTheBoardModel() {
  QFETCH(QList<int>, steps);
  QFETCH(QList<int>, arrive);
  QFETCH(QList<int>, tooFast);
  Rows rows;
  for (int i = 0; i + 1 < steps.size(); i += 2) rows.push_back(R(steps[i], steps[i + 1]));
  const std::vector<PathSegment> path = ChannelPath(CentredPose(), rows, 0);
  QCOMPARE(int(path.size()), int(rows.size()));
  qint64 total = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const PathSegment& s = path[i];
    QCOMPARE(s.startMs, total);
    total += BoardPath::RowSpanMs(rows[i].stepTime);
    QCOMPARE(s.endMs, total);
    QCOMPARE(int(s.tooFast), tooFast[int(i)]);
    if (arrive[int(i)] >= 0) {
      QVERIFY2(std::abs(s.arriveMs - double(s.startMs) - arrive[int(i)]) < 1.0,
               qPrintable(QStringLiteral("row %1 arrives %2").arg(i).arg(s.arriveMs - double(s.startMs))));
      QCOMPARE(s.endAt, double(s.target));
    } else {
      QVERIFY(s.arriveMs > double(s.endMs));
      QVERIFY(s.endAt != double(s.target));
    }
    if (i > 0) QCOMPARE(s.from, path[i - 1].endAt);
  }
  // Sample for sample, the board model's trace of the same rows (and the
  // channel standing still after the last one).
  const int count = int(total / 20) + 10;
  const std::vector<double> trace = BoardPath::Trace(CentredPose(), rows, 0, count);
  for (int n = 0; n < count; ++n) {
    const qint64 t = qint64(n) * 20;
    const auto seg = std::find_if(path.begin(), path.end(), [t](const PathSegment& s) { return t < s.endMs; });
    const double at = seg == path.end() ? path.back().At(double(t)) : seg->At(double(t));
    QVERIFY2(std::abs(at - trace[size_t(n)]) < 1e-9,
             qPrintable(QStringLiteral("%1 ms: lane %2, board %3").arg(t).arg(at).arg(trace[size_t(n)])));
  }
}

void TestChannelLanes::lanesDrawThePath() {
  CHostedTimelineView hosted;
  QVERIFY(hosted.Show(900, 500));
  CTimelineView& view = hosted.view;
  // Channel 1: up at 101 per s over 1 s, then down at once (too fast).
  view.SetRows({TR(1000, {{0, 225}}), TR(120, {{0, 25}}), TR(500, {{0, 25}})});
  view.SetScale(TimelineScale{4, 0});
  CChannelLanes* lanes = view.ChannelLanes();
  lanes->SetSettings(LaneSettings{});
  QCOMPARE(int(lanes->Shown().size()), 16);
  QVERIFY(lanes->LaneHeight() >= 20);
  const QImage img = lanes->grab().toImage();
  const TimelineScale& s = view.Scale();
  const PathSegment& up = lanes->Path(0)[0];
  for (double ms : {100.0, 500.0, 900.0})
    QVERIFY2(ColourNear(img, s.X(ms), lanes->Y(0, up.At(ms)), kCurve), qPrintable(QString::number(ms)));
  // Level after it arrives.
  QVERIFY(ColourNear(img, s.X(995), lanes->Y(0, 225), kCurve));
  QVERIFY(!ColourNear(img, s.X(500), lanes->Y(0, 225), kCurve, 1));
  // The fall the board cannot make, in the mark colour, at the second row's start.
  QVERIFY(ColourNear(img, s.X(1000), lanes->Y(0, 125), kTooFast));
  QVERIFY(!ColourNear(img, s.X(500), lanes->Y(0, 125), kTooFast));
  // Channel 2 stands still at 125 in its own lane.
  QVERIFY(ColourNear(img, s.X(700), lanes->Y(1, 125), kCurve));

  // Zoomed out to 10,000 rows: still a path in every pixel column of it.
  std::vector<TimelineRow> many;
  for (int i = 0; i < 10000; ++i) many.push_back(TR(120, {{0, i % 2 ? 100 : 140}}));
  view.SetRows(many);
  view.ZoomAll();
  const QImage all = lanes->grab().toImage();
  const TimelineScale& z = view.Scale();
  QVERIFY(ColourNear(all, z.X(600000), lanes->Y(0, 120), kCurve, 1));
}

void TestChannelLanes::lanesFoldShrinkAndScroll() {
  CHostedTimelineView hosted;
  QVERIFY(hosted.Show(900, 400));
  CTimelineView& view = hosted.view;
  view.SetRows({TR(500, {{2, 100}, {9, 200}}), TR(500, {{2, 150}, {9, 200}})});
  CChannelLanes* lanes = view.ChannelLanes();
  LaneSettings s;
  s.laneHeight = 40;
  lanes->SetSettings(s);
  // Sixteen lanes of 40 px do not fit: they scroll, and the keys keep the current lane in sight.
  QVERIFY(16 * 40 > lanes->height());
  lanes->setFocus();
  for (int i = 0; i < 15; ++i) QTest::keyClick(lanes, Qt::Key_Down);
  QCOMPARE(lanes->CurrentChannel(), 15);
  QVERIFY(lanes->Offset() > 0);
  QVERIFY(lanes->LaneTop(15) + 40 <= lanes->height());
  QVERIFY(lanes->LaneTop(15) >= 0);
  // Folded to the channels in use: channel 3 moves; channel 10 stands at 200 throughout.
  s.onlyInUse = true;
  lanes->SetSettings(s);
  QCOMPARE(lanes->Shown(), std::vector<int>({2}));
  QCOMPARE(lanes->Offset(), 0);
  // A few pixels a lane: all sixteen in 64 px, none scrolled away, the path still drawn.
  s.onlyInUse = false;
  s.laneHeight = kMinLaneHeight;
  lanes->SetSettings(s);
  QCOMPARE(int(lanes->Shown().size()), 16);
  QCOMPARE(lanes->LaneTop(15), 15 * kMinLaneHeight);
  const QImage img = lanes->grab().toImage();
  QVERIFY(ColourNear(img, view.Scale().X(700), lanes->Y(2, 150), kCurve, 1));
  // Hidden channels leave no lane.
  s.shown.fill(false);
  s.shown[9] = true;
  lanes->SetSettings(s);
  QCOMPARE(lanes->Shown(), std::vector<int>({9}));
  QCOMPARE(lanes->ChannelAtY(1), 9);
}

void TestChannelLanes::settingsKeptInTheirOwnSection() {
  QTemporaryDir dir;
  const QString path = dir.filePath("config.ini");
  QVERIFY(WriteDefaultConfig(path));
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  QCOMPARE(ReadLaneSettings(path), LaneSettings{});
  LaneSettings s;
  s.shown[3] = false;
  s.shown[15] = false;
  s.onlyInUse = true;
  s.laneHeight = 6;
  QCOMPARE(WriteLaneSettings(path, s), QString());
  QCOMPARE(ReadLaneSettings(path), s);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray after = f.readAll();
  QVERIFY(after.startsWith(before));  // every channel's section as it was
  QVERIFY(after.contains(QStringLiteral("[通道曲线]").toLocal8Bit()) || after.contains("\xCD\xA8\xB5\xC0\xC7\xFA\xCF\xDF"));
  // The height is held within its bounds when the file says otherwise.
  s.laneHeight = 1000;
  QCOMPARE(WriteLaneSettings(path, s), QString());
  QCOMPARE(ReadLaneSettings(path).laneHeight, kMaxLaneHeight);
  // Through the widget: a change of the fold is kept.
  CFakeTimelineHost host;
  host.config = path;
  CTimelineView view(&host);
  QCOMPARE(view.ChannelLanes()->Settings().onlyInUse, true);
  view.findChild<QCheckBox*>()->setChecked(false);
  QCOMPARE(ReadLaneSettings(path).onlyInUse, false);
}

void TestChannelLanes::dragSetsOnePositionPerDrag() {
  CHostedTimelineView hosted;
  QVERIFY(hosted.Show(900, 600));
  CTimelineView& view = hosted.view;
  CFakeTimelineHost& host = hosted.host;
  view.SetRows({TR(500, {{0, 100}}), TR(500, {{0, 120}})});
  view.SetScale(TimelineScale{5, 0});
  CChannelLanes* lanes = view.ChannelLanes();
  LaneSettings s;
  s.laneHeight = 40;
  lanes->SetSettings(s);
  const double perPx = 250.0 / 37.0;  // the channel's range over the lane's inner height
  const QPoint point(int(std::lround(view.Scale().X(500))), int(std::lround(lanes->Y(0, 100))));
  QCOMPARE(lanes->PointAt(0, point.x(), point.y()), 0);
  struct Case {
    int dy;
    Qt::KeyboardModifiers mods;
    int want;
  };
  for (const Case& c : {Case{-10, Qt::NoModifier, 100 + int(std::lround(10 * perPx))},
                        Case{-10, Qt::ShiftModifier, 100 + int(std::lround(10 * perPx * 0.2))},
                        Case{-100, Qt::NoModifier, 250}, Case{+100, Qt::NoModifier, 0}}) {
    host.changes.clear();
    host.follows.clear();
    QTest::mousePress(lanes, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseMove(lanes, point + QPoint(0, c.dy / 2));
    QTest::mouseMove(lanes, point + QPoint(0, c.dy));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point + QPoint(0, c.dy)), lanes->mapToGlobal(QPointF(point + QPoint(0, c.dy))),
                        Qt::LeftButton, Qt::NoButton, c.mods);
    QApplication::sendEvent(lanes, &release);
    QCOMPARE(host.changes.size(), size_t(1));
    QCOMPARE(host.changes[0], (std::array<int, 3>{0, 0, c.want}));
    QVERIFY(!host.follows.empty());
    QCOMPARE(host.follows.back(), std::make_pair(0, c.want));
    QCOMPARE(host.selected, 0);
  }
  // Escape drops the drag: nothing written, the board goes back.
  host.changes.clear();
  QTest::mousePress(lanes, Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseMove(lanes, point + QPoint(0, -10));
  QTest::keyClick(lanes, Qt::Key_Escape);
  QTest::mouseRelease(lanes, Qt::LeftButton, Qt::NoModifier, point + QPoint(0, -10));
  QVERIFY(host.changes.empty());
  QCOMPARE(host.follows.back(), std::make_pair(0, 100));
  // The keyboard: Ctrl+Up one step up for the selected row.
  host.selected = 1;
  view.SetSelected(1);
  QTest::keyClick(lanes, Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(host.changes.size(), size_t(1));
  QCOMPARE(host.changes[0], (std::array<int, 3>{1, 0, 121}));
}

void TestChannelLanes::dragOnTheWindowWritesAndUndoes() {
  CTimelineTestWindow w(CTimelineTestWindow::Medium::Real);
  MakeSequenceOf(
      w.DbPath(), {500, 500, 500}, [](int) { return 0; }, [](int i, int k) { return k == 0 ? 100 + 10 * i : 125; });
  QVERIFY(w.OpenTimeline());
  CTimelineView* view = w.View();
  view->SetScale(TimelineScale{5, 0});
  CChannelLanes* lanes = view->ChannelLanes();
  LaneSettings s;
  s.laneHeight = 40;
  lanes->SetSettings(s);
  w.dlg->OnEnableSliders();  // live control on: the slider follows the drag
  QVERIFY(w.dlg->m_bSlidersEnabled);
  const QPoint point(int(std::lround(view->Scale().X(1000))), int(std::lround(lanes->Y(0, 110))));
  QTest::mousePress(lanes, Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseMove(lanes, point + QPoint(0, -5));
  const int preview = 110 + int(std::lround(5 * 250.0 / 37.0));
  QCOMPARE(w.dlg->m_sliderCh[0]->value(), preview);
  QTest::mouseRelease(lanes, Qt::LeftButton, Qt::NoModifier, point + QPoint(0, -5));
  QCOMPARE(ColumnValues(w.Path("data.mdb"), QStringLiteral("通道1")), QList<int>({100, preview, 120}));
  QCOMPARE(view->Blocks().Row(1).pose[0], preview);
  w.dlg->OnCommand(ID_EDIT_UNDO, CPelmoraDlg::CmdSource::Menu);
  QCOMPARE(ColumnValues(w.Path("data.mdb"), QStringLiteral("通道1")), QList<int>({100, 110, 120}));
  QCOMPARE(view->Blocks().Row(1).pose[0], 110);
}

QTEST_MAIN(TestChannelLanes)
#include "tst_channel_lanes.moc"
