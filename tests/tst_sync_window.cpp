// The window playing in step: 演出 → 同步… by keyboard (a wrong address is
// said and gets the focus back, OK writes config.ini's [同步] and follows at
// once), and a window whose config.ini follows a master written here from
// the published MultiSync layout on 127.0.0.1: its rows, through the play
// session 自动播放 uses, every one once and in order on a real
// pseudo-terminal within 5 ms of the master's timeline (p99); the status
// says whom it follows, the last packet's age, the offset and in step or
// slewing (which of the two is the moment's: the rows' figure says how in
// step they are); the master's stop stops it.
// Leading: 自动播放 sends start, sync and stop, naming the open file.
#include "config/IniFile.h"
#include "remote/RemoteGlue.h"
#include "remote/RemoteOptions.h"
#include "res/StringsSync.h"
#include "res/Templates.h"
#include "support/BoardTap.h"
#include "support/SyncFixtures.h"
#include "support/Window.h"
#include "sequence/RecordList.h"
#include "sync/SyncDlg.h"
#include "sync/WindowSync.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

namespace {
constexpr qint64 kMs = 1000000;
constexpr int kAutoPlayButton = 1041;  // "自动播放" / "停止"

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

// config.ini as the program makes it (a window of its own started once in
// another folder), with `edits` of the "[同步]" section.
bool WriteConfig(const QString& path, const QList<IniEdit>& edits) {
  {
    CTestWindow first;
    if (!first.Start()) return false;
    QFile::remove(path);
    if (!QFile::copy(first.Path(QStringLiteral("config.ini")), path)) return false;
  }
  CIniFile ini;
  ini.SetFileName(path);
  ini.Read();
  return ini.WriteStrings(edits);
}

// Runs the event loop until the steady clock reaches `steadyNs`, as the
// window's own loop runs: woken at once by a datagram (QTest::qWait sleeps
// 10 ms at a time between its rounds of events).
quint16 FreeTcpPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

// GET /api/status from the window's own listener with curl, the window's
// event loop running meanwhile (it answers on this thread).
QJsonObject CurlStatus(quint16 http) {
  QProcess curl;
  curl.start(QStringLiteral("curl"), {"-s", QStringLiteral("http://127.0.0.1:%1/api/status").arg(http)});
  QEventLoop loop;
  QObject::connect(&curl, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  if (curl.state() != QProcess::NotRunning) loop.exec();
  return QJsonDocument::fromJson(curl.readAllStandardOutput()).object();
}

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
  // Without [同步] the menu bar has nothing more.
  void noBadgeWithoutSync() {
    CTestWindow w;
    QVERIFY(w.Start());
    QTest::qWait(600);
    QVERIFY(!w.dlg->MenuBar()->cornerWidget(Qt::TopRightCorner));
    QVERIFY(WindowSyncOf(*w.dlg).BadgeText().isEmpty());
  }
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

  void leads();
  void followsAMaster() {
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    CTestWindow w;
    w.options.portDevice = tap.pty.SlavePath();
    RemoteOptions listeners;
    listeners.httpPort = FreeTcpPort();
    const quint16 http = listeners.httpPort;
    WriteSyncRows(w.Path(QStringLiteral("data.mdb")), 300);
    const quint16 port = FreeUdpPort();
    QVERIFY(WriteConfig(w.Path(QStringLiteral("config.ini")),
                        {{QStringLiteral("同步"), QStringLiteral("跟随端口"), QString::number(port)}}));
    QVERIFY(w.Start());
    QVERIFY(w.ui.Texts().isEmpty());
    QVERIFY(StartWindowRemote(*w.dlg, w.dlg.get(), listeners).isEmpty());
    WaitUntil(CBoardTap::SteadyNs() + 500 * kMs);
    const int before = tap.Messages();
    CTestMaster master(port, "data.fseq");
    master.zeroNs = CBoardTap::SteadyNs() + 15 * kMs;
    master.Run(0, 249, true);
    WaitUntil(master.TimeOf(3000 * kMs));
    const QString status = WindowSyncOf(*w.dlg).StatusText();
    auto* badge = qobject_cast<QLabel*>(w.dlg->MenuBar()->cornerWidget(Qt::TopRightCorner));
    const QString badgeText = badge ? badge->text() : QStringLiteral("<no badge>");
    const QString badgeTip = badge ? badge->toolTip() : QString();
    const bool playingMidway = w.dlg->m_playback->IsPlaying();
    const QJsonObject remote = CurlStatus(http);
    WaitUntil(master.TimeOf(5300 * kMs));
    master.Join();
    QVERIFY(!w.dlg->m_playback->IsPlaying());  // the master's stop
    QVERIFY(playingMidway);
    QVERIFY2(status.startsWith(Str::T(Str::kSyncStatusFollowing).left(2)) && status.contains(QStringLiteral("127.0.0.1")) &&
                 (status.contains(Str::T(Str::kSyncInStep)) || status.contains(Str::T(Str::kSyncSlewing))),
             qPrintable(status));
    // The menu bar says it in short, the whole status in its tooltip.
    QVERIFY2(badgeText == Str::T(Str::kSyncBadge).arg(Str::T(Str::kSyncInStep)) ||
                 badgeText == Str::T(Str::kSyncBadge).arg(Str::T(Str::kSyncSlewing)),
             qPrintable(badgeText));
    QVERIFY2(badgeTip.contains(QStringLiteral("127.0.0.1")), qPrintable(badgeTip));
    // The remote's status says the same as --play's: whom it follows, in step, what was taken.
    const QJsonObject sync = remote.value(QStringLiteral("sync")).toObject();
    QVERIFY2(remote.value(QStringLiteral("playing")).toBool(), qPrintable(QJsonDocument(remote).toJson()));
    QCOMPARE(sync.value(QStringLiteral("following")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(sync.value(QStringLiteral("state")).toString(), QStringLiteral("in step"));
    QVERIFY(std::abs(sync.value(QStringLiteral("offsetMs")).toDouble()) < 5);
    const qint64 age = sync.value(QStringLiteral("lastPacketAgeMs")).toInteger(-1);
    QVERIFY2(age >= 0 && age < 400, qPrintable(QString::number(age)));
    QVERIFY(sync.value(QStringLiteral("taken")).toInteger() >= 10);
    QCOMPARE(sync.value(QStringLiteral("dropped")).toInteger(), 0);
    const Followed f = Against(tap, master, 0, 0, before);
    QVERIFY2(f.rows.size() >= 249 && f.rows.size() <= 251, qPrintable(QString::number(f.rows.size())));
    for (int i = 0; i < 249; ++i) QCOMPARE(f.rows[i], i);
    QVERIFY2(f.p99Ns < 5 * kMs && f.worstNs < 10 * kMs,
             qPrintable(QStringLiteral("p99 %1 ms, worst %2 ms").arg(f.p99Ns / 1e6).arg(f.worstNs / 1e6)));
    qInfo("window against the master: p99 %.2f ms, worst %.2f ms", f.p99Ns / 1e6, f.worstNs / 1e6);
  }
};

// 自动播放 for 2 s and 停止 while [同步] leads a player on 127.0.0.1: an
// open and a start, sync packets at frames 4, 8, … 32, 42, … each saying,
// within 2 ms, where the leader's board (a real pseudo-terminal) is as it
// comes, and a stop, all naming data.mdb.
void TestSyncWindow::leads() {
  CPacketWatch watch;
  CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
  CTestWindow w;
  w.options.portDevice = tap.pty.SlavePath();
  WriteSyncRows(w.Path(QStringLiteral("data.mdb")), 300);
  QVERIFY(WriteConfig(w.Path(QStringLiteral("config.ini")),
                      {{QStringLiteral("同步"), QStringLiteral("带领"), QStringLiteral("127.0.0.1:%1").arg(watch.port)}}));
  QVERIFY(w.Start());
  w.dlg->m_listRecords->SetSelectionMark(0);
  w.dlg->OnCommand(kAutoPlayButton, CPelmoraDlg::CmdSource::Button);
  WaitUntil(CBoardTap::SteadyNs() + 2000 * kMs);
  w.dlg->OnCommand(kAutoPlayButton, CPelmoraDlg::CmdSource::Button);
  WaitUntil(CBoardTap::SteadyNs() + 200 * kMs);
  const auto heard = watch.Stop();
  QVERIFY2(heard.size() >= 15, qPrintable(QString::number(heard.size())));
  QVERIFY(w.ui.Texts().isEmpty());
  QCOMPARE(heard[0].second.type, MultiSync::SyncType::Open);
  QCOMPARE(heard[1].second.type, MultiSync::SyncType::Start);
  QCOMPARE(heard.last().second.type, MultiSync::SyncType::Stop);
  // The place each sync packet says is where the leader's board is as it
  // comes: row f's end byte reached the board at f x 20 ms of its place.
  const QList<qint64> ends = tap.EndsNs();
  QList<quint32> frames;
  QStringList offs;
  double worst = 0;
  for (const auto& [at, p] : heard) {
    QCOMPARE(p.fileName, QStringLiteral("data.mdb"));
    if (p.type != MultiSync::SyncType::Sync) continue;
    frames << p.frame;
    QVERIFY(int(p.frame) < ends.size());
    const double boardMs = p.frame * 20.0 + double(at - ends[int(p.frame)]) / 1e6;
    const double off = double(p.seconds) * 1000 - boardMs;
    offs << QString::number(off, 'f', 2);
    worst = std::max(worst, std::abs(off));
  }
  qInfo("said less the leader's board, ms: %s", qPrintable(offs.join(' ')));
  QVERIFY2(worst < 2, qPrintable(offs.join(' ')));
  QCOMPARE(frames.mid(0, 10), (QList<quint32>{4, 8, 12, 16, 20, 24, 28, 32, 42, 52}));
}

QTEST_MAIN(TestSyncWindow)
#include "tst_sync_window.moc"
