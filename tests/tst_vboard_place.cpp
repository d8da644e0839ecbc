// The virtual board's window on offscreen screens of 1366×768 and 1024×600
// beside the real main window: wholly on the screen, its frame clear of the
// main window's and of the timeline's where the screen has room for all three.
#include "app/PelmoraDlg.h"
#include "res/Templates.h"
#include "support/Files.h"
#include "support/Requirement.h"
#include "support/Window.h"
#include "timeline/TimelineWindow.h"
#include "tools/vboard/BoardPlace.h"
#include "tools/vboard/BoardWindow.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const char kScreens[] = R"({"screens": [
  {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96},
  {"name": "netbook", "x": 1366, "y": 0, "width": 1024, "height": 600, "logicalDpi": 96}]})";

QString Text(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }
}  // namespace

class TestVboardPlace : public QObject {
  Q_OBJECT
 private slots:
  void boardBesideTheMainWindow_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("room");  // for the main window, the board and the timeline side by side
    QTest::newRow("1366x768") << 0 << true;
    QTest::newRow("1024x600") << 1 << false;
  }
  void boardBesideTheMainWindow() {
    QFETCH(int, screen);
    QFETCH(bool, room);
    const QList<QScreen*> screens = QGuiApplication::screens();
    PELMORA_REQUIRE(screens.size() >= 2, "the offscreen platform did not take the screens' file");
    QScreen* s = screens[screen];
    const QRect avail = s->availableGeometry();

    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->setScreen(s);
    w.dlg->move(avail.topLeft() + QPoint(20, 20));  // on that screen; it goes to the top left corner
    w.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dlg.get()));
    const QRect main = w.dlg->frameGeometry();

    qint64 now = 0;
    CBoardSession session([&now] { return now; });
    CBoardWindow board(session);
    board.setScreen(s);
    PlaceBoardWindow(board);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QRect frame = board.frameGeometry();
    QVERIFY2(avail.contains(frame), qPrintable(Text(frame)));
    if (room) QVERIFY2(!frame.intersects(main), qPrintable(Text(frame) + " over " + Text(main)));

    w.dlg->MenuAction(ID_TIMELINE)->trigger();
    QWidget* t = w.dlg->m_timeline;
    QVERIFY(QTest::qWaitForWindowExposed(t));
    const QRect timeline = t->frameGeometry();
    QVERIFY2(avail.contains(timeline), qPrintable(Text(timeline)));
    if (room) QVERIFY2(!timeline.intersects(frame), qPrintable(Text(timeline) + " over " + Text(frame)));
  }

  // Several boards' windows (./run.sh starts one for each board): the second
  // one title bar lower, so both titles show; each name keeps its own place.
  void severalBoardsEachShowTheirTitle() {
    QScreen* s = QGuiApplication::screens().first();
    const QRect avail = s->availableGeometry();
    qint64 now = 0;
    CBoardSession session([&now] { return now; });
    CBoardWindow first(session), second(session);
    for (CBoardWindow* b : {&first, &second}) b->setScreen(s);
    PlaceBoardWindow(first);
    PlaceBoardWindow(second, QString::fromUtf8("左臂"), 1);
    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    const QRect a = first.frameGeometry(), b = second.frameGeometry();
    QVERIFY2(avail.contains(a) && avail.contains(b), qPrintable(Text(a) + " " + Text(b)));
    QVERIFY2(b.top() >= a.top() + 20, qPrintable(Text(a) + " then " + Text(b)));

    // Moved, kept, and placed again at the next start: each where it was
    // left (not a title bar lower), each name its own place.
    second.move(avail.topLeft() + QPoint(40, 30));
    const QRect moved = second.frameGeometry();
    KeepBoardPlace(second, QString::fromUtf8("左臂"));
    KeepBoardPlace(first);
    for (int start = 0; start < 2; ++start) {
      CBoardWindow again(session), firstAgain(session);
      for (CBoardWindow* w : {&again, &firstAgain}) w->setScreen(s);
      PlaceBoardWindow(again, QString::fromUtf8("左臂"), 1);
      PlaceBoardWindow(firstAgain);
      again.show();
      firstAgain.show();
      QVERIFY(QTest::qWaitForWindowExposed(&again));
      QCOMPARE(again.frameGeometry().topLeft(), moved.topLeft());
      QCOMPARE(firstAgain.frameGeometry().topLeft(), a.topLeft());
      KeepBoardPlace(again, QString::fromUtf8("左臂"));
      KeepBoardPlace(firstAgain);
    }
  }
};

// The offscreen platform is given the two screens, and the board a settings
// folder of its own, before the application starts.
int main(int argc, char** argv) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("screens.json"));
  WriteRaw(file, kScreens);
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
  QApplication app(argc, argv);
  TestVboardPlace test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_vboard_place.moc"
