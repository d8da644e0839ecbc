// The remote control's core: the token comparison, when it refuses to
// listen, the HTTP request reader's caps, the OSC messages read and written,
// and the show options of the command line.
#include "app/StartupOptions.h"
#include "remote/HttpRequest.h"
#include "remote/OscCommand.h"
#include "remote/RemoteOptions.h"

#include <QCommandLineParser>
#include <QtEndian>
#include <QtTest>

namespace {

// An OSC string: the bytes, a NUL, padded with NULs to a multiple of 4.
QByteArray OscString(const QByteArray& s) {
  QByteArray out = s + '\0';
  while (out.size() % 4) out += '\0';
  return out;
}
QByteArray Int32(qint32 v) {
  QByteArray out(4, '\0');
  qToBigEndian(v, out.data());
  return out;
}
QByteArray Float32(float v) {
  quint32 bits;
  std::memcpy(&bits, &v, 4);
  QByteArray out(4, '\0');
  qToBigEndian(bits, out.data());
  return out;
}

}  // namespace

class TestRemoteCore : public QObject {
  Q_OBJECT
 private slots:
  void tokens_data() {
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QByteArray("s3cret") << QByteArray("s3cret") << true;
    QTest::newRow("last byte differs") << QByteArray("s3cres") << QByteArray("s3cret") << false;
    QTest::newRow("prefix") << QByteArray("s3cr") << QByteArray("s3cret") << false;
    QTest::newRow("longer") << QByteArray("s3cret!") << QByteArray("s3cret") << false;
    QTest::newRow("empty given") << QByteArray() << QByteArray("s3cret") << false;
    QTest::newRow("no token set") << QByteArray() << QByteArray() << false;
  }
  void tokens() {
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, expected);
    QFETCH(bool, equal);
    QCOMPARE(TokensEqual(given, expected), equal);
  }

  void refusal_data() {
    QTest::addColumn<QString>("listen");
    QTest::addColumn<int>("osc");
    QTest::addColumn<int>("http");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QStringList>("allow");
    QTest::addColumn<QString>("refusalMentions");  // empty: no refusal
    QTest::newRow("loopback, nothing more") << "127.0.0.1" << 9000 << 8080 << QByteArray() << QStringList() << "";
    QTest::newRow("IPv6 loopback") << "::1" << 9000 << 8080 << QByteArray() << QStringList() << "";
    QTest::newRow("all addresses, HTTP, no token") << "0.0.0.0" << 0 << 8080 << QByteArray() << QStringList()
                                                  << "--token";
    QTest::newRow("all addresses, OSC, no allow") << "0.0.0.0" << 9000 << 0 << QByteArray("t") << QStringList()
                                                 << "--allow";
    QTest::newRow("all addresses, both given") << "0.0.0.0" << 9000 << 8080 << QByteArray("t")
                                               << QStringList{"192.168.1.20"} << "";
    QTest::newRow("not an address") << "localhost" << 9000 << 0 << QByteArray() << QStringList() << "--listen";
    QTest::newRow("allow not an address") << "10.0.0.1" << 9000 << 0 << QByteArray() << QStringList{"phone"}
                                          << "--allow";
  }
  void refusal() {
    QFETCH(QString, listen);
    QFETCH(int, osc);
    QFETCH(int, http);
    QFETCH(QByteArray, token);
    QFETCH(QStringList, allow);
    QFETCH(QString, refusalMentions);
    RemoteOptions o;
    o.listen = listen;
    o.oscPort = quint16(osc);
    o.httpPort = quint16(http);
    o.token = token;
    o.allow = allow;
    const QString why = RemoteRefusal(o);
    if (refusalMentions.isEmpty())
      QVERIFY2(why.isEmpty(), qPrintable(why));
    else
      QVERIFY2(why.contains(refusalMentions), qPrintable(why));
  }

  // Requests fed in pieces of `piece` bytes: what the reader ends in.
  void httpReader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("state");  // CHttpRequestReader::State
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QByteArray>("body");
    using S = CHttpRequestReader::State;
    QTest::newRow("GET whole") << QByteArray("GET /api/status HTTP/1.1\r\nHost: x\r\n\r\n") << 1000 << int(S::Ready)
                               << 0 << QByteArray();
    QTest::newRow("POST a byte at a time")
        << QByteArray("POST /api/line HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"line\":3}") << 1 << int(S::Ready) << 0
        << QByteArray("{\"line\":3}");
    QTest::newRow("body not all there") << QByteArray("POST /api/line HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"li")
                                        << 1000 << int(S::NeedMore) << 0 << QByteArray();
    QTest::newRow("5 MB announced: refused at the head")
        << QByteArray("POST /api/play HTTP/1.1\r\nContent-Length: 5242880\r\n\r\nxxxx") << 1000 << int(S::Refused)
        << 413 << QByteArray();
    QTest::newRow("chunked") << QByteArray("POST /api/play HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n")
                             << 1000 << int(S::Refused) << 411 << QByteArray();
    QTest::newRow("endless head") << QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(20000, 'a') << 4096
                                  << int(S::Refused) << 431 << QByteArray();
    QTest::newRow("no request line") << QByteArray("\x16\x03\x01\x02\x00\r\n\r\n", 9) << 1000 << int(S::Refused)
                                     << 400 << QByteArray();
    QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 1000
                                     << int(S::Refused) << 400 << QByteArray();
  }
  void httpReader() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, piece);
    QFETCH(int, state);
    QFETCH(int, refusal);
    QFETCH(QByteArray, body);
    CHttpRequestReader reader;
    for (qsizetype i = 0; i < bytes.size(); i += piece) reader.Feed(bytes.mid(i, piece));
    QCOMPARE(int(reader.Current()), state);
    QCOMPARE(reader.RefusalStatus(), refusal);
    if (reader.Current() == CHttpRequestReader::State::Ready) QCOMPARE(reader.Request().body, body);
  }

  void oscDecode_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");
    using K = OscCommand::Kind;
    const QByteArray none = OscString(",");
    QTest::newRow("play") << OscString("/pelmora/play") + none << int(K::Play) << 0;
    QTest::newRow("stop") << OscString("/pelmora/stop") + none << int(K::Stop) << 0;
    QTest::newRow("status") << OscString("/pelmora/status") + none << int(K::Status) << 0;
    QTest::newRow("line int") << OscString("/pelmora/line") + OscString(",i") + Int32(7) << int(K::Line) << 7;
    QTest::newRow("line float") << OscString("/pelmora/line") + OscString(",f") + Float32(3.0f) << int(K::Line) << 3;
    QTest::newRow("line 2.5") << OscString("/pelmora/line") + OscString(",f") + Float32(2.5f) << int(K::None) << 0;
    QTest::newRow("line string") << OscString("/pelmora/line") + OscString(",s") + OscString("3") << int(K::None)
                                 << 0;
    QTest::newRow("line without number") << OscString("/pelmora/line") + none << int(K::None) << 0;
    QTest::newRow("play with argument") << OscString("/pelmora/play") + OscString(",i") + Int32(1) << int(K::None)
                                        << 0;
    // Another address with no arguments is handed on (a show's trigger; dropped where none runs).
    QTest::newRow("unknown address") << OscString("/pelmora/explode") + none << int(K::Address) << 0;
    QTest::newRow("unknown address with an argument") << OscString("/pelmora/explode") + OscString(",i") + Int32(1)
                                                      << int(K::None) << 0;
    QTest::newRow("show stop") << OscString("/pelmora/show/stop") + OscString(",s") + OscString("graceful")
                               << int(K::ShowStop) << 0;
    QTest::newRow("show stop without how") << OscString("/pelmora/show/stop") + none << int(K::None) << 0;
    QTest::newRow("show status") << OscString("/pelmora/show/status") + none << int(K::ShowStatus) << 0;
    QTest::newRow("unknown show address") << OscString("/pelmora/show/go") + none << int(K::None) << 0;
    QTest::newRow("int promised, missing") << OscString("/pelmora/line") + OscString(",i") << int(K::None) << 0;
    QTest::newRow("odd length") << QByteArray("/pelmora/play\0,\0", 16).left(15) << int(K::None) << 0;
    QTest::newRow("bundle") << OscString("#bundle") + QByteArray(8, '\0') << int(K::None) << 0;
    QTest::newRow("empty") << QByteArray() << int(K::None) << 0;
  }
  void oscDecode() {
    QFETCH(QByteArray, datagram);
    QFETCH(int, kind);
    QFETCH(int, line);
    const OscCommand c = DecodeOscCommand(datagram);
    QCOMPARE(int(c.kind), kind);
    QCOMPARE(c.line, line);
  }

  // Random bytes never read as a command (nor crash the reader).
  void oscRandomBytes() {
    QRandomGenerator random(27);
    for (int i = 0; i < 2000; ++i) {
      QByteArray d(4 * int(random.bounded(1, 40)), '\0');
      for (char& c : d) c = char(random.bounded(256));
      if (i % 2) d.replace(0, 8, "/pelmora");  // a known prefix, then garbage
      const OscCommand c = DecodeOscCommand(d);
      if (c.kind != OscCommand::Kind::None) QVERIFY(d.startsWith("/pelmora/"));
    }
  }

  void oscStatusReply() {
    RemoteStatus s;
    s.playing = true;
    s.line = 4;
    s.rows = 12;
    s.mediaMs = 61234;
    const QByteArray expected = OscString("/pelmora/status") + OscString(",iiii") + Int32(1) + Int32(4) + Int32(12) +
                                Int32(61234);
    QCOMPARE(EncodeOscStatus(s), expected);
  }

  void showOptions_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");  // a word of the usage error; empty: none
    QTest::addColumn<int>("osc");
    QTest::addColumn<int>("http");
    QTest::addColumn<QString>("listen");
    QTest::addColumn<int>("from");
    QTest::newRow("nothing") << QStringList() << "" << 0 << 0 << "127.0.0.1" << 1;
    QTest::newRow("both ports") << QStringList{"--osc", "9000", "--http", "8080"} << "" << 9000 << 8080
                                << "127.0.0.1" << 1;
    QTest::newRow("listen, token, allow")
        << QStringList{"--http", "8080", "--osc", "9000", "--listen", "0.0.0.0", "--token", "t0k", "--allow",
                       "10.0.0.2,10.0.0.3"}
        << "" << 9000 << 8080 << "0.0.0.0" << 1;
    QTest::newRow("play from 3") << QStringList{"--play", "show.db", "--from", "3", "--loop"} << "" << 0 << 0
                                 << "127.0.0.1" << 3;
    QTest::newRow("port 0") << QStringList{"--osc", "0"} << "--osc" << 0 << 0 << "" << 0;
    QTest::newRow("port too big") << QStringList{"--http", "70000"} << "--http" << 0 << 0 << "" << 0;
    QTest::newRow("port not a number") << QStringList{"--http", "web"} << "--http" << 0 << 0 << "" << 0;
    QTest::newRow("listen alone") << QStringList{"--listen", "0.0.0.0"} << "--listen" << 0 << 0 << "" << 0;
    QTest::newRow("loop without play") << QStringList{"--loop"} << "--loop" << 0 << 0 << "" << 0;
    QTest::newRow("from 0") << QStringList{"--play", "x.db", "--from", "0"} << "--from" << 0 << 0 << "" << 0;
    QTest::newRow("token with a space") << QStringList{"--http", "8080", "--token", "a b"} << "--token" << 0 << 0
                                        << "" << 0;
  }
  void showOptions() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    QFETCH(int, osc);
    QFETCH(int, http);
    QFETCH(QString, listen);
    QFETCH(int, from);
    QCommandLineParser parser;
    AddShowOptions(parser);
    QVERIFY(parser.parse(QStringList{"pelmora"} + args));
    ShowOptions o;
    const QString why = ReadShowOptions(parser, &o);
    if (!error.isEmpty()) {
      QVERIFY2(why.contains(error), qPrintable(why));
      return;
    }
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(int(o.remote.oscPort), osc);
    QCOMPARE(int(o.remote.httpPort), http);
    QCOMPARE(o.remote.listen, listen);
    QCOMPARE(o.fromLine, from);
    if (args.contains("--allow")) QCOMPARE(o.remote.allow, (QStringList{"10.0.0.2", "10.0.0.3"}));
  }
};

QTEST_GUILESS_MAIN(TestRemoteCore)
#include "tst_remote_core.moc"
