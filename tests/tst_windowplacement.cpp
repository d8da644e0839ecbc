// The main window, the virtual board and the timeline on one screen: the plan
// for screens of 1366×768 and 1024×600 (no window covers another, none off
// the screen), remembered places moved back onto the screen; and the real
// main window and timeline placed on offscreen screens of those sizes.
#include "app/WindowPlacement.h"
#include "app/WindowPlaces.h"
#include "res/Templates.h"
#include "support/Files.h"
#include "support/Requirement.h"
#include "support/Window.h"
#include "record/RecordDlg.h"
#include "preview/PreviewWindow.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {
bool Inside(const QRect& r, const QRect& avail) { return avail.contains(r); }

// Two screens side by side, as the offscreen platform takes them from a file.
const char kScreens[] = R"({"screens": [
  {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96},
  {"name": "netbook", "x": 1366, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96}]})";
}  // namespace

class TestWindowPlacement : public QObject {
  Q_OBJECT

 private slots:
  void planKeepsTheWindowsApartAndOnScreen_data() {
    QTest::addColumn<QRect>("avail");
    QTest::addColumn<QRect>("main");
    QTest::newRow("1366x768, main at the left") << QRect(0, 0, 1366, 768) << QRect(0, 0, 777, 760);
    QTest::newRow("1366x768, main at the right") << QRect(0, 0, 1366, 768) << QRect(589, 0, 777, 760);
    QTest::newRow("1366x768, main in the middle") << QRect(0, 0, 1366, 768) << QRect(300, 5, 777, 700);
    QTest::newRow("1366x768 under a panel") << QRect(0, 27, 1366, 741) << QRect(0, 27, 777, 741);
    QTest::newRow("1024x600") << QRect(0, 0, 1024, 600) << QRect(0, 0, 777, 600);
    QTest::newRow("1024x600, main half off") << QRect(0, 0, 1024, 600) << QRect(700, 400, 777, 600);
    QTest::newRow("second screen 1024x600") << QRect(1366, 0, 1024, 600) << QRect(1366, 0, 777, 600);
  }
  void planKeepsTheWindowsApartAndOnScreen() {
    QFETCH(QRect, avail);
    QFETCH(QRect, main);
    const WindowPlan plan = PlanWindows(avail, main);
    for (const QRect& r : {plan.main, plan.board, plan.timeline}) {
      QVERIFY2(Inside(r, avail), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
      QVERIFY(r.width() >= kMinColumn);
    }
    QVERIFY(!plan.main.intersects(plan.board));
    QVERIFY(!plan.main.intersects(plan.timeline));
    QVERIFY(!plan.board.intersects(plan.timeline));
    QCOMPARE(plan.main.size(), main.size().boundedTo(avail.size()));
    QVERIFY(plan.timeline.height() >= avail.height() / 2);  // room for an axis
  }

  // A dialog beside the window it shows its result in: on the screen, and
  // covering none of that window where the screen has room for both.
  void dialogPlacedOffTheWindow_data() {
    QTest::addColumn<QRect>("avail");
    QTest::addColumn<QRect>("avoid");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("room");
    QTest::newRow("1366x768, timeline at the right") << QRect(0, 0, 1366, 768) << QRect(777, 345, 589, 400) << QSize(545, 520) << true;
    QTest::newRow("1366x768, timeline at the left") << QRect(0, 0, 1366, 768) << QRect(0, 300, 600, 468) << QSize(545, 520) << true;
    QTest::newRow("1366x768, timeline along the bottom") << QRect(0, 0, 1366, 768) << QRect(0, 500, 1366, 268) << QSize(545, 480) << true;
    QTest::newRow("1024x600, timeline over most of it") << QRect(0, 0, 1024, 600) << QRect(100, 50, 900, 500) << QSize(545, 520) << false;
  }
  void dialogPlacedOffTheWindow() {
    QFETCH(QRect, avail);
    QFETCH(QRect, avoid);
    QFETCH(QSize, size);
    QFETCH(bool, room);
    const QRect r = PlaceOff(avoid, size, avail);
    QVERIFY(avail.contains(r));
    QCOMPARE(r.size(), size);
    if (room) QVERIFY2(!r.intersects(avoid), qPrintable(QStringLiteral("%1,%2").arg(r.x()).arg(r.y())));
    else QVERIFY(r.intersected(avoid).width() * r.intersected(avoid).height() < size.width() * size.height());
  }

  void placesOffTheScreenComeBackOnIt_data() {
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("placed");
    const QRect avail(0, 0, 1366, 768);
    QTest::newRow("on it") << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300);
    QTest::newRow("past the right") << QRect(1300, 100, 400, 300) << QRect(966, 100, 400, 300);
    QTest::newRow("above and left") << QRect(-500, -40, 400, 300) << QRect(0, 0, 400, 300);
    QTest::newRow("a former larger screen") << QRect(2000, 900, 1600, 1000) << QRect(0, 0, 1366, 768);
  }
  void placesOffTheScreenComeBackOnIt() {
    QFETCH(QRect, wanted);
    QFETCH(QRect, placed);
    QCOMPARE(OnScreen(wanted, QRect(0, 0, 1366, 768)), placed);
  }

  // The real windows on offscreen screens of both sizes: the main window at
  // the top left, the timeline beside it, nothing off the screen; a place the
  // operator moved the main window to is kept in config.ini, and only then.
  void windowsShareTheScreen_data() {
    QTest::addColumn<int>("screen");
    QTest::newRow("1366x768") << 0;
    QTest::newRow("1024x600") << 1;
  }
  void windowsShareTheScreen() {
    QFETCH(int, screen);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Skipped on a developer's machine whose platform ignores the file; under CI it fails.
    PELMORA_REQUIRE(screens.size() >= 2, "the offscreen platform did not take the screens' file "
                                         "(a Qt whose offscreen plugin reads configfile= is needed)");
    QScreen* s = screens[screen];
    const QRect avail = s->availableGeometry();
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->setScreen(s);
    w.dlg->move(avail.topLeft() + QPoint(20, 20));
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    const QRect main = w.dlg->frameGeometry();
    QVERIFY2(avail.contains(main), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(main.x()).arg(main.y())
                                                  .arg(main.width()).arg(main.height())));
    QCOMPARE(main.topLeft(), avail.topLeft());
    w.dlg->MenuAction(ID_TIMELINE)->trigger();
    QWidget* t = w.dlg->m_timeline;
    QVERIFY(QTest::qWaitForWindowExposed(t));
    const QRect timeline = t->frameGeometry();
    QVERIFY2(avail.contains(timeline), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(timeline.x()).arg(timeline.y())
                                                      .arg(timeline.width()).arg(timeline.height())));
    QVERIFY2(!timeline.intersects(main), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(timeline.x()).arg(timeline.y())
                                                      .arg(timeline.width()).arg(timeline.height())));
    QVERIFY(!timeline.intersects(PlanWindows(avail, main).board));

    // The record dialog: its frame, title bar and all, on the screen, off the main window where there is room.
    w.dlg->MenuAction(ID_RECORD)->trigger();
    CRecordDlg* rec = w.dlg->findChild<CRecordDlg*>();
    QVERIFY(rec);
    QVERIFY(QTest::qWaitForWindowExposed(rec));
    const QRect record = rec->frameGeometry();
    QVERIFY2(avail.contains(record), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(record.x()).arg(record.y())
                                                    .arg(record.width()).arg(record.height())));
    if (avail.width() - main.width() >= record.width()) QVERIFY(!record.intersects(main));
    rec->close();

    // Unmoved: config.ini stays as it was; moved: the place is kept.
    const QByteArray config = ReadRaw(w.Path("config.ini"));
    w.dlg->hide();
    QCOMPARE(ReadRaw(w.Path("config.ini")), config);
    w.dlg->show();
    w.dlg->move(avail.topLeft() + QPoint(40, 30));
    QTRY_COMPARE(w.dlg->frameGeometry().topLeft(), avail.topLeft() + QPoint(40, 30));
    w.dlg->hide();
    QPoint kept;
    QVERIFY(ReadMainPlace(w.Path("config.ini"), &kept));
    QCOMPARE(kept, avail.topLeft() + QPoint(40, 30));
  }

  // Places kept from an earlier run, in config.ini: each of the four windows
  // comes back where it was left when that is on the screen, and wholly on
  // the screen when it is not (a place on a larger screen, or past an edge).
  void keptPlacesComeBackWhollyOnTheScreen_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QPoint>("offset");  // from the screen's top left
    QTest::addColumn<bool>("exact");     // the place is on the screen: kept exactly
    QTest::newRow("1366x768, where they were left") << 0 << QPoint(30, 20) << true;
    QTest::newRow("1366x768, past the bottom right") << 0 << QPoint(1300, 700) << false;
    QTest::newRow("1366x768, above and left of it") << 0 << QPoint(-400, -300) << false;
    QTest::newRow("1024x600, where they were left") << 1 << QPoint(10, 0) << true;  // the main window is as tall as it
    QTest::newRow("1024x600, a larger screen's place") << 1 << QPoint(1500, 900) << false;
  }
  void keptPlacesComeBackWhollyOnTheScreen() {
    QFETCH(int, screen);
    QFETCH(QPoint, offset);
    QFETCH(bool, exact);
    const QList<QScreen*> screens = QGuiApplication::screens();
    PELMORA_REQUIRE(screens.size() >= 2, "the offscreen platform did not take the screens' file "
                                         "(a Qt whose offscreen plugin reads configfile= is needed)");
    QScreen* s = screens[screen];
    const QRect avail = s->availableGeometry();
    const QPoint at = avail.topLeft() + offset;
    CTestWindow w;
    QByteArray kept;
    for (const char* section : {"窗口", "时间线", "预览", "录制"})
      kept += QStringEncoder("GBK").encode(QString::fromUtf8("[%1]\r\n左=%2\r\n上=%3\r\n")
                                                .arg(QString::fromUtf8(section)).arg(at.x()).arg(at.y()));
    WriteRaw(w.Path("config.ini"), kept);
    QVERIFY(w.Start());
    w.dlg->setScreen(s);  // the screen it opens on when its place is on none
    w.dlg->move(avail.topLeft());
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    w.dlg->MenuAction(ID_TIMELINE)->trigger();
    w.dlg->MenuAction(ID_PREVIEW)->trigger();
    w.dlg->MenuAction(ID_RECORD)->trigger();
    QWidget* rec = w.dlg->findChild<CRecordDlg*>();
    QVERIFY(rec);
    const QList<std::pair<const char*, QWidget*>> windows{
        {"main", w.dlg.get()}, {"timeline", w.dlg->m_timeline}, {"preview", w.dlg->m_preview}, {"record", rec}};
    for (const auto& [name, win] : windows) {
      QVERIFY2(win && win->isVisible(), name);
      QVERIFY(QTest::qWaitForWindowExposed(win));
      const QRect r = win->frameGeometry();
      const QString where = QStringLiteral("%1 at %2,%3 %4x%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
      QVERIFY2(avail.contains(r), qPrintable(where));
      if (exact) QVERIFY2(r.topLeft() == at, qPrintable(where));
    }
  }
};

// The offscreen platform is given the two screens before the application starts.
int main(int argc, char** argv) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("screens.json"));
  WriteRaw(file, kScreens);
  if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
  QApplication app(argc, argv);
  TestWindowPlacement test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplacement.moc"
