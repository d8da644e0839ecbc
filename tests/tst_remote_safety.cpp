// 归位 and 急停 from outside the window: curl's POST /api/estop and
// oscsend's /pelmora/estop in the middle of a 5-second move put the hold on
// a real pseudo-terminal and the status says "estop": true until the next
// play; POST /api/home and /pelmora/home send the home move.
#include "remote/RemoteGlue.h"
#include "remote/RemoteOptions.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Clients.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QUdpSocket>
#include <QtTest>

namespace {

quint16 FreePort(bool udp) {
  if (udp) {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
  }
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

struct CRemoteWindow : CTestWindow {
  RemoteOptions remote;
  bool Start() {
    remote.oscPort = FreePort(true);
    remote.httpPort = FreePort(false);
    if (!CTestWindow::Start()) return false;
    // Channel 1 to 0 at once, then to 250 over 5000 ms.
    for (int i = 0; i < 2; ++i) {
      g_recordset.AddNew();
      g_recordset.SetFieldValue(kColStepTime, i == 0 ? 20 : 5000);
      g_recordset.SetFieldValue(kColTotalTime, 0);
      for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, k == 0 ? 250 * i : 125);
      g_recordset.Update();
    }
    dlg->m_listRecords->DeleteAllItems();
    dlg->FillRecordList();
    dlg->m_listRecords->SetSelectionMark(0);
    return StartWindowRemote(*dlg, dlg.get(), remote).isEmpty();
  }
  QString Http(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(remote.httpPort).arg(path); }
  ClientRun Osc(const char* path) {
    return RunClient(QStringLiteral("oscsend"), {"localhost", QString::number(remote.oscPort), path});
  }
  // Everything the board gets until `n` end bytes have arrived.
  QByteArray Messages(int n) {
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.count(char(0xFF)) < n && t.elapsed() < 5000) got += pty.ReadN(1, 50);
    return got;
  }
};

// The hold: 2, 0, index and position of every channel, 255; channel 2..16 at 125.
void CheckHold(const QByteArray& hold) {
  QCOMPARE(hold.size(), 35);
  QCOMPARE(hold.left(2).toHex(), QByteArray("0200"));
  for (int i = 0; i < 16; ++i) QCOMPARE(quint8(hold[2 + 2 * i]), i);
  for (int i = 1; i < 16; ++i) QCOMPARE(quint8(hold[3 + 2 * i]), 125);
  // About a second into the move at 51 a second: well inside it.
  QVERIFY2(quint8(hold[3]) > 20 && quint8(hold[3]) < 120, QByteArray::number(quint8(hold[3])).constData());
}

}  // namespace

class TestRemoteSafety : public QObject {
  Q_OBJECT
 private slots:
  void emergencyStopAndHome_data() {
    QTest::addColumn<bool>("osc");
    QTest::newRow("curl") << false;
    QTest::newRow("oscsend") << true;
  }
  void emergencyStopAndHome() {
    QFETCH(bool, osc);
    if (osc) REQUIRE_TOOL("oscsend", "liblo-tools");
    REQUIRE_TOOL("curl", "curl");
    CRemoteWindow w;
    QVERIFY(w.Start());
    w.pty.Drain();
    QCOMPARE(Curl(w.Http("/api/play"), {"-X", "POST"}).status, 200);
    QCOMPARE(w.Messages(2).size(), 5 + 6);  // 02 01 00 00 FF, then 02 FA code 00 FA FF
    QTest::qWait(1000);
    if (osc) {
      QCOMPARE(w.Osc("/pelmora/estop").exitCode, 0);
    } else {
      const HttpAnswer a = Curl(w.Http("/api/estop"), {"-X", "POST"});
      QCOMPARE(a.status, 200);
      QCOMPARE(QJsonDocument::fromJson(a.body).object().value("estop").toBool(), true);
    }
    CheckHold(w.Messages(1));
    QVERIFY(!w.dlg->m_playback->IsPlaying());
    const HttpAnswer status = Curl(w.Http("/api/status"));
    QCOMPARE(QJsonDocument::fromJson(status.body).object().value("estop").toBool(), true);
    QCOMPARE(QJsonDocument::fromJson(status.body).object().value("playing").toBool(), false);
    QCOMPARE(w.pty.Read(300), QByteArray());  // nothing after the hold

    // 归位: 2000 ms (duration 100), channel 1 back to its 中位 125.
    if (osc)
      QCOMPARE(w.Osc("/pelmora/home").exitCode, 0);
    else
      QCOMPARE(Curl(w.Http("/api/home"), {"-X", "POST"}).status, 200);
    const QByteArray home = w.Messages(1);
    QCOMPARE(home.size(), 6);
    QCOMPARE(home.left(2).toHex(), QByteArray("0264"));
    QCOMPARE(home.right(3).toHex(), QByteArray("007dff"));

    // The next play clears it.
    QCOMPARE(Curl(w.Http("/api/play"), {"-X", "POST"}).status, 200);
    QCOMPARE(QJsonDocument::fromJson(Curl(w.Http("/api/status")).body).object().value("estop").toBool(), false);
  }
};

QTEST_MAIN(TestRemoteSafety)
#include "tst_remote_safety.moc"
