// The stick figure without its window: "[骨架]" read from config.ini on disk
// (the default humanoid without it, bad lines named once and left out), the
// limbs' ends drawn where the angles put them (pixels of an image rendered
// offscreen), a mirrored pose drawn as the mirror image, and the board's
// model of a move (a ramp seen moving, an eased row's sub-moves in turn).
#include "app/Gbk.h"
#include "config/ChannelPairs.h"
#include "config/IniFile.h"
#include "preview/BoardFollower.h"
#include "preview/FigureEdit.h"
#include "preview/FigurePose.h"
#include "preview/FigureView.h"
#include "preview/Skeleton.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

SkeletonRead ReadFile(const QString& dir, const QString& text) {
  const QString path = dir + QStringLiteral("/config.ini");
  WriteRaw(path, ToGbk(text));
  CIniFile ini;
  ini.SetFileName(path);
  return ReadSkeleton(ini.Read());
}

QStringList Names(const Skeleton& s) {
  QStringList n;
  for (const Limb& l : s.limbs) n << l.name;
  return n;
}

// The figure's units to the image's pixels, as the view is laid out: a
// square of side min(w/2, h) per view, the root at its centre, 180 units across.
QPoint Pixel(const QSize& image, int view, double x, double y) {
  const int side = std::min(image.width() / 2, image.height());
  const double scale = side / 180.0;
  const int left = view * (image.width() / 2) + (image.width() / 2) / 2 - side / 2;
  const int top = image.height() / 2 - side / 2;
  const double px = left + side / 2.0 + x * scale, py = top + side / 2.0 - y * scale;
  return QPoint(int(std::floor(px)), int(std::floor(py)));
}

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// Whether any pixel within 1 of `at` has colour `c`.
bool Drawn(const QImage& image, const QPoint& at, const QColor& c) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (Near(image.pixelColor(at + QPoint(dx, dy)), c)) return true;
  return false;
}

Pose Centred() {
  Pose p;
  p.fill(125);
  return p;
}

}  // namespace

class TestPreviewFigure : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void withoutTheSectionTheDefaultHumanoid() {
    const SkeletonRead r = ReadFile(m_dir.path(), QStringLiteral("[通道1]\r\n名称=a\r\n"));
    QVERIFY(!r.fromFile);
    QVERIFY(r.problems.isEmpty());
    // Every channel moves one limb; legs of five and arms of three hang from the root.
    for (int k = 1; k <= 16; ++k) QVERIFY2(r.skeleton.IndexOfChannel(k) >= 0, qPrintable(QString::number(k)));
    auto chainLength = [&](int first) -> int {
      int n = 1;
      const int at = r.skeleton.IndexOfChannel(first);
      if (at < 0 || r.skeleton.limbs[size_t(at)].parent != QStringLiteral("身体")) return 0;
      for (int k = first + 1; k <= 16; ++k) {
        const Limb& l = r.skeleton.limbs[size_t(r.skeleton.IndexOfChannel(k))];
        if (l.parent != QStringLiteral("通道%1").arg(k - 1)) break;
        ++n;
      }
      return n;
    };
    QCOMPARE(chainLength(1), 5);
    QCOMPARE(chainLength(6), 5);
    QCOMPARE(chainLength(11), 3);
    QCOMPARE(chainLength(14), 3);
  }

  void linesWrittenAreReadBack() {
    const Skeleton d = DefaultSkeleton();
    const QString path = m_dir.filePath(QStringLiteral("round.ini"));
    CIniFile ini;
    ini.SetFileName(path);
    QVERIFY(ini.WriteStrings(SkeletonEdits(d)));
    CIniFile again;
    again.SetFileName(path);
    const SkeletonRead r = ReadSkeleton(again.Read());
    QVERIFY(r.fromFile);
    QVERIFY(r.problems.isEmpty());
    QCOMPARE(Names(r.skeleton), Names(d));
    for (size_t i = 0; i < d.limbs.size(); ++i) QVERIFY(r.skeleton.limbs[i] == d.limbs[i]);
    QVERIFY(ReadRaw(path).contains(ToGbk(QStringLiteral("通道2=通道1,侧,0,0,30,-90,90"))));
  }

  void badLinesNamedOnceAndLeftOut_data() {
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<QStringList>("named");  // the keys the problems name, in order
    const QString ok = QStringLiteral("躯干=身体,前,0,0,40,180\n通道1=身体,侧,-8,0,30,-90,90\n");
    QTest::newRow("unknown channel") << ok + QStringLiteral("通道17=身体,侧,0,0,10,0,90\n")
                                     << QStringList{"躯干", "通道1"} << QStringList{"通道17"};
    QTest::newRow("channel 0") << ok + QStringLiteral("通道0=身体,侧,0,0,10,0,90\n") << QStringList{"躯干", "通道1"}
                               << QStringList{"通道0"};
    QTest::newRow("parent missing, and its child") << ok + QStringLiteral("通道2=手,侧,0,0,10,0,90\n通道3=通道2,侧,0,0,5,0,9\n")
                                                   << QStringList{"躯干", "通道1"} << QStringList{"通道2", "通道3"};
    QTest::newRow("loop") << ok + QStringLiteral("通道4=通道5,侧,0,0,10,0,90\n通道5=通道4,前,0,0,10,0,90\n")
                          << QStringList{"躯干", "通道1"} << QStringList{"通道4", "通道5"};
    QTest::newRow("length too long") << ok + QStringLiteral("通道6=身体,侧,0,0,2000,0,90\n")
                                     << QStringList{"躯干", "通道1"} << QStringList{"通道6"};
    QTest::newRow("angle too large") << ok + QStringLiteral("通道6=身体,侧,0,0,20,0,400\n")
                                     << QStringList{"躯干", "通道1"} << QStringList{"通道6"};
    QTest::newRow("no plane") << ok + QStringLiteral("通道6=身体,上,0,0,20,0,40\n") << QStringList{"躯干", "通道1"}
                              << QStringList{"通道6"};
    QTest::newRow("a field short") << ok + QStringLiteral("通道6=身体,侧,0,0,20\n") << QStringList{"躯干", "通道1"}
                                   << QStringList{"通道6"};
    QTest::newRow("child before parent is fine")
        << QStringLiteral("通道2=通道1,侧,0,-30,20,0,90\n通道1=身体,侧,0,0,30,-90,90\n") << QStringList{"通道1", "通道2"}
        << QStringList{};
  }
  void badLinesNamedOnceAndLeftOut() {
    QFETCH(QString, lines);
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, named);
    const SkeletonRead r = ReadFile(m_dir.path(), QStringLiteral("[骨架]\n") + lines + QStringLiteral("[其他]\nx=1\n"));
    QVERIFY(r.fromFile);
    QCOMPARE(Names(r.skeleton), drawn);
    QCOMPARE(r.problems.size(), named.size());
    for (int i = 0; i < named.size(); ++i)
      QVERIFY2(r.problems[i].contains(QStringLiteral("“%1”").arg(named[i])), qPrintable(r.problems[i]));
  }

  // Two limbs in the front plane, the second on the first's end: the end of
  // each where the angles put it (angle = -90 + 180 x position / 250).
  void limbEndsDrawnWhereTheAnglesPutThem_data() {
    QTest::addColumn<int>("p1");
    QTest::addColumn<int>("p2");
    QTest::newRow("straight down") << 125 << 125;
    QTest::newRow("lower limits") << 0 << 0;
    QTest::newRow("upper limits") << 250 << 250;
    QTest::newRow("bent") << 180 << 40;
    QTest::newRow("other way") << 60 << 230;
  }
  void limbEndsDrawnWhereTheAnglesPutThem() {
    QFETCH(int, p1);
    QFETCH(int, p2);
    const SkeletonRead r = ReadFile(m_dir.path(), QStringLiteral("[骨架]\n通道1=身体,前,0,0,40,-90,90\n"
                                                                 "通道2=通道1,前,0,-40,30,-90,90\n"
                                                                 "通道3=身体,侧,0,20,25,-90,90\n"));
    QCOMPARE(r.problems, QStringList{});
    Pose pose = Centred();
    pose[0] = p1;
    pose[1] = p2;
    pose[2] = p2;
    const QSize size(400, 200);
    const QImage image = RenderFigure(size, r.skeleton, SolveFigure(r.skeleton, ToPositions(pose), DefaultRanges()));
    const double rad = M_PI / 180;
    const double a1 = (-90 + 180.0 * p1 / 250) * rad, a2 = (-90 + 180.0 * p2 / 250) * rad;
    const double x1 = 40 * std::sin(a1), y1 = -40 * std::cos(a1);
    const double x2 = x1 + 30 * std::sin(a1 + a2), y2 = y1 - 30 * std::cos(a1 + a2);
    const QColor grey = FigureColours::Middle();
    QVERIFY(Drawn(image, Pixel(size, 0, x1, y1), grey));
    QVERIFY(Drawn(image, Pixel(size, 0, x2, y2), grey));
    // The side view sees the front plane edge on: the ends straight above or below the root.
    QVERIFY(Drawn(image, Pixel(size, 1, 0, y2), grey));
    // Channel 3 turns in the side plane from (0, 20): its end toward the front for a larger position.
    const double z3 = 25 * std::sin(a2), y3 = 20 - 25 * std::cos(a2);
    QVERIFY(Drawn(image, Pixel(size, 1, z3, y3), grey));
    QVERIFY(Drawn(image, Pixel(size, 0, 0, y3), grey));
    // Nothing where the other angle would put it.
    if (p1 != 125) QVERIFY(!Drawn(image, Pixel(size, 0, -x1, y1), grey));
  }

  // 镜像姿势 of a step: the front view's mirror image, the side view the same.
  void mirroredPairDrawnSymmetric() {
    const Skeleton s = DefaultSkeleton();
    ChannelPairs pairs;
    for (int k = 1; k <= 16; ++k) pairs.channels[size_t(k - 1)] = {QString(), 0, 250, 125};
    for (int k = 1; k <= 5; ++k) SetMirror(pairs, k, k + 5);
    for (int k = 11; k <= 13; ++k) SetMirror(pairs, k, k + 3);
    Pose step = Centred();
    step[0] = 140;  // right hip out a little
    step[1] = 190;  // right hip forward
    step[2] = 60;   // right knee bent
    step[6] = 100;  // left hip back
    step[10] = 40;  // right arm back
    step[11] = 170;
    step[14] = 200;  // left arm forward
    const Pose mirrored = MirrorPose(step, pairs);
    QVERIFY(mirrored != step);
    const std::vector<LimbPlace> a = SolveFigure(s, ToPositions(step), DefaultRanges());
    const std::vector<LimbPlace> b = SolveFigure(s, ToPositions(mirrored), DefaultRanges());
    auto twin = [&](size_t i) {
      const Limb& l = s.limbs[i];
      const int k = l.channel;
      const int j = k == 0 ? 0 : k <= 5 ? k + 5 : k <= 10 ? k - 5 : k <= 13 ? k + 3 : k - 3;
      return j == 0 ? i : size_t(s.IndexOfChannel(j));
    };
    for (size_t i = 0; i < s.limbs.size(); ++i) {
      const LimbPlace& x = a[i];
      const LimbPlace& y = b[twin(i)];
      QVERIFY2(std::abs(x.frontTo.x() + y.frontTo.x()) < 1e-9 && std::abs(x.frontTo.y() - y.frontTo.y()) < 1e-9,
               qPrintable(s.limbs[i].name));
      QVERIFY(std::abs(x.sideTo.x() - y.sideTo.x()) < 1e-9 && std::abs(x.sideTo.y() - y.sideTo.y()) < 1e-9);
    }
    // Drawn: the front view of one is the other's reflected about the root,
    // its inked pixels in the same places (the sides' colours trade places).
    const QSize size(400, 200);
    const QImage ia = RenderFigure(size, s, a), ib = RenderFigure(size, s, b);
    auto inked = [](const QColor& c) { return std::min({c.red(), c.green(), c.blue()}) < 235; };
    int differing = 0, ink = 0, swapped = 0, strong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const QColor pa = ia.pixelColor(x, y), pb = ib.pixelColor(199 - x, y);
        if (inked(pa)) ++ink;
        if (inked(pa) != inked(pb)) ++differing;
        if (Near(pa, FigureColours::Right())) {
          ++strong;
          if (Near(pb, FigureColours::Left())) ++swapped;
        }
      }
    QVERIFY(ink > 200);
    QVERIFY2(differing <= ink / 50, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(ink)));
    QVERIFY2(swapped >= strong * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(swapped).arg(strong)));
    // The step itself is not symmetric: its own reflection differs.
    int own = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (inked(ia.pixelColor(x, y)) != inked(ia.pixelColor(199 - x, y))) ++own;
    QVERIFY(own > ink / 10);
  }

  // A joint dragged on a parent that points up (its axes turned half round):
  // the place in the parent's own axes; an end dragged: the length.
  void editsInTheParentsAxes() {
    const SkeletonRead r = ReadFile(m_dir.path(), QStringLiteral("[骨架]\n躯干=身体,前,0,0,40,180\n"
                                                                 "通道5=躯干,前,0,-40,20,-90,90\n"));
    QCOMPARE(r.problems, QStringList{});
    const std::vector<LimbPlace> places = SolveFigure(r.skeleton, ToPositions(Centred()), DefaultRanges());
    QCOMPARE(places[1].frontFrom, QPointF(0, 40));
    QCOMPARE(places[1].frontTo, QPointF(0, 60));  // carries on upward
    const LimbPick atJoint = PickLimb(places, 0, QPointF(0.5, 40.5), 2);
    QCOMPARE(atJoint.limb, 0);  // the trunk's end comes first
    const LimbPick atEnd = PickLimb(places, 0, QPointF(0.5, 59), 2);
    QCOMPARE(atEnd.limb, 1);
    QCOMPARE(atEnd.part, LimbPick::Part::End);
    const Limb moved = DragJoint(r.skeleton.limbs[1], places[1], 0, QPointF(5, 43));
    QCOMPARE(moved.x, -5.0);  // to the view's right is the trunk's own left
    QCOMPARE(moved.y, -43.0);
    const Limb longer = DragEnd(r.skeleton.limbs[1], places[1], 0, QPointF(0, 70));
    QCOMPARE(longer.length, 30.0);
    // Turned a quarter counter-clockwise as seen: upright parent turned half
    // round in its own plane keeps the sense, so the range moves by +90.
    const Limb turned = TurnLimb(r.skeleton.limbs[1], places[1], 0, QPointF(-20, 40));
    QCOMPARE(turned.angleLow, 0.0);
    QCOMPARE(turned.angleHigh, 180.0);
  }

  // A slow timed move ramps: from where it stood, the target reached within
  // its step time; a target first seen in the table and then reported as a
  // timed move is the same ramp; a direct position is there at once.
  void theBoardsRampIsSeenMoving() {
    CBoardFollower f;
    f.Reset(Centred(), 0);
    Pose to = Centred();
    to[0] = 225;
    f.TimedMove(to, 1000, 100);
    QCOMPARE(f.At(100)[0], 125.0);
    const double half = f.At(600)[0];
    QVERIFY2(half > 140 && half < 215, qPrintable(QString::number(half)));
    QCOMPARE(f.At(1100)[0], 225.0);
    QVERIFY(!f.Moving(1100));

    CBoardFollower late;
    late.Reset(Centred(), 0);
    late.Sent(to, 100);
    QCOMPARE(late.At(120)[0], 225.0);  // direct, as far as it knows
    late.TimedMove(to, 1000, 130);
    QCOMPARE(late.At(600)[0], half);
    Pose back = to;
    back[0] = 100;
    late.Sent(back, 2000);  // live control
    QCOMPARE(late.At(2000)[0], 100.0);
    late.TimedMove(back, 1000, 2000 + CBoardFollower::kLateMs + 50);  // too late to be that move
    QCOMPARE(late.At(2300)[0], 100.0);
  }

  // The rows on the sequence's axis: at each row's (and each sub-move's) end
  // the board stands at its pose; within a slow row, between.
  void poseAtAPlayheadFollowsRowsAndSubMoves() {
    std::vector<PlayRow> rows(3);
    rows[0] = {200, Centred(), {}};
    rows[1] = {600, Centred(), {}};
    rows[1].pose[3] = 185;
    Pose s1 = Centred(), s2 = Centred(), s3 = Centred();
    s1[3] = 180;
    s2[3] = 160;
    s3[3] = 125;
    rows[1].subMoves = {{200, s1, {}}, {200, s2, {}}, {200, s3, {}}};  // eased back
    rows[2] = {1000, Centred(), {}};
    rows[2].pose[3] = 225;
    QCOMPARE(LineStartMs(rows, 1), qint64(200));
    QCOMPARE(LineStartMs(rows, 2), qint64(800));
    QCOMPARE((*PositionsAtMs(rows, 0))[3], 125.0);
    const double rising = (*PositionsAtMs(rows, 250))[3];  // on its way up
    QVERIFY2(rising > 125 && rising < 180, qPrintable(QString::number(rising)));
    QCOMPARE((*PositionsAtMs(rows, 400))[3], 180.0);
    QCOMPARE((*PositionsAtMs(rows, 600))[3], 160.0);
    QCOMPARE((*PositionsAtMs(rows, 800))[3], 125.0);
    const double mid = (*PositionsAtMs(rows, 1300))[3];
    QVERIFY2(mid > 130 && mid < 220, qPrintable(QString::number(mid)));
    QCOMPARE((*PositionsAtMs(rows, 1800))[3], 225.0);
    QCOMPARE((*PositionsAtMs(rows, 99999))[3], 225.0);
    QVERIFY(!PositionsAtMs({}, 0));
  }
};

QTEST_MAIN(TestPreviewFigure)
#include "tst_preview_figure.moc"
