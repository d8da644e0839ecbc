// The window playing in step: 演出 → 同步… by keyboard (a wrong address is
// said and gets the focus back, OK writes config.ini's [同步] and follows at
// once), and a window whose config.ini follows a master written here from
// the published MultiSync layout on 127.0.0.1: its rows, through the play
// session 自动播放 uses, every one once and in order on a real
// pseudo-terminal within 5 ms of the master's timeline (p99); the status
// says whom it follows and that it is in step; the master's stop stops it.
#include "config/IniFile.h"
#include "res/StringsSync.h"
#include "res/Templates.h"
#include "support/BoardTap.h"
#include "support/SyncFixtures.h"
#include "support/Window.h"
#include "sync/SyncDlg.h"
#include "sync/WindowSync.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

namespace {
constexpr qint64 kMs = 1000000;

quint16 FreeUdpPort() {
  QUdpSocket s;
  s.bind(QHostAddress::LocalHost, 0);
  return s.localPort();
}

void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

void Type(const QString& text) {
  Key(Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), text);
}

// Runs the event loop until the steady clock reaches `steadyNs`, as the
// window's own loop runs: woken at once by a datagram (QTest::qWait sleeps
// 10 ms at a time between its rounds of events).
void WaitUntil(qint64 steadyNs) {
  const qint64 ms = (steadyNs - CBoardTap::SteadyNs()) / kMs;
  if (ms <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(int(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}
}  // namespace

class TestSyncWindow : public QObject {
  Q_OBJECT
 private slots:
  // Space ticks 跟随主机, Tab reaches its port, Alt+L the players led,
  // Alt+O the offset, Enter is OK.
  void dialogByKeyboard() {
    CTestWindow w;
    QVERIFY(w.Start());
    const quint16 port = FreeUdpPort();
    QString focusAfterRefusal;
    w.ui.onModal = [&](QDialog& d) {
      d.show();
      QApplication::setActiveWindow(&d);
      d.activateWindow();
      QTest::qWait(20);
      Key(Qt::Key_Space);
      Key(Qt::Key_Tab);
      Type(QString::number(port));
      Key(Qt::Key_L, Qt::AltModifier);
      Type(QStringLiteral("127.0.0.1:notaport"));
      Key(Qt::Key_O, Qt::AltModifier);
      Type(QStringLiteral("40"));
      Key(Qt::Key_Return);  // refused: the address
      focusAfterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QString();
      Type(QStringLiteral("127.0.0.1:40000"));
      Key(Qt::Key_Return);
      return d.result();
    };
    w.dlg->MenuAction(ID_SYNC_SETTINGS)->trigger();
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kSyncBadLead)});
    QCOMPARE(focusAfterRefusal, Str::T(Str::kSyncLeadName));
    CIniFile ini;
    ini.SetFileName(w.Path(QStringLiteral("config.ini")));
    const CIniSnapshot now = ini.Read();
    QCOMPARE(now.GetInt(QStringLiteral("同步"), QStringLiteral("跟随端口"), 0), int(port));
    QCOMPARE(now.GetString(QStringLiteral("同步"), QStringLiteral("带领"), {}), QStringLiteral("127.0.0.1:40000"));
    QCOMPARE(now.GetInt(QStringLiteral("同步"), QStringLiteral("偏移"), 0), 40);
    // Following at once: listening on that port.
    QCOMPARE(WindowSyncOf(*w.dlg).ListeningPort(), port);
    QVERIFY(WindowSyncOf(*w.dlg).StatusText().startsWith(Str::T(Str::kSyncStatusWaiting).arg(port)));
  }

  void followsAMaster() {
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    CTestWindow w;
    w.options.portDevice = tap.pty.SlavePath();
    WriteSyncRows(w.Path(QStringLiteral("data.mdb")), 300);
    const quint16 port = FreeUdpPort();
    CIniFile ini;  // only the section: the channels take their defaults
    ini.SetFileName(w.Path(QStringLiteral("config.ini")));
    QVERIFY(ini.WriteStrings({{QStringLiteral("同步"), QStringLiteral("跟随端口"), QString::number(port)}}));
    QVERIFY(w.Start());
    WaitUntil(CBoardTap::SteadyNs() + 500 * kMs);
    const int before = tap.Messages();
    CTestMaster master(port, "data.fseq");
    master.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;
    master.Run(0, 249, true);
    WaitUntil(master.TimeOf(3000 * kMs));
    const QString status = WindowSyncOf(*w.dlg).StatusText();
    const bool playingMidway = w.dlg->m_playback->IsPlaying();
    WaitUntil(master.TimeOf(5300 * kMs));
    master.Join();
    QVERIFY(!w.dlg->m_playback->IsPlaying());  // the master's stop
    QVERIFY(playingMidway);
    QVERIFY2(status.startsWith(Str::T(Str::kSyncStatusFollowing).left(2)) && status.contains(QStringLiteral("127.0.0.1")) &&
                 status.contains(Str::T(Str::kSyncInStep)),
             qPrintable(status));
    const Followed f = Against(tap, master, 0, 0, before);
    QVERIFY2(f.rows.size() >= 249 && f.rows.size() <= 251, qPrintable(QString::number(f.rows.size())));
    for (int i = 0; i < 249; ++i) QCOMPARE(f.rows[i], i);
    QVERIFY2(f.p99Ns < 5 * kMs && f.worstNs < 10 * kMs,
             qPrintable(QStringLiteral("p99 %1 ms, worst %2 ms").arg(f.p99Ns / 1e6).arg(f.worstNs / 1e6)));
    qInfo("window against the master: p99 %.2f ms, worst %.2f ms", f.p99Ns / 1e6, f.worstNs / 1e6);
  }
};

QTEST_MAIN(TestSyncWindow)
#include "tst_sync_window.moc"
