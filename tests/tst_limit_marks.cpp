// Rows a speed limit makes late, as the operator sees them: the record list's
// cells (their colour on screen, tooltip and accessible text), the timeline's
// blocks (the mark drawn, the tooltip, the lane's accessible name) and the
// channel lanes (the path under the limit, sample for sample against
// SpeedLimit::LimitedTrace, drawn where it puts the channel). With no
// "[限速]" section in config.ini, nothing drawn or said changes.
//
// The fixture: channel 1 limited to 50 steps/s (class 6, which the board
// ramps at 51 steps/s). Row 1 takes it from 125 to 50 over 5000 ms (15
// steps/s, within the limit); row 2 asks for 50 -> 250 in 500 ms, 400
// steps/s. At 51 steps/s the 200 steps take 3921.6 ms, so row 2 arrives
// 3421.6 ms late: "3422 ms".
#include "app/Gbk.h"
#include "config/IniFile.h"
#include "safety/SafetySettings.h"
#include "safety/SpeedLimit.h"
#include "sequence/RecordList.h"
#include "support/FakeTimelineHost.h"
#include "timeline/ChannelLanes.h"
#include "timeline/ChannelPath.h"
#include "timeline/LaneSettings.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

namespace {

const QColor kLimited(0x9A, 0x4A, 0x00);
const QColor kCurve(0x1F, 0x5F, 0xA8);
const QColor kTooFast(0xB7, 0x1C, 0x1C);

RecordLine Line(int stepTime, int ch1) {
  RecordLine l;
  l.fill(125);
  l[0] = stepTime;
  l[1] = ch1;
  return l;
}

TimelineRow TR(int stepTime, int ch1) {
  TimelineRow r;
  r.stepTime = stepTime;
  r.pose.fill(125);
  r.pose[0] = ch1;
  return r;
}

SpeedLimit::Limits Ch1Limit(int stepsPerSecond) {
  SpeedLimit::Limits l{};
  if (stepsPerSecond > 0) l[0] = stepsPerSecond;
  return l;
}

bool ColourNear(const QImage& img, double x, double y, const QColor& c, int radius = 2) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
      if (!img.rect().contains(p)) continue;
      const QColor got = img.pixelColor(p);
      if (std::abs(got.red() - c.red()) < 30 && std::abs(got.green() - c.green()) < 30 &&
          std::abs(got.blue() - c.blue()) < 30)
        return true;
    }
  return false;
}

// The tooltip a widget shows at `at`.
QString TipAt(QWidget* w, QPoint at) {
  QToolTip::hideText();
  QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
  QCoreApplication::sendEvent(w, &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A record list of the fixture's two lines, shown.
struct CShownList {
  CRecordList list;
  CShownList() {
    QStringList titles{QStringLiteral("#"), QStringLiteral("时间")};
    QList<int> widths{40, 60};
    for (int k = 1; k <= 16; ++k) {
      titles << QStringLiteral("通道%1").arg(k);
      widths << 50;
    }
    list.InsertColumns(titles, widths);
    list.SetLines({Line(5000, 50), Line(500, 250)});
    list.resize(1000, 200);
  }
  QModelIndex Cell(int row, int column) const { return list.model()->index(row, column); }
  QPoint Centre(int row, int column) const { return list.visualRect(Cell(row, column)).center(); }
};

// Everything a cell says, in every role the list answers.
QStringList CellTexts(const QAbstractItemModel* m) {
  QStringList out;
  for (int r = 0; r < m->rowCount(); ++r)
    for (int c = 0; c < m->columnCount(); ++c)
      for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole),
                       int(Qt::BackgroundRole), int(Qt::ForegroundRole), CRecordListModel::kTooFastRole,
                       CRecordListModel::kLimitedRole})
        out << m->index(r, c).data(role).toString();
  return out;
}

}  // namespace

class TestLimitMarks : public QObject {
  Q_OBJECT
 private slots:
  void recordListMarksTheLateCell_data();
  void recordListMarksTheLateCell();
  void blocksMarkTheLateRow();
  void lanesDrawThePathUnderTheLimit_data();
  void lanesDrawThePathUnderTheLimit();
  void noLimitSectionChangesNothing();
};

void TestLimitMarks::recordListMarksTheLateCell_data() {
  QTest::addColumn<int>("limit");  // channel 1's, steps/s; 0: none
  QTest::addColumn<QString>("late");  // what row 2's cell says, empty: not marked
  QTest::newRow("50 per s: late") << 50 << QStringLiteral("3422");
  QTest::newRow("400 per s: on time") << 400 << QString();
  QTest::newRow("no limit") << 0 << QString();
}

void TestLimitMarks::recordListMarksTheLateCell() {
  QFETCH(int, limit);
  QFETCH(QString, late);
  CShownList shown;
  shown.list.SetSpeedLimits(Ch1Limit(limit));
  shown.list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&shown.list));
  const QModelIndex cell = shown.Cell(1, 2);  // row 2, channel 1
  QCOMPARE(cell.data(CRecordListModel::kLimitedRole).toBool(), !late.isEmpty());
  QVERIFY(!shown.Cell(0, 2).data(CRecordListModel::kLimitedRole).toBool());  // row 1 is within the limit
  QVERIFY(!shown.Cell(1, 3).data(CRecordListModel::kLimitedRole).toBool());  // channel 2 stands still
  const QString said = cell.data(Qt::AccessibleDescriptionRole).toString();
  const QString tip = cell.data(Qt::ToolTipRole).toString();
  const QImage img = shown.list.viewport()->grab().toImage();
  const QPoint at = shown.Centre(1, 2);
  if (late.isEmpty()) {
    QVERIFY2(!said.contains(QStringLiteral("限速")), qPrintable(said));
    QVERIFY2(!tip.contains(QStringLiteral("限速")), qPrintable(tip));
    QVERIFY(!ColourNear(img, at.x() + 15, at.y(), kLimited, 1));
    return;
  }
  QVERIFY2(said.endsWith(QStringLiteral("限速，晚到%1 ms").arg(late)), qPrintable(said));
  QVERIFY2(tip.contains(QStringLiteral("第2行受限速")), qPrintable(tip));
  QVERIFY2(tip.contains(QStringLiteral("通道1：限速50步/秒，晚到%1 ms").arg(late)), qPrintable(tip));
  QVERIFY(shown.Cell(1, 5).data(Qt::ToolTipRole).toString() == tip);  // on every cell of the line
  QVERIFY(ColourNear(img, at.x() + 15, at.y(), kLimited, 1));        // beside the number, the mark's colour
  const QPoint first = shown.Centre(0, 2);
  QVERIFY(!ColourNear(img, first.x() + 15, first.y(), kLimited, 1));
  // Selected, the line keeps the mark.
  shown.list.SetSelectionMark(1);
  const QImage selected = shown.list.viewport()->grab().toImage();
  QVERIFY(ColourNear(selected, at.x() + 15, at.y(), kLimited, 1));
  // A change of an earlier line is followed: row 1 now leaves channel 1 at
  // 250, so row 2 asks for nothing and is on time.
  shown.list.SetLine(0, Line(5000, 250));
  QVERIFY(!shown.Cell(1, 2).data(CRecordListModel::kLimitedRole).toBool());
}

void TestLimitMarks::blocksMarkTheLateRow() {
  CHostedTimelineView hosted;
  hosted.host.limits = Ch1Limit(50);
  QVERIFY(hosted.Show(1000, 500));
  CTimelineView& view = hosted.view;
  view.SetRows({TR(5000, 50), TR(500, 250), TR(5000, 250)});
  view.SetScale(TimelineScale{10, 0});  // 10 ms a pixel: row 2 is 50 px wide
  QCOMPARE(view.Blocks().Row(1).limitLateMs, 3422);
  QCOMPARE(view.Blocks().Row(1).limitChannel, 1);
  QCOMPARE(view.Blocks().Row(0).limitLateMs, 0);
  QCOMPARE(view.Blocks().Row(2).limitLateMs, 0);  // it leaves channel 1 as it is
  QWidget* lane = view.BlockLane();
  const TimelineScale& s = view.Scale();
  const int y = CBlockLane::kMarkStrip + 8;  // in the strip along the blocks' top
  const QImage img = lane->grab().toImage();
  QVERIFY(ColourNear(img, s.X(5250), y, kLimited));
  QVERIFY(!ColourNear(img, s.X(2500), y, kLimited));
  QVERIFY(!ColourNear(img, s.X(8000), y, kLimited));
  const QString tip = TipAt(lane, QPoint(int(s.X(5250)), lane->height() / 2));
  QVERIFY2(tip.contains(QStringLiteral("限速：通道1晚到3422 ms")), qPrintable(tip));
  QVERIFY(!TipAt(lane, QPoint(int(s.X(2500)), lane->height() / 2)).contains(QStringLiteral("限速")));
  // The lane of channel 1 says it at row 2; channel 2's does not.
  CChannelLanes* lanes = view.ChannelLanes();
  lanes->SetSettings(LaneSettings{});
  const int mid = lanes->LaneHeight() / 2;
  const QString laneTip = TipAt(lanes, QPoint(int(s.X(5250)), lanes->LaneTop(0) + mid));
  QVERIFY2(laneTip.contains(QStringLiteral("限速50步/秒：晚到3422 ms")), qPrintable(laneTip));
  QVERIFY(!TipAt(lanes, QPoint(int(s.X(5250)), lanes->LaneTop(1) + mid)).contains(QStringLiteral("限速")));
  view.SetSelected(1);
  QVERIFY2(lane->accessibleName().contains(QStringLiteral("限速：通道1晚到3422 ms")), qPrintable(lane->accessibleName()));
  view.SetSelected(0);
  QVERIFY(!lane->accessibleName().contains(QStringLiteral("限速")));
}

void TestLimitMarks::lanesDrawThePathUnderTheLimit_data() {
  QTest::addColumn<QList<int>>("steps");  // step time, channel 1's position, ...
  QTest::addColumn<int>("limit");
  // Late, then rows that leave it as it is while it is still on its way.
  QTest::newRow("50: 400 asked, then held") << QList<int>{5000, 50, 500, 250, 500, 250, 3000, 250} << 50;
  // Turned back before it arrives: from where it stands, at the limit again.
  QTest::newRow("50: turned back on the way") << QList<int>{500, 250, 1000, 60, 2000, 200} << 50;
  // Slower rows keep their own class; only the fast one is held to 100.
  QTest::newRow("100: mixed") << QList<int>{4000, 200, 120, 180, 1000, 30, 600, 30} << 100;
  QTest::newRow("7: the slowest class") << QList<int>{200, 225, 2000, 225, 10000, 225} << 7;
}

void TestLimitMarks::lanesDrawThePathUnderTheLimit() {
  QFETCH(QList<int>, steps);
  QFETCH(int, limit);
  CHostedTimelineView hosted;
  hosted.host.limits = Ch1Limit(limit);
  QVERIFY(hosted.Show(1200, 500));
  CTimelineView& view = hosted.view;
  std::vector<TimelineRow> rows;
  std::vector<BoardPath::Row> board;
  for (int i = 0; i + 1 < steps.size(); i += 2) {
    rows.push_back(TR(steps[i], steps[i + 1]));
    board.push_back({steps[i], rows.back().pose});
  }
  view.SetRows(rows);
  CChannelLanes* lanes = view.ChannelLanes();
  LaneSettings tall;
  tall.laneHeight = 120;
  lanes->SetSettings(tall);
  Pose before;
  before.fill(125);
  qint64 total = 0;
  for (const BoardPath::Row& r : board) total += BoardPath::RowSpanMs(r.stepTime);
  const int count = int(total / BoardPath::kSampleMs);
  const std::vector<double> expected = SpeedLimit::LimitedTrace(before, board, 0, count, limit);
  const std::vector<PathSegment>& path = lanes->Path(0);
  QCOMPARE(int(path.size()), int(rows.size()));
  size_t seg = 0;
  for (int i = 0; i < count; ++i) {
    const double t = double(i) * BoardPath::kSampleMs;
    while (seg + 1 < path.size() && t >= double(path[seg].endMs)) ++seg;
    QVERIFY2(std::abs(path[seg].At(t) - expected[size_t(i)]) < 1e-6,
             qPrintable(QStringLiteral("%1 ms: %2, the limit puts it at %3").arg(t).arg(path[seg].At(t)).arg(expected[size_t(i)])));
  }
  // Drawn where the limited path puts it, and not where the unlimited one would.
  view.SetScale(TimelineScale{double(total) / 1100.0, 0});
  const QImage img = lanes->grab().toImage();
  const TimelineScale& s = view.Scale();
  const std::vector<double> free = BoardPath::Trace(before, board, 0, count);
  int differing = 0;
  for (int i = 5; i < count; i += 7) {
    const double t = double(i) * BoardPath::kSampleMs;
    // (a row asking for more than 400 keeps its too-fast colour)
    QVERIFY2(ColourNear(img, s.X(t), lanes->Y(0, expected[size_t(i)]), kCurve) ||
                 ColourNear(img, s.X(t), lanes->Y(0, expected[size_t(i)]), kTooFast),
             qPrintable(QStringLiteral("%1 ms at %2").arg(t).arg(expected[size_t(i)])));
    // Away from the rows' points (drawn at each block's end, at its target).
    const bool nearPoint = std::any_of(path.begin(), path.end(),
                                       [&](const PathSegment& p) { return std::abs(s.X(double(p.endMs)) - s.X(t)) < 5; });
    if (!nearPoint && std::abs(lanes->Y(0, free[size_t(i)]) - lanes->Y(0, expected[size_t(i)])) > 8) {
      ++differing;
      QVERIFY2(!ColourNear(img, s.X(t), lanes->Y(0, free[size_t(i)]), kCurve, 1), qPrintable(QString::number(t)));
    }
  }
  QVERIFY(differing > 0);  // the fixture is one the limit changes
}

// A config.ini without "[限速]" gives no limit: the list says and draws what
// a list never given limits does, the blocks carry no mark and the lanes'
// paths are the board's own.
void TestLimitMarks::noLimitSectionChangesNothing() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("config.ini"));
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // GBK, as the program keeps it: the other safety sections are there, 限速 is not.
    f.write(ToGbk(QStringLiteral("[通道1]\r\n名称=头\r\n[归位]\r\n通道1=100\r\n[安全]\r\n缓入毫秒=500\r\n")));
  }
  CIniFile ini;
  ini.SetFileName(path);
  const SafetySettings read = ReadSafetySettings(ini.Read()).settings;
  QCOMPARE(read.leadInMs.value_or(0), 500);  // the file was read
  const SpeedLimit::Limits limits = read.speedLimit;

  CShownList plain, given;
  given.list.SetSpeedLimits(limits);
  plain.list.move(0, 0);
  given.list.move(0, 0);
  plain.list.show();
  given.list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&plain.list));
  QVERIFY(QTest::qWaitForWindowExposed(&given.list));
  QCOMPARE(CellTexts(given.list.model()), CellTexts(plain.list.model()));
  QCOMPARE(given.list.viewport()->grab().toImage(), plain.list.viewport()->grab().toImage());
  // The same list with the limit of the other tests does differ.
  given.list.SetSpeedLimits(Ch1Limit(50));
  QVERIFY(CellTexts(given.list.model()) != CellTexts(plain.list.model()));

  CHostedTimelineView hosted;
  hosted.host.limits = limits;
  QVERIFY(hosted.Show(1000, 500));
  hosted.view.SetRows({TR(5000, 50), TR(500, 250)});
  QCOMPARE(hosted.view.Blocks().Row(1).limitLateMs, 0);
  std::vector<BoardPath::Row> board{{5000, TR(5000, 50).pose}, {500, TR(500, 250).pose}};
  Pose before;
  before.fill(125);
  const std::vector<PathSegment> own = ChannelPath(before, board, 0);
  const std::vector<PathSegment>& drawn = hosted.view.ChannelLanes()->Path(0);
  QCOMPARE(drawn.size(), own.size());
  for (size_t i = 0; i < own.size(); ++i) {
    QCOMPARE(drawn[i].rateClass, own[i].rateClass);
    QCOMPARE(drawn[i].endAt, own[i].endAt);
    QCOMPARE(drawn[i].lateMs, 0);
  }
}

QTEST_MAIN(TestLimitMarks)
#include "tst_limit_marks.moc"
