// The remote control driven by real clients against a stub target: OSC by
// liblo's oscsend, HTTP by curl; bad input of every kind while it listens;
// loopback by default, and beyond it only with a token (HTTP) and allowed
// senders (OSC); the program refusing to listen beyond loopback unguarded.
#include "remote/HttpListener.h"
#include "remote/OscListener.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteTarget.h"
#include "support/Clients.h"
#include "support/Requirement.h"
#include "support/StubRemoteTarget.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

namespace {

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
    // The last three columns are what the stub must hold afterwards; a refused request leaves them
    // all at 0.
    QTest::newRow("status") << QStringList() << "/api/status" << 200 << 0 << 0 << 0;
    QTest::newRow("play") << QStringList{"-X", "POST"} << "/api/play" << 200 << 1 << 0 << 0;
    QTest::newRow("stop") << QStringList{"-X", "POST"} << "/api/stop" << 200 << 0 << 1 << 0;
    // curl's --json makes the request a POST with a JSON content type, so these rows need no -X.
    QTest::newRow("line") << QStringList{"--json", "{\"line\": 4}"} << "/api/line" << 200 << 0 << 0 << 4;
    // The stub has 5 rows. 6 is a proper number without a line and gives 404, while 1.5, a text
    // and broken JSON are no line number at all and give 400.
    QTest::newRow("line too far") << QStringList{"--json", "{\"line\": 6}"} << "/api/line" << 404 << 0 << 0 << 0;
    QTest::newRow("line 1.5") << QStringList{"--json", "{\"line\": 1.5}"} << "/api/line" << 400 << 0 << 0 << 0;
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

  // Nothing asked: nothing listens beyond loopback; the listeners bind
  // 127.0.0.1 unless told another address.
  void loopbackOnlyByDefault() {
    const QHostAddress outside = OutsideAddress();
    if (outside.isNull()) QSKIP("this machine has no address beyond loopback");
    CStubRemoteTarget target;
    CRemoteControl remote(target);
    RemoteOptions o;
    o.oscPort = 39127;
    o.httpPort = 39128;
    QVERIFY(remote.Start(o).isEmpty());
    QTcpSocket viaOutside;
    viaOutside.connectToHost(outside, remote.HttpPort());
    // The refusal counts only together with the loopback connection below, which shows that the
    // listener was running. The two OSC requests make the same pair.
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
