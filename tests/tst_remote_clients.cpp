// The remote control driven by real clients against a stub target: OSC by
// liblo's oscsend, HTTP by curl; bad input of every kind while it listens;
// requests a web page could send refused; idle connections keeping no
// request out; loopback by default, and beyond it only with a token (HTTP)
// and allowed senders (OSC); the program refusing to listen beyond loopback
// unguarded, taking its token from a file or the environment, and ending
// with code 1 on a port another program holds.
#include "remote/HttpListener.h"
#include "remote/OscListener.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteTarget.h"
#include "support/BoardTap.h"
#include "support/Child.h"
#include "support/Clients.h"
#include "support/Files.h"
#include "support/Requirement.h"
#include "support/SequenceFile.h"
#include "support/StubRemoteTarget.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

// A port free just now, on loopback.
quint16 FreeTcpPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A file only its owner may read, holding `bytes`.
void WritePrivate(const QString& path, const QByteArray& bytes, int mode = 0600) {
  WriteRaw(path, bytes);
  QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// This machine's first address beyond loopback (empty: it has none).
QHostAddress OutsideAddress() {
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal()) return a;
  return {};
}

QByteArray OscStatusRequest() {
  // An OSC string ends in NUL and is filled up to a multiple of four: 15 characters and one NUL
  // make 16, the comma of an empty type list and three NULs make 4, together 20. The length is
  // given because QByteArray would otherwise stop at the first NUL.
  return QByteArray("/pelmora/status\0,\0\0\0", 20);
}

// Sends a status request from a socket of its own and waits for the answer.
QByteArray AskOscStatus(const QHostAddress& to, quint16 port, int waitMs = 2000) {
  QUdpSocket client;
  // The answer goes back to the sender's address and port; port 0 picks a free one. For an outside
  // target the client binds that same address, which makes it the sender that COscListener
  // compares with its allowed list.
  client.bind(to.isLoopback() ? QHostAddress(QHostAddress::LocalHost) : to, 0);
  client.writeDatagram(OscStatusRequest(), to, port);
  QElapsedTimer t;
  t.start();
  while (!client.hasPendingDatagrams() && t.elapsed() < waitMs) QTest::qWait(5);
  // Silence for waitMs gives an empty array; tests that expect silence pass 300 to keep the wait
  // short. QTest::qWait in the loop keeps events running, which the listener in this same process
  // needs to receive and answer.
  return client.hasPendingDatagrams() ? client.receiveDatagram().data() : QByteArray();
}

qint32 IntAt(const QByteArray& d, int offset) { return qFromBigEndian<qint32>(d.constData() + offset); }

}  // namespace

class TestRemoteClients : public QObject {
  Q_OBJECT
 private slots:
  void oscsendDrivesTheTarget() {
    REQUIRE_TOOL("oscsend", "liblo-tools");
    CStubRemoteTarget target;
    COscListener osc(target);
    // An empty return means success. Port 0 takes any free port, and osc.Port() then tells which
    // one.
    QVERIFY(osc.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    const QString port = QString::number(osc.Port());
    // Exit code 0 tells only that oscsend sent its datagram. UDP gives no receipt, so the target
    // itself is polled until the command shows.
    QCOMPARE(RunClient("oscsend", {"localhost", port, "/pelmora/line", "i", "3"}).exitCode, 0);
    QTRY_COMPARE(target.line, 3);
    QCOMPARE(RunClient("oscsend", {"localhost", port, "/pelmora/play"}).exitCode, 0);
    QTRY_COMPARE(target.plays, 1);
    QCOMPARE(RunClient("oscsend", {"localhost", port, "/pelmora/stop"}).exitCode, 0);
    QTRY_COMPARE(target.stops, 1);
    // Wrong types and numbers out of range change nothing.
    RunClient("oscsend", {"localhost", port, "/pelmora/line", "s", "4"});
    RunClient("oscsend", {"localhost", port, "/pelmora/line", "i", "99"});
    RunClient("oscsend", {"localhost", port, "/pelmora/play", "i", "1"});
    QTest::qWait(100);
    QCOMPARE(target.line, 3);
    QCOMPARE(target.plays, 1);

    // The status goes back to the sender's address and port.
    target.playing = true;
    const QByteArray reply = AskOscStatus(QHostAddress::LocalHost, osc.Port());
    QVERIFY(reply.startsWith(QByteArray("/pelmora/status\0", 16)));
    // The type list ",iiii" has 5 characters and is filled up to 8, so the numbers start at 16 + 8
    // = 24 and follow 4 bytes apart, big-endian as IntAt reads them.
    QCOMPARE(reply.mid(16, 8), QByteArray(",iiii\0\0\0", 8));
    QCOMPARE(IntAt(reply, 24), 1);     // playing
    QCOMPARE(IntAt(reply, 28), 3);     // line
    QCOMPARE(IntAt(reply, 32), 5);     // rows
    QCOMPARE(IntAt(reply, 36), 1500);  // mediaMs
  }

  void curlDrivesTheTarget_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("stops");
    QTest::addColumn<int>("line");
    QTest::newRow("status") << QStringList() << "/api/status" << 200 << 0 << 0 << 0;
    QTest::newRow("play") << QStringList{"-X", "POST"} << "/api/play" << 200 << 1 << 0 << 0;
    QTest::newRow("stop") << QStringList{"-X", "POST"} << "/api/stop" << 200 << 0 << 1 << 0;
    QTest::newRow("line") << QStringList{"--json", "{\"line\": 4}"} << "/api/line" << 200 << 0 << 0 << 4;
    QTest::newRow("line too far") << QStringList{"--json", "{\"line\": 6}"} << "/api/line" << 404 << 0 << 0 << 0;
    QTest::newRow("line 1.5") << QStringList{"--json", "{\"line\": 1.5}"} << "/api/line" << 400 << 0 << 0 << 0;
    // A whole number beyond any line, however large, is no such line.
    QTest::newRow("line 1e300") << QStringList{"--json", "{\"line\": 1e300}"} << "/api/line" << 404 << 0 << 0 << 0;
    QTest::newRow("line 1e18") << QStringList{"--json", "{\"line\": 1e18}"} << "/api/line" << 404 << 0 << 0 << 0;
    QTest::newRow("line 0") << QStringList{"--json", "{\"line\": 0}"} << "/api/line" << 404 << 0 << 0 << 0;
    QTest::newRow("line 4.0") << QStringList{"--json", "{\"line\": 4.0}"} << "/api/line" << 200 << 0 << 0 << 4;
    QTest::newRow("malformed JSON") << QStringList{"--json", "{\"line\": "} << "/api/line" << 400 << 0 << 0 << 0;
    QTest::newRow("line as text") << QStringList{"--json", "{\"line\": \"4\"}"} << "/api/line" << 400 << 0 << 0
                                  << 0;
    QTest::newRow("play by GET") << QStringList() << "/api/play" << 405 << 0 << 0 << 0;
    QTest::newRow("a path of a file") << QStringList() << "/etc/passwd" << 404 << 0 << 0 << 0;
    QTest::newRow("no such endpoint") << QStringList{"-X", "POST"} << "/api/open" << 404 << 0 << 0 << 0;
  }
  void curlDrivesTheTarget() {
    REQUIRE_TOOL("curl", "curl");
    QFETCH(QStringList, args);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(int, plays);
    QFETCH(int, stops);
    QFETCH(int, line);
    CStubRemoteTarget target;
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    const HttpAnswer a = Curl(QStringLiteral("http://127.0.0.1:%1%2").arg(http.Port()).arg(path), args);
    QCOMPARE(a.status, status);
    QCOMPARE(target.plays, plays);
    QCOMPARE(target.stops, stops);
    QCOMPARE(target.line, line);
    if (status == 200) {
      const QJsonObject o = QJsonDocument::fromJson(a.body).object();
      QCOMPARE(o.value("playing").toBool(), plays == 1);
      QCOMPARE(o.value("line").toInt(), line);
      QCOMPARE(o.value("rows").toInt(), 5);
      QCOMPARE(o.value("mediaMs").toInt(), 1500);
      QCOMPARE(o.value("file").toString(), QStringLiteral("show.db"));
    }
  }

  // 500 random datagrams, unknown addresses, a malformed request, a 5 MB
  // body, more connections than are served at once: each is answered or
  // dropped, and commands afterwards work as before.
  void badInputLeavesItListening() {
    REQUIRE_TOOL("curl", "curl");
    REQUIRE_TOOL("oscsend", "liblo-tools");
    CStubRemoteTarget target;
    COscListener osc(target);
    CHttpListener http(target);
    QVERIFY(osc.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(http.Port());

    QUdpSocket junk;
    // The fixed seed gives the same datagrams on each run, so a failure can be repeated.
    QRandomGenerator random(500);
    for (int i = 0; i < 500; ++i) {
      QByteArray d(int(random.bounded(1, 600)), '\0');
      for (char& c : d) c = char(random.bounded(256));
      // Every third datagram begins like a real command, so the noise is not made up only of
      // addresses that are foreign from the first byte.
      if (i % 3 == 0) d.replace(0, 9, "/pelmora/");
      junk.writeDatagram(d, QHostAddress::LocalHost, osc.Port());
    }
    RunClient("oscsend", {"localhost", QString::number(osc.Port()), "/pelmora/launch", "i", "1"});

    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, http.Port());
    QVERIFY(raw.waitForConnected(2000));
    raw.write("BLAH\r\n\r\n");
    QTRY_VERIFY(raw.bytesAvailable() > 0 || raw.state() == QAbstractSocket::UnconnectedState);
    QVERIFY(raw.readAll().startsWith("HTTP/1.1 400"));

    QTemporaryFile big;
    QVERIFY(big.open());
    big.write(QByteArray(5 * 1024 * 1024, 'x'));
    // curl is another process and opens the file by name; without the flush its end could still
    // sit in this process's buffer.
    big.flush();
    // curl waits for "100 Continue" and is answered 413 instead; with the
    // wait turned off it sends at once, and is answered 413 or cut off.
    QCOMPARE(Curl(base + "/api/play", {"--data-binary", "@" + big.fileName()}).status, 413);
    // An empty Expect header keeps curl from sending one. Status 0 is allowed because the
    // connection may be cut while curl is still sending, before it has read an answer.
    const HttpAnswer pushed = Curl(base + "/api/play", {"-H", "Expect:", "--data-binary", "@" + big.fileName()});
    QVERIFY2(pushed.status == 413 || pushed.status == 0, QByteArray::number(pushed.status).constData());

    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    // 20 more than the listener serves at once. The wait lets the connections reach it, and
    // clear() then closes them all, so the curl call below is not competing with them.
    for (int i = 0; i < CHttpListener::kMaxConnections + 20; ++i) {
      crowd.push_back(std::make_unique<QTcpSocket>());
      crowd.back()->connectToHost(QHostAddress::LocalHost, http.Port());
    }
    QTest::qWait(200);
    crowd.clear();

    // Neither the noise nor the two oversized posts to /api/play may have started anything. One
    // command over each protocol then shows that both listeners still work.
    QCOMPARE(target.plays, 0);
    QCOMPARE(RunClient("oscsend", {"localhost", QString::number(osc.Port()), "/pelmora/play"}).exitCode, 0);
    QTRY_COMPARE(target.plays, 1);
    QCOMPARE(Curl(base + "/api/stop", {"-X", "POST"}).status, 200);
    QCOMPARE(target.stops, 1);
  }

  // What a page elsewhere sends (its Origin, a name of its own for this
  // machine, a body it may send unasked) is refused and changes nothing:
  // the show plays on. This machine's own clients are answered.
  void requestsFromPagesAreRefused_data() {
    QTest::addColumn<QStringList>("args");  // PORT stands for the listener's port
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("stops");
    const QStringList post{"-X", "POST"};
    QTest::newRow("another site's page") << post + QStringList{"-H", "Origin: http://evil.example"} << "/api/stop"
                                         << 403 << 0;
    QTest::newRow("a name pointed here") << post + QStringList{"-H", "Host: evil.example:PORT"} << "/api/stop"
                                         << 403 << 0;
    QTest::newRow("a no-cors fetch from a rebound name")
        << QStringList{"-H", "Origin: http://evil.example:PORT", "-H", "Host: evil.example:PORT", "-H",
                       "Content-Type: text/plain", "--data-binary", "{}"}
        << "/api/stop" << 403 << 0;
    QTest::newRow("a page of another port") << post + QStringList{"-H", "Origin: http://127.0.0.1:1"} << "/api/stop"
                                            << 403 << 0;
    QTest::newRow("another port in Host") << post + QStringList{"-H", "Host: 127.0.0.1:1"} << "/api/stop" << 403
                                          << 0;
    QTest::newRow("the status for a page") << QStringList{"-H", "Origin: http://evil.example"} << "/api/status"
                                           << 403 << 0;
    QTest::newRow("the page at a rebound name") << QStringList{"-H", "Host: evil.example:PORT"} << "/" << 403 << 0;
    QTest::newRow("no Host") << post + QStringList{"-H", "Host:"} << "/api/stop" << 400 << 0;
    QTest::newRow("curl") << post << "/api/stop" << 200 << 1;
    QTest::newRow("the page's own origin") << post + QStringList{"-H", "Origin: http://127.0.0.1:PORT"}
                                           << "/api/stop" << 200 << 1;
    QTest::newRow("localhost") << post + QStringList{"-H", "Host: localhost:PORT"} << "/api/stop" << 200 << 1;
    QTest::newRow("the host name") << post + QStringList{"-H", "Host: " + QHostInfo::localHostName() + ":PORT"}
                                   << "/api/stop" << 200 << 1;
    QTest::newRow("JSON") << QStringList{"--json", "{}"} << "/api/stop" << 200 << 1;
    // No Origin: no browser sent it, whatever its body (a show controller's text).
    QTest::newRow("text/plain without Origin") << QStringList{"-H", "Content-Type: text/plain", "--data-binary", "{}"}
                                               << "/api/stop" << 200 << 1;
    QTest::newRow("a form without Origin") << QStringList{"-d", "line=3"} << "/api/stop" << 200 << 1;
  }
  void requestsFromPagesAreRefused() {
    REQUIRE_TOOL("curl", "curl");
    QFETCH(QStringList, args);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(int, stops);
    CStubRemoteTarget target({true, 2, 5, 1500, QStringLiteral("show.db")});  // playing
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    args.replaceInStrings(QStringLiteral("PORT"), QString::number(http.Port()));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(http.Port());
    QCOMPARE(Curl(base + path, args).status, status);
    QCOMPARE(target.stops, stops);
    QCOMPARE(target.plays, 0);
    // A page's play is refused as its stop is.
    if (status != 200) {
      QCOMPARE(Curl(base + "/api/play", QStringList(args).replaceInStrings("/api/stop", "/api/play")).status, status);
      QCOMPARE(target.plays, 0);
      const QJsonObject o = QJsonDocument::fromJson(Curl(base + "/api/status").body).object();
      QCOMPARE(o.value("playing").toBool(), true);
    }
  }

  // No page elsewhere may show the page in a frame.
  void pageForbidsFrames() {
    REQUIRE_TOOL("curl", "curl");
    CStubRemoteTarget target;
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    const ClientRun r = RunClient(
        "curl", {"-s", "-D", "-", "-o", "/dev/null", QStringLiteral("http://127.0.0.1:%1/").arg(http.Port())});
    const QByteArray head = r.out.toLower();
    QVERIFY2(head.startsWith("http/1.1 200"), r.out.constData());
    QVERIFY2(head.contains("\r\nx-frame-options: deny\r\n"), r.out.constData());
    QVERIFY2(head.contains("\r\ncontent-security-policy: frame-ancestors 'none'\r\n"), r.out.constData());
  }

  // "Authorization: bearer" in any case of the scheme, as HTTP has it.
  void bearerInAnyCase_data() {
    QTest::addColumn<QString>("authorization");
    QTest::addColumn<int>("status");
    QTest::newRow("Bearer") << "Authorization: Bearer s3cret" << 200;
    QTest::newRow("bearer") << "Authorization: bearer s3cret" << 200;
    QTest::newRow("BEARER") << "Authorization: BEARER s3cret" << 200;
    QTest::newRow("wrong token") << "Authorization: bearer s3cres" << 401;
    QTest::newRow("Basic") << "Authorization: Basic s3cret" << 401;
    QTest::newRow("none") << "X-None: 1" << 401;
  }
  void bearerInAnyCase() {
    REQUIRE_TOOL("curl", "curl");
    QFETCH(QString, authorization);
    QFETCH(int, status);
    CStubRemoteTarget target;
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, "s3cret").isEmpty());
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/play").arg(http.Port());
    QCOMPARE(Curl(url, {"-X", "POST", "-H", authorization}).status, status);
    QCOMPARE(target.plays, status == 200 ? 1 : 0);
  }

  // 60 idle connections from one peer (127.0.0.2) delay a request from
  // another peer, and from that peer itself, by less than a second; the
  // oldest idle ones were closed to make room.
  void idleConnectionsKeepNoRequestOut() {
    REQUIRE_TOOL("curl", "curl");
    CStubRemoteTarget target;
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/status").arg(http.Port());
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    int connected = 0;
    for (int i = 0; i < 60; ++i) {
      idle.push_back(std::make_unique<QTcpSocket>());
      QVERIFY(idle.back()->bind(QHostAddress(QStringLiteral("127.0.0.2"))));
      connect(idle.back().get(), &QTcpSocket::connected, this, [&connected] { ++connected; });
      idle.back()->connectToHost(QHostAddress::LocalHost, http.Port());
    }
    QTRY_COMPARE_WITH_TIMEOUT(connected, 60, 5000);
    QTest::qWait(50);  // the listener takes them all
    for (const char* from : {"127.0.0.1", "127.0.0.2"}) {
      QElapsedTimer t;
      t.start();
      const HttpAnswer a = Curl(url, {"--interface", from});
      const qint64 ms = t.elapsed();
      QCOMPARE(a.status, 200);
      QVERIFY2(ms < 1000, qPrintable(QStringLiteral("answered after %1 ms").arg(ms)));
    }
    QCOMPARE(idle.front()->state(), QAbstractSocket::UnconnectedState);
  }

  // A head not whole within about a second is answered 408 and closed.
  void slowHeadIsCut() {
    CStubRemoteTarget target;
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, http.Port());
    QVERIFY(slow.waitForConnected(2000));
    slow.write("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    QByteArray answer;
    QTRY_VERIFY_WITH_TIMEOUT((answer += slow.readAll()).startsWith("HTTP/1.1 408") &&
                                 slow.state() == QAbstractSocket::UnconnectedState,
                             2500);
  }

  // A looping show driven by pages elsewhere: their stop and play are
  // refused, and the rows go on reaching the board.
  void programPlaysOnThroughRequestsFromPages() {
    REQUIRE_TOOL("curl", "curl");
    PELMORA_REQUIRE(QFileInfo::exists(Program()), QStringLiteral("pelmora is not built: cmake --build build"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.db"));
    MakeStepSequence(file, {60, 60, 60});
    const quint16 port = FreeTcpPort();
    CBoardTap board;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(Program(), {"--play", file, "--loop", "--port", board.pty.SlavePath(), "--http", QString::number(port)});
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    QTRY_VERIFY_WITH_TIMEOUT(Curl(base + "/api/status").status == 200, 20000);
    const QString portText = QString::number(port);
    const QList<QStringList> pages{
        {"-H", "Origin: http://evil.example", "-X", "POST"},
        {"-H", "Host: evil.example:" + portText, "-X", "POST"},
        {"-H", "Origin: http://evil.example:" + portText, "-H", "Host: evil.example:" + portText, "-H",
         "Content-Type: text/plain", "--data-binary", "{}"}};
    for (const QStringList& page : pages) QCOMPARE(Curl(base + "/api/stop", page).status, 403);
    const int before = board.Messages();
    QVERIFY(board.WaitForMessages(before + 5, 5000));
    const QJsonObject o = QJsonDocument::fromJson(Curl(base + "/api/status").body).object();
    QCOMPARE(o.value("playing").toBool(), true);
    QCOMPARE(Curl(base + "/api/stop", {"-X", "POST"}).status, 200);  // curl itself is taken
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
  }

  // A port another program holds is no usage error: code 1, and why.
  void programEndsWithOneOnATakenPort_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("HTTP") << "--http";
    QTest::newRow("OSC") << "--osc";
  }
  void programEndsWithOneOnATakenPort() {
    QFETCH(QString, option);
    PELMORA_REQUIRE(QFileInfo::exists(Program()), QStringLiteral("pelmora is not built: cmake --build build"));
    QTcpServer tcp;
    QUdpSocket udp;
    quint16 port = 0;
    if (option == "--http") {
      QVERIFY(tcp.listen(QHostAddress::LocalHost, 0));
      port = tcp.serverPort();
    } else {
      QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
      port = udp.localPort();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.db"));
    MakeStepSequence(file, {100, 100});
    CBoardTap board;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(Program(), {"--play", file, "--port", board.pty.SlavePath(), option, QString::number(port)});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("cannot listen")) && err.contains(QString::number(port)), qPrintable(err));
  }

  // The token from a file of the user's own or from PELMORA_TOKEN: it is
  // asked for, and it shows nowhere in the process's command line.
  void programTakesTheTokenFromAFileOrTheEnvironment_data() {
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("--token-file") << true;
    QTest::newRow("PELMORA_TOKEN") << false;
  }
  void programTakesTheTokenFromAFileOrTheEnvironment() {
    REQUIRE_TOOL("curl", "curl");
    QFETCH(bool, fromFile);
    PELMORA_REQUIRE(QFileInfo::exists(Program()), QStringLiteral("pelmora is not built: cmake --build build"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.db"));
    MakeStepSequence(file, {100, 100});
    const QString tokenFile = dir.filePath(QStringLiteral("token"));
    WritePrivate(tokenFile, "w0rds-of-the-show\nnot this line\n");
    const quint16 port = FreeTcpPort();
    CBoardTap board;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QStringList args{"--play", file, "--port", board.pty.SlavePath(), "--http", QString::number(port)};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PELMORA_TOKEN"));
    if (fromFile)
      args << "--token-file" << tokenFile;
    else
      env.insert(QStringLiteral("PELMORA_TOKEN"), QStringLiteral("w0rds-of-the-show"));
    p.setProcessEnvironment(env);
    p.start(Program(), args);
    QVERIFY(p.waitForStarted(10000));
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/status").arg(port);
    QTRY_VERIFY_WITH_TIMEOUT(Curl(url).status == 401, 20000);
    QCOMPARE(Curl(url, {"-H", "Authorization: Bearer w0rds-of-the-show"}).status, 200);
    QCOMPARE(Curl(url, {"-H", "Authorization: Bearer not this line"}).status, 401);
    const QByteArray commandLine = ReadRaw(QStringLiteral("/proc/%1/cmdline").arg(p.processId()));
    QVERIFY(commandLine.contains("--http"));
    QVERIFY(!commandLine.contains("w0rds"));
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
  }

  // A token file others may read, or two sources of the token at once, is a
  // usage error that says why.
  void programRefusesABadTokenSource_data() {
    QTest::addColumn<QStringList>("args");  // FILE stands for a token file of mode `mode`
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("environment");  // PELMORA_TOKEN; empty: unset
    QTest::addColumn<QString>("why");
    const QStringList http{"--http", "39131"};
    QTest::newRow("file others may read") << http + QStringList{"--token-file", "FILE"} << 0644 << ""
                                          << "chmod 600";
    QTest::newRow("file its group may read") << http + QStringList{"--token-file", "FILE"} << 0640 << ""
                                             << "its group";
    QTest::newRow("--token and --token-file") << http + QStringList{"--token", "t", "--token-file", "FILE"} << 0600
                                              << "" << "not 2 of them";
    QTest::newRow("--token and PELMORA_TOKEN") << http + QStringList{"--token", "t"} << 0600 << "t2"
                                               << "PELMORA_TOKEN";
    QTest::newRow("--play, file and PELMORA_TOKEN")
        << QStringList{"--play", "show.db", "--http", "39131", "--token-file", "FILE"} << 0600 << "t2"
        << "not 2 of them";
  }
  void programRefusesABadTokenSource() {
    QFETCH(QStringList, args);
    QFETCH(int, mode);
    QFETCH(QString, environment);
    QFETCH(QString, why);
    PELMORA_REQUIRE(QFileInfo::exists(Program()), QStringLiteral("pelmora is not built: cmake --build build"));
    QTemporaryDir dir;
    const QString tokenFile = dir.filePath(QStringLiteral("token"));
    WritePrivate(tokenFile, "t0ken\n", mode);
    args.replaceInStrings(QStringLiteral("FILE"), tokenFile);
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PELMORA_TOKEN"));
    if (!environment.isEmpty()) env.insert(QStringLiteral("PELMORA_TOKEN"), environment);
    p.setProcessEnvironment(env);
    p.start(Program(), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains(why), qPrintable(err));
  }

  // Nothing asked: nothing listens beyond loopback; the listeners bind
  // 127.0.0.1 unless told another address.
  void loopbackOnlyByDefault() {
    const QHostAddress outside = OutsideAddress();
    if (outside.isNull()) QSKIP("this machine has no address beyond loopback");
    CStubRemoteTarget target;
    CRemoteControl remote(target);
    RemoteOptions o;
    // Ports free just now (a fixed number may be any client's port of the moment).
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    o.oscPort = probe.localPort();
    probe.close();
    o.httpPort = FreeTcpPort();
    QVERIFY(remote.Start(o).isEmpty());
    QTcpSocket viaOutside;
    viaOutside.connectToHost(outside, remote.HttpPort());
    QVERIFY(!viaOutside.waitForConnected(1000));
    QTcpSocket viaLoopback;
    viaLoopback.connectToHost(QHostAddress::LocalHost, remote.HttpPort());
    QVERIFY(viaLoopback.waitForConnected(1000));
    QVERIFY(AskOscStatus(outside, remote.OscPort(), 300).isEmpty());
    QVERIFY(!AskOscStatus(QHostAddress::LocalHost, remote.OscPort()).isEmpty());
  }

  // Beyond loopback: HTTP needs the token, OSC takes only allowed senders.
  void beyondLoopbackOnlyTheTrusted() {
    REQUIRE_TOOL("curl", "curl");
    const QHostAddress outside = OutsideAddress();
    if (outside.isNull()) QSKIP("this machine has no address beyond loopback");
    CStubRemoteTarget target;
    CHttpListener http(target);
    QVERIFY(http.Listen(outside, 0, "s3cret").isEmpty());
    const QString url = QStringLiteral("http://%1:%2/api/play").arg(outside.toString()).arg(http.Port());
    QCOMPARE(Curl(url, {"-X", "POST"}).status, 401);
    // This token has the right length and differs in its last letter only, so comparing just the
    // length or the beginning would let it through.
    QCOMPARE(Curl(url, {"-X", "POST", "-H", "Authorization: Bearer s3cres"}).status, 401);
    QCOMPARE(target.plays, 0);
    QCOMPARE(Curl(url, {"-X", "POST", "-H", "Authorization: Bearer s3cret"}).status, 200);
    QCOMPARE(target.plays, 1);
    // The page holds nothing: it is served, and asks for the token itself.
    QCOMPARE(Curl(QStringLiteral("http://%1:%2/").arg(outside.toString()).arg(http.Port())).status, 200);

    COscListener trusting(target);
    QVERIFY(trusting.Listen(outside, 0, {outside.toString()}).isEmpty());
    QVERIFY(!AskOscStatus(outside, trusting.Port()).isEmpty());
    COscListener strict(target);
    // The allowed address comes from a range reserved for documentation, so it is not this
    // machine's. The request that the first listener answered must meet silence here.
    QVERIFY(strict.Listen(outside, 0, {QStringLiteral("192.0.2.1")}).isEmpty());
    QVERIFY(AskOscStatus(outside, strict.Port(), 300).isEmpty());
  }

  // The program refuses to listen beyond loopback unguarded, and says why.
  void programRefusesAnUnguardedListener_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("why");
    // The second column is a text the error output must contain, here the option that is missing.
    // Listening on all interfaces goes beyond loopback, so each protocol asks for its own guard.
    QTest::newRow("HTTP without token") << QStringList{"--http", "39129", "--listen", "0.0.0.0"} << "--token";
    QTest::newRow("OSC without allow") << QStringList{"--osc", "39129", "--listen", "0.0.0.0"} << "--allow";
    QTest::newRow("bad port") << QStringList{"--osc", "port"} << "--osc";
    QTest::newRow("unknown option") << QStringList{"--shout"} << "shout";
    QTest::newRow("--play from 0") << QStringList{"--play", "show.db", "--from", "0"} << "--from";
    QTest::newRow("--play unknown option") << QStringList{"--play", "show.db", "--shout"} << "shout";
    QTest::newRow("--loop without --play") << QStringList{"--loop"} << "--play";
  }
  void programRefusesAnUnguardedListener() {
    QFETCH(QStringList, args);
    QFETCH(QString, why);
    const QString exe = qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora");
    PELMORA_REQUIRE(QFileInfo::exists(exe), QStringLiteral("pelmora is not built: cmake --build build"));
    QTemporaryDir dir;
    QProcess p;
    // The program starts in an empty directory that is removed afterwards. There is no show.db in
    // it, yet the error has to name the option at fault.
    p.setWorkingDirectory(dir.path());
    // --play needs no display and no platform; the window's options are
    // refused before its platform is asked for.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (args.contains("--play"))
      for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
    p.setProcessEnvironment(env);
    p.start(exe, args);
    QVERIFY(p.waitForFinished(60000));
    // A crash fails here, and a hang fails at the wait above: a refusal is a normal end with code
    // 2.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains(why), qPrintable(err));
  }
};

// A QCoreApplication is enough: the sockets and processes need an event loop but no display.
QTEST_GUILESS_MAIN(TestRemoteClients)
#include "tst_remote_clients.moc"
