// The window driven from outside: OSC and HTTP commands act through the
// window's own button and record list (the window shows them), the status
// names the row the board is moving, and junk arriving at both listeners
// while it plays leaves every row on its time.
#include "remote/HttpListener.h"
#include "remote/RemoteGlue.h"
#include "remote/RemoteOptions.h"
#include "sequence/PlaybackGlue.h"
#include "res/Strings.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/BoardTap.h"
#include "support/Clients.h"
#include "support/FakeMedia.h"
#include "support/PlayedRows.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QUdpSocket>
#include <QtTest>

namespace {

constexpr qint64 kMs = 1000000;
constexpr int kAutoPlayButton = 1041;

// A port free just now, on loopback.
quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// GET /api/status with the event loop running (the window answers it);
// `atNs` gets the middle of the round trip.
QJsonObject StatusNow(quint16 port, qint64* atNs) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, port);
  QElapsedTimer waited;
  waited.start();
  while (s.state() != QAbstractSocket::ConnectedState && waited.elapsed() < 1000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  const qint64 sent = CBoardTap::SteadyNs();
  s.write("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
  QByteArray answer;
  while (!answer.contains('}') && waited.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    answer += s.readAll();
  }
  *atNs = (sent + CBoardTap::SteadyNs()) / 2;
  return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
}

struct RemoteWindow : CTestWindow {
  CFakeMedia* fake = nullptr;
  QList<WrittenRow> written;
  RemoteOptions remote;
  RemoteWindow() {
    options.mediaFactory = CFakeMedia::Factory(&fake);
    remote.oscPort = FreePort();
    remote.httpPort = FreePort();
  }
  bool Start(const QList<int>& stepTimes) {
    if (!CTestWindow::Start()) return false;
    dlg->m_playback->onRowWritten = [this](const WrittenRow& r) { written << r; };
    int i = 0;
    for (int t : stepTimes) {
      g_recordset.AddNew();
      g_recordset.SetFieldValue(kColStepTime, t);
      g_recordset.SetFieldValue(kColTotalTime, 0);
      for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, k == 0 ? 10 * ++i : 125);
      g_recordset.Update();
    }
    dlg->m_listRecords->DeleteAllItems();
    dlg->FillRecordList();
    return StartWindowRemote(*dlg, dlg.get(), remote).isEmpty();
  }
  QString Http(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(remote.httpPort).arg(path);
  }
  ClientRun Osc(const QStringList& args) const {
    return RunClient(QStringLiteral("oscsend"), QStringList{"localhost", QString::number(remote.oscPort)} + args);
  }
  QString ButtonText() const { return dlg->GetDlgItemText(kAutoPlayButton); }
};

}  // namespace

class TestRemoteWindow : public QObject {
  Q_OBJECT
 private slots:
  void commandsActAsTheButton() {
    REQUIRE_TOOL("curl", "curl");
    REQUIRE_TOOL("oscsend", "liblo-tools");
    RemoteWindow w;
    QVERIFY(w.Start({120, 120, 120, 120}));
    QCOMPARE(w.dlg->m_listRecords->GetSelectionMark(), -1);

    // Play with no line selected starts at line 1; the button says 停止.
    HttpAnswer a = Curl(w.Http("/api/play"), {"-X", "POST"});
    QCOMPARE(a.status, 200);
    QVERIFY(w.dlg->m_playback->IsPlaying());
    QCOMPARE(w.ButtonText(), Str::T(Str::kStop));
    QTRY_VERIFY(!w.written.isEmpty());
    QCOMPARE(w.pty.ReadN(1, 2000).left(1), QByteArray(1, char(2)));  // a timed move

    QCOMPARE(w.Osc({"/pelmora/stop"}).exitCode, 0);
    QTRY_VERIFY(!w.dlg->m_playback->IsPlaying());
    QCOMPARE(w.ButtonText(), Str::T(Str::kAutoPlay));

    // A line chosen from outside is selected as a click selects it, and
    // playback starts there.
    QCOMPARE(w.Osc({"/pelmora/line", "i", "3"}).exitCode, 0);
    QTRY_COMPARE(w.dlg->m_listRecords->GetSelectionMark(), 2);
    a = Curl(w.Http("/api/status"));
    const QJsonObject o = QJsonDocument::fromJson(a.body).object();
    QCOMPARE(o.value("playing").toBool(), false);
    QCOMPARE(o.value("line").toInt(), 3);
    QCOMPARE(o.value("rows").toInt(), 4);
    QCOMPARE(o.value("file").toString(), QStringLiteral("data.mdb"));
    w.written.clear();
    QCOMPARE(w.Osc({"/pelmora/play"}).exitCode, 0);
    QTRY_VERIFY(!w.written.isEmpty());
    QCOMPARE(Curl(w.Http("/api/stop"), {"-X", "POST"}).status, 200);
    QVERIFY(!w.dlg->m_playback->IsPlaying());
  }

  // Playing rows of 500 ms, the status's line is the row whose move the
  // board is making (whose end byte reached it last), not the line selected
  // to go next; looks within 25 ms of an end byte are left out.
  void statusNamesTheRowBeingPlayed() {
    CBoardTap board;
    RemoteWindow w;
    w.options.portDevice = board.pty.SlavePath();
    QVERIFY(w.Start({500, 500, 500, 500}));
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(kAutoPlayButton, CPelmoraDlg::CmdSource::Button);
    QVERIFY(board.WaitForMessages(1));
    QList<std::pair<qint64, int>> said;
    QElapsedTimer waited;
    waited.start();
    while (board.Messages() < 7 && waited.elapsed() < 10000) {
      qint64 at = 0;
      const QJsonObject status = StatusNow(w.remote.httpPort, &at);
      QVERIFY(status.value("playing").toBool());
      said << std::make_pair(at, status.value("line").toInt());
      QTest::qWait(30);
    }
    w.dlg->OnCommand(kAutoPlayButton, CPelmoraDlg::CmdSource::Button);
    const PlayedRowsCheck check = CheckPlayedRows(said, board.EndsNs(), 4);
    QVERIFY2(check.compared >= 20, qPrintable(QString::number(check.compared)));
    QVERIFY2(check.wrong.isEmpty(), qPrintable(check.wrong));
  }

  // 500 random datagrams, a malformed request, a 5 MB body and more
  // connections than are served, while rows of 120 ms play: every row is
  // due on the grid of the first (none skipped, none shifted), and
  // commands still work afterwards.
  void junkWhilePlayingLeavesRowsOnTime() {
    REQUIRE_TOOL("curl", "curl");
    RemoteWindow w;
    QVERIFY(w.Start({120, 120, 120, 120, 120}));
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(kAutoPlayButton, CPelmoraDlg::CmdSource::Button);
    QTRY_VERIFY(!w.written.isEmpty());

    QUdpSocket junk;
    QRandomGenerator random(27);
    for (int i = 0; i < 500; ++i) {
      QByteArray d(int(random.bounded(1, 600)), '\0');
      for (char& c : d) c = char(random.bounded(256));
      if (i % 3 == 0) d.replace(0, 9, "/pelmora/");
      junk.writeDatagram(d, QHostAddress::LocalHost, w.remote.oscPort);
      if (i % 50 == 0) QTest::qWait(5);
    }
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, w.remote.httpPort);
    raw.write("POST /api/line HTTP/1.1\r\nContent-Length: 7\r\n\r\n{line:}");
    QTemporaryFile big;
    QVERIFY(big.open());
    big.write(QByteArray(5 * 1024 * 1024, 'x'));
    big.flush();
    Curl(w.Http("/api/play"), {"-H", "Expect:", "--data-binary", "@" + big.fileName()});
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < CHttpListener::kMaxConnections + 20; ++i) {
      crowd.push_back(std::make_unique<QTcpSocket>());
      crowd.back()->connectToHost(QHostAddress::LocalHost, w.remote.httpPort);
    }
    QTest::qWait(1000);
    crowd.clear();
    QByteArray answer;
    QTRY_VERIFY2((answer += raw.readAll()).startsWith("HTTP/1.1 400"), answer.constData());
    QVERIFY(w.dlg->m_playback->IsPlaying());
    QCOMPARE(Curl(w.Http("/api/stop"), {"-X", "POST"}).status, 200);
    QVERIFY(!w.dlg->m_playback->IsPlaying());

    QVERIFY(w.written.size() >= 10);
    const qint64 first = w.written.first().dueNs;
    for (int i = 0; i < w.written.size(); ++i) {
      QCOMPARE(w.written[i].skippedBefore, 0);
      QCOMPARE(w.written[i].dueNs, first + i * 120 * kMs);
    }
  }
};

QTEST_MAIN(TestRemoteWindow)
#include "tst_remote_window.moc"
