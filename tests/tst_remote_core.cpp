// The remote control's core: the token comparison, when it refuses to
// listen, the HTTP request reader's caps, which requests come from this
// machine's own clients, the Authorization scheme, the line of a request,
// the token file, the OSC messages read and written, and the show options
// of the command line.
#include "app/StartupOptions.h"
#include "remote/HttpRequest.h"
#include "remote/OscCommand.h"
#include "remote/RemoteGlue.h"
#include "remote/RemoteWindowHost.h"
#include "remote/RemoteOptions.h"
#include "remote/RequestOrigin.h"
#include "support/Files.h"

#include <QCommandLineParser>
#include <QProcess>
#include <QHostInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An OSC string: the bytes, a NUL, padded with NULs to a multiple of 4.
QByteArray OscString(const QByteArray& s) {
  // The closing NUL goes on before the length is measured, so text that already fills a multiple
  // of 4 still gets a terminator: "graceful" is 8 bytes and becomes 12, while "," becomes 4.
  QByteArray out = s + '\0';
  while (out.size() % 4) out += '\0';
  return out;
}
// OSC numbers are big-endian whatever the machine's own order is, so 7 comes out as the bytes 00
// 00 00 07.
QByteArray Int32(qint32 v) {
  QByteArray out(4, '\0');
  qToBigEndian(v, out.data());
  return out;
}
QByteArray Float32(float v) {
  quint32 bits;
  // The bits are copied, not the value converted, so that the byte swap works on an integer: 3.0f
  // has the bits 0x40400000 and goes out as 40 40 00 00.
  std::memcpy(&bits, &v, 4);
  QByteArray out(4, '\0');
  qToBigEndian(bits, out.data());
  return out;
}

// A window as the remote control sees it, writing down what it is asked to do.
class CFakeWindow : public CRemoteWindowHost {
 public:
  bool playing = false;
  // `mark` and `played` are rows counted from 0, with -1 for none, whereas the remote control
  // counts lines from 1. `lines` at -1 stands for a window that is not built yet, which differs
  // from 0, a window with an empty list.
  int lines = 4, mark = -1, played = -1;
  // The calls that act on the window, in the order they came. The tests compare the whole list, so
  // a missing, extra or swapped call fails them.
  QStringList done;
  bool RemoteIsPlaying() override { return playing; }
  int RemoteLineCount() override { return lines; }
  int RemoteSelectionMark() override { return mark; }
  // While stopped this is -1 even if `played` is set. On -1 the status falls back to the selected
  // row, which windowStatus() relies on for its first check.
  int RemoteRowBeingPlayed() override { return playing ? played : -1; }
  void RemoteClickLine(int index) override {
    mark = index;
    done << QStringLiteral("click %1").arg(index);
  }
  void RemotePressAutoPlay() override {
    // The one button toggles. It starts only with a line selected, so a click has to come before
    // the press, and pressing while it plays always stops, because the first operand is then
    // false. The press is logged below even when it starts nothing.
    playing = !playing && lines > 0 && mark >= 0;
    done << QStringLiteral("press");
  }
  void RemoteHome() override { done << QStringLiteral("home"); }
  void RemoteEmergencyStop() override { done << QStringLiteral("estop"); }
  bool RemoteEmergencyStopped() override { return false; }
  // A fixed position and, below, a fixed file name, which windowStatus() expects to find unchanged
  // in the status.
  qint64 RemoteMediaMs() override { return 2500; }
  QString RemoteFileName() override { return QStringLiteral("show.db"); }
};

}  // namespace

// Qt Test runs the private slots as tests. A slot named like another with `_data` added fills a
// table, and its partner then runs once for each row. QFETCH finds a column by its name and needs
// the declared type to match, so a renamed or retyped column must be changed in both slots.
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
    // Two empty values count as different. Otherwise a request without a token would match a
    // listener for which none was set.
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
    // The option that the refusal has to name. Only that word is looked for, so the rest of the
    // message can be reworded freely.
    QTest::addColumn<QString>("refusalMentions");  // empty: no refusal
    QTest::newRow("loopback, nothing more") << "127.0.0.1" << 9000 << 8080 << QByteArray() << QStringList() << "";
    QTest::newRow("IPv6 loopback") << "::1" << 9000 << 8080 << QByteArray() << QStringList() << "";
    // Port 0 means that this service is off, so each of the two protocols can be tried alone. HTTP
    // beyond loopback asks for a token, and OSC, in the next row, for a list of allowed senders.
    QTest::newRow("all addresses, HTTP, no token") << "0.0.0.0" << 0 << 8080 << QByteArray() << QStringList()
                                                  << "--token";
    // The token given here does not help: it has no bearing on OSC, which still needs --allow.
    QTest::newRow("all addresses, OSC, no allow") << "0.0.0.0" << 9000 << 0 << QByteArray("t") << QStringList()
                                                 << "--allow";
    QTest::newRow("all addresses, both given") << "0.0.0.0" << 9000 << 8080 << QByteArray("t")
                                               << QStringList{"192.168.1.20"} << "";
    // The value has to be a literal address. Even "localhost" is refused, as a name is not looked
    // up.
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
    // An empty string means that listening is allowed. Anything else is the reason against it,
    // shown as the failure text when a row expected none.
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
    // With pieces of one byte, each line end and the blank line after the head are split between
    // calls, so the reader has to keep what it has across Feed(). The body is exactly the 10 bytes
    // announced.
    QTest::newRow("POST a byte at a time")
        << QByteArray("POST /api/line HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"line\":3}") << 1 << int(S::Ready) << 0
        << QByteArray("{\"line\":3}");
    QTest::newRow("body not all there") << QByteArray("POST /api/line HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"li")
                                        << 1000 << int(S::NeedMore) << 0 << QByteArray();
    // Only 4 bytes of the body are there, yet the answer is already 413. The decision comes from
    // Content-Length (5 * 1024 * 1024 = 5242880), before memory is filled with the body.
    QTest::newRow("5 MB announced: refused at the head")
        << QByteArray("POST /api/play HTTP/1.1\r\nContent-Length: 5242880\r\n\r\nxxxx") << 1000 << int(S::Refused)
        << 413 << QByteArray();
    // A body without a length known beforehand is not read at all: 411 asks the client for a
    // Content-Length.
    QTest::newRow("chunked") << QByteArray("POST /api/play HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n")
                             << 1000 << int(S::Refused) << 411 << QByteArray();
    // The head never reaches its blank line, so without a cap the reader would stay in NeedMore
    // and keep collecting. The 20019 bytes arrive in five pieces of at most 4096.
    QTest::newRow("endless head") << QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(20000, 'a') << 4096
                                  << int(S::Refused) << 431 << QByteArray();
    // The length 9 is given because the bytes hold a NUL. Taken as a C string they would end after
    // 4 bytes, and the blank line that makes the head complete would be lost.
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
    // mid() shortens the last piece by itself. The loop does not stop when the outcome is settled
    // early, so what is checked is the state after the last piece: a refusal has to outlast
    // further input.
    for (qsizetype i = 0; i < bytes.size(); i += piece) reader.Feed(bytes.mid(i, piece));
    QCOMPARE(int(reader.Current()), state);
    QCOMPARE(reader.RefusalStatus(), refusal);
    // The body counts only for a complete request. In the other rows the column is a filler and is
    // not compared.
    if (reader.Current() == CHttpRequestReader::State::Ready) QCOMPARE(reader.Request().body, body);
  }

  // Which Host values name this machine, for a listener on port 8080 of a
  // machine called "stage" at 192.168.1.10.
  void ownHost_data() {
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<bool>("own");
    QTest::newRow("loopback with the port") << QByteArray("127.0.0.1:8080") << true;
    QTest::newRow("localhost") << QByteArray("localhost:8080") << true;
    QTest::newRow("localhost in capitals") << QByteArray("LocalHost:8080") << true;
    QTest::newRow("the host name") << QByteArray("stage:8080") << true;
    QTest::newRow("the host name and domain") << QByteArray("stage.lan:8080") << true;
    QTest::newRow("an address of its own") << QByteArray("192.168.1.10:8080") << true;
    QTest::newRow("IPv6 loopback") << QByteArray("[::1]:8080") << true;
    // A Host without a port is taken although the listener is on 8080. A port that is given has to
    // be a number and the right one, as the next three rows show.
    QTest::newRow("no port given") << QByteArray("127.0.0.1") << true;
    QTest::newRow("another port") << QByteArray("127.0.0.1:8081") << false;
    QTest::newRow("a port that is none") << QByteArray("127.0.0.1:80x") << false;
    QTest::newRow("an empty port") << QByteArray("localhost:") << false;
    QTest::newRow("another name") << QByteArray("evil.example:8080") << false;
    // Names are compared whole. This one starts with "stage" and the next with "localhost", and a
    // comparison by prefix would let both through.
    QTest::newRow("a name ending in ours") << QByteArray("stage.evil.example:8080") << false;
    QTest::newRow("a name holding localhost") << QByteArray("localhost.evil.example:8080") << false;
    QTest::newRow("another address") << QByteArray("192.168.1.11:8080") << false;
    QTest::newRow("nothing") << QByteArray("") << false;
  }
  void ownHost() {
    QFETCH(QByteArray, host);
    QFETCH(bool, own);
    // The lists are filled by hand so that the rows give the same result on every machine,
    // whatever its name and network are.
    OwnHosts hosts;
    hosts.port = 8080;
    hosts.addresses = {QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("::1")),
                       QHostAddress(QStringLiteral("192.168.1.10"))};
    hosts.names = {QStringLiteral("localhost"), QStringLiteral("stage"), QStringLiteral("stage.lan")};
    QCOMPARE(HostIsOwn(host, hosts), own);
  }

  // The machine's own names and addresses as found at run time.
  void ownHostsNow() {
    // Listening on the IPv4 loopback address alone still has to make "localhost" and "[::1]" count
    // as own, as checked below.
    const OwnHosts hosts = OwnHostsNow(QHostAddress(QStringLiteral("127.0.0.1")), 8080);
    QVERIFY(HostIsOwn("localhost:8080", hosts));
    // The name is asked of the system running the test, since it differs from machine to machine.
    QVERIFY(HostIsOwn(QHostInfo::localHostName().toLatin1() + ":8080", hosts));
    QVERIFY(HostIsOwn("127.0.0.1:8080", hosts));
    QVERIFY(HostIsOwn("[::1]:8080", hosts));
    QVERIFY(!HostIsOwn("evil.example:8080", hosts));
  }

  void ownOrigin_data() {
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<bool>("own");
    // A request without an Origin is accepted, so that clients which are not browsers and do not
    // send the header keep working.
    QTest::newRow("none: no browser") << QByteArray() << QByteArray("127.0.0.1:8080") << true;
    QTest::newRow("the page's own") << QByteArray("http://127.0.0.1:8080") << QByteArray("127.0.0.1:8080") << true;
    QTest::newRow("the page's own, by name") << QByteArray("http://Stage:8080") << QByteArray("stage:8080") << true;
    QTest::newRow("another site") << QByteArray("http://evil.example") << QByteArray("127.0.0.1:8080") << false;
    QTest::newRow("another port") << QByteArray("http://127.0.0.1:9090") << QByteArray("127.0.0.1:8080") << false;
    // Both names lead to this machine, but the origin has to agree with the Host of the same
    // request. A match with some other name of the machine is not enough.
    QTest::newRow("another name of the machine") << QByteArray("http://localhost:8080")
                                                 << QByteArray("127.0.0.1:8080") << false;
    QTest::newRow("https") << QByteArray("https://127.0.0.1:8080") << QByteArray("127.0.0.1:8080") << false;
    // Browsers send the word "null" for a page whose origin is opaque. It is a value like any
    // other and must not be taken for a missing header.
    QTest::newRow("a sandboxed page") << QByteArray("null") << QByteArray("127.0.0.1:8080") << false;
  }
  void ownOrigin() {
    QFETCH(QByteArray, origin);
    QFETCH(QByteArray, host);
    QFETCH(bool, own);
    // OriginIsOwn() gets the two headers and no list of names, so it can tell only that they
    // agree. Whether the Host is this machine's at all is for HostIsOwn() to say, and neither
    // check replaces the other.
    QCOMPARE(OriginIsOwn(origin, host), own);
  }

  void bearerToken_data() {
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("Bearer") << QByteArray("Bearer s3cret") << QByteArray("s3cret");
    QTest::newRow("bearer") << QByteArray("bearer s3cret") << QByteArray("s3cret");
    // The scheme is matched in any case, and the whole run of spaces or tabs after it is skipped.
    // One space left over would make the token differ from the expected one.
    QTest::newRow("BEARER, two spaces") << QByteArray("BEARER  s3cret") << QByteArray("s3cret");
    QTest::newRow("bEaReR, a tab") << QByteArray("bEaReR\ts3cret") << QByteArray("s3cret");
    QTest::newRow("Basic") << QByteArray("Basic czNjcmV0") << QByteArray();
    // The scheme has to end where the blank begins, so "Bearers" is a different one. A header that
    // does not fit gives an empty token, which TokensEqual() matches with nothing.
    QTest::newRow("Bearers") << QByteArray("Bearers s3cret") << QByteArray();
    QTest::newRow("the token alone") << QByteArray("s3cret") << QByteArray();
    QTest::newRow("nothing") << QByteArray() << QByteArray();
  }
  void bearerToken() {
    QFETCH(QByteArray, authorization);
    QFETCH(QByteArray, token);
    QCOMPARE(BearerToken(authorization), token);
  }

  // The status a POST /api/line body is refused with (0: taken), and its line.
  void lineRequest_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("line");
    QTest::newRow("3") << QByteArray("{\"line\": 3}") << 0 << 3;
    QTest::newRow("3.0") << QByteArray("{\"line\": 3.0}") << 0 << 3;
    // The largest int is taken: this step checks only that the number could be a line. Whether the
    // show has that many lines is decided later, by SelectLine().
    QTest::newRow("int's largest") << QByteArray("{\"line\": 2147483647}") << 0 << 2147483647;
    // Huge values are whole numbers too, so they are well-formed requests for a line that cannot
    // exist: 404, not 400. The range has to be checked before the conversion, because converting a
    // double that does not fit into an int is undefined in C++.
    QTest::newRow("1e300") << QByteArray("{\"line\": 1e300}") << 404 << 0;
    QTest::newRow("-1e300") << QByteArray("{\"line\": -1e300}") << 404 << 0;
    QTest::newRow("2^63") << QByteArray("{\"line\": 9223372036854775808}") << 404 << 0;
    QTest::newRow("one past int") << QByteArray("{\"line\": 2147483648}") << 404 << 0;
    QTest::newRow("0") << QByteArray("{\"line\": 0}") << 404 << 0;
    QTest::newRow("-3") << QByteArray("{\"line\": -3}") << 404 << 0;
    // A fraction is no line number at all, hence 400. The same goes for 1e-300, which must not be
    // rounded to 0 and answered with 404.
    QTest::newRow("2.5") << QByteArray("{\"line\": 2.5}") << 400 << 0;
    QTest::newRow("1e-300") << QByteArray("{\"line\": 1e-300}") << 400 << 0;
    // This is beyond the range of a double, unlike 1e300, and is answered as a bad body instead of
    // a missing line.
    QTest::newRow("1e400") << QByteArray("{\"line\": 1e400}") << 400 << 0;
    QTest::newRow("text") << QByteArray("{\"line\": \"3\"}") << 400 << 0;
    QTest::newRow("true") << QByteArray("{\"line\": true}") << 400 << 0;
    QTest::newRow("no line") << QByteArray("{}") << 400 << 0;
    QTest::newRow("an array") << QByteArray("[3]") << 400 << 0;
    QTest::newRow("malformed") << QByteArray("{\"line\": ") << 400 << 0;
  }
  void lineRequest() {
    QFETCH(QByteArray, body);
    QFETCH(int, refusal);
    QFETCH(int, line);
    // Refused rows compare this as well, against 0, so a refused body must not leave a
    // half-checked number behind.
    int got = 0;
    QCOMPARE(ReadLineRequest(body, &got), refusal);
    QCOMPARE(got, line);
  }

  // --token-file: a file of the user's own, closed to everyone else.
  void tokenFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<QString>("refusalMentions");  // empty: taken
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("600") << QByteArray("s3cret\n") << 0600 << false << "" << QByteArray("s3cret");
    QTest::newRow("400, no line end") << QByteArray("s3cret") << 0400 << false << "" << QByteArray("s3cret");
    // Only the first line counts, and its CR goes with the line end. A CR kept in the token would
    // make each comparison fail for no visible reason.
    QTest::newRow("CRLF, a second line") << QByteArray("s3cret\r\nother\n") << 0600 << false << ""
                                         << QByteArray("s3cret");
    QTest::newRow("group may read") << QByteArray("s3cret\n") << 0640 << false << "its group" << QByteArray();
    // Write permission is refused like read permission: whoever can write the file can choose the
    // token.
    QTest::newRow("group may write") << QByteArray("s3cret\n") << 0620 << false << "its group" << QByteArray();
    QTest::newRow("others may read") << QByteArray("s3cret\n") << 0604 << false << "other users" << QByteArray();
    QTest::newRow("everyone may read") << QByteArray("s3cret\n") << 0644 << false << "mode 0644" << QByteArray();
    QTest::newRow("another user's") << QByteArray("s3cret\n") << 0600 << true << "another user" << QByteArray();
    QTest::newRow("empty") << QByteArray() << 0600 << false << "first line" << QByteArray();
    // The reader does not search on for a line with text. An empty first line is refused even
    // though a usable token follows it.
    QTest::newRow("first line empty") << QByteArray("\ns3cret\n") << 0600 << false << "first line" << QByteArray();
    QTest::newRow("spaces") << QByteArray("s3 cret\n") << 0600 << false << "first line" << QByteArray();
  }
  void tokenFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(QString, refusalMentions);
    QFETCH(QByteArray, token);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("token"));
    WriteRaw(path, content);
    // The mode is set after writing, as a file of mode 0400 could not be opened for writing by an
    // ordinary user. It is set explicitly because the umask has a say in the mode of a new file.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    if (otherOwner) {
      if (::geteuid() != 0) QSKIP("only root can give a file to another user");
      // Root runs this row, so any id other than root's own makes the file another user's.
      QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    QByteArray got;
    const QString why = ReadTokenFile(path, &got);
    if (refusalMentions.isEmpty()) {
      QVERIFY2(why.isEmpty(), qPrintable(why));
      QCOMPARE(got, token);
    } else {
      // The path has to be in the message too, so that the user can see which file to correct.
      QVERIFY2(why.contains(refusalMentions) && why.contains(path), qPrintable(why));
      QCOMPARE(got, QByteArray());
    }
  }

  void tokenFileThatIsNone() {
    QTemporaryDir dir;
    QByteArray got;
    QVERIFY(ReadTokenFile(dir.filePath(QStringLiteral("missing")), &got).contains(QStringLiteral("cannot open")));
    // On Unix a directory can be opened for reading, so a successful open is not enough and the
    // kind of file has to be checked as well.
    QVERIFY(ReadTokenFile(dir.path(), &got).contains(QStringLiteral("not a regular file")));
    QCOMPARE(got, QByteArray());
  }

  // The token's three sources: one at a time.
  void tokenSources_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("environment");  // PELMORA_TOKEN; empty: unset
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("token");
    // Most rows need a listening HTTP port, since a token option without one is an error in
    // itself, as the last row shows.
    const QStringList http{"--http", "8080"};
    QTest::newRow("--token") << http + QStringList{"--token", "t0k"} << QByteArray() << "" << QByteArray("t0k");
    QTest::newRow("--token-file") << http + QStringList{"--token-file", "FILE"} << QByteArray() << ""
                                  << QByteArray("fr0m-file");
    QTest::newRow("PELMORA_TOKEN") << http << QByteArray("fr0m-env") << "" << QByteArray("fr0m-env");
    QTest::newRow("PELMORA_TOKEN with spaces") << http << QByteArray("a b") << "PELMORA_TOKEN" << QByteArray();
    // A token in the environment with nothing listening is ignored without an error, unlike
    // --token-file on the command line: a variable may be set for the whole session, not for this
    // start.
    QTest::newRow("PELMORA_TOKEN, nothing listening") << QStringList() << QByteArray("fr0m-env") << ""
                                                      << QByteArray();
    QTest::newRow("--token and --token-file") << http + QStringList{"--token", "t0k", "--token-file", "FILE"}
                                              << QByteArray() << "not 2 of them" << QByteArray();
    QTest::newRow("--token and PELMORA_TOKEN") << http + QStringList{"--token", "t0k"} << QByteArray("fr0m-env")
                                               << "not 2 of them" << QByteArray();
    QTest::newRow("all three") << http + QStringList{"--token", "t0k", "--token-file", "FILE"}
                               << QByteArray("fr0m-env") << "not 3 of them" << QByteArray();
    QTest::newRow("--token-file alone") << QStringList{"--token-file", "FILE"} << QByteArray() << "--token-file"
                                        << QByteArray();
  }
  void tokenSources() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, environment);
    QFETCH(QString, error);
    QFETCH(QByteArray, token);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("token"));
    WriteRaw(file, "fr0m-file\n");
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    // The table is built before the temporary file exists, so its rows say FILE and the real path
    // goes in here. The match is case-sensitive, which leaves the option name "--token-file"
    // alone.
    args.replaceInStrings(QStringLiteral("FILE"), file);
    // An empty column has to remove the variable, or one set in the shell that started the test
    // would count as a second source.
    if (environment.isEmpty())
      qunsetenv("PELMORA_TOKEN");
    else
      qputenv("PELMORA_TOKEN", environment);
    QCommandLineParser parser;
    AddShowOptions(parser);
    // parse() reports a failure to the caller, where process() would end the test program. The
    // first entry is taken as the program's name and not read as an option.
    QVERIFY(parser.parse(QStringList{"pelmora"} + args));
    ShowOptions o;
    const QString why = ReadShowOptions(parser, &o);
    // A program started from here after the options are read does not inherit the token.
    QProcess child;
    // QProcess hands on this process's environment by default, so what `env` prints is what any
    // later child would get. The start has to come after ReadShowOptions(), which is what takes
    // the variable out.
    child.start(QStringLiteral("env"), {});
    QVERIFY(child.waitForFinished(10000));
    const QByteArray inherited = child.readAllStandardOutput();
    // This waits until the child has run, as unsetting earlier would make the check below pass in
    // any case. It comes before the next checks because a failing one returns at once and would
    // leave the variable to the following row.
    qunsetenv("PELMORA_TOKEN");
    // Shows that the output really is an environment. Without this, empty output would pass the
    // next check too.
    QVERIFY(inherited.contains("PATH="));
    // Checked before the rows with an error return, so the variable has to be gone after refused
    // options as well.
    QVERIFY2(!inherited.contains("PELMORA_TOKEN"), inherited.constData());
    if (!error.isEmpty()) {
      QVERIFY2(why.contains(error), qPrintable(why));
      return;
    }
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(o.remote.token, token);
  }

  // The window's commands through its own controls: play is the button
  // pressed while stopped (line 1 clicked first when none is selected),
  // stop the same button while it plays, a line a click on it.
  void windowCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("done");
    QTest::newRow("play, no line selected") << "play" << false << 4 << -1 << true
                                            << QStringList{"click 0", "press"};
    QTest::newRow("play from line 3") << "play" << false << 4 << 2 << true << QStringList{"press"};
    QTest::newRow("play while playing") << "play" << true << 4 << 2 << true << QStringList();
    QTest::newRow("play, no lines") << "play" << false << 0 << -1 << false << QStringList();
    QTest::newRow("play, window not built") << "play" << false << -1 << -1 << false << QStringList();
    QTest::newRow("stop while playing") << "stop" << true << 4 << 2 << true << QStringList{"press"};
    // The button toggles, so a press here would start the show. Stop has to look at the state
    // first and do nothing; play while playing is the same case the other way round.
    QTest::newRow("stop while stopped") << "stop" << false << 4 << 2 << true << QStringList();
    QTest::newRow("line 4") << "line 4" << false << 4 << -1 << true << QStringList{"click 3"};
    QTest::newRow("line 5 of 4") << "line 5" << false << 4 << -1 << false << QStringList();
    QTest::newRow("line 0") << "line 0" << false << 4 << -1 << false << QStringList();
  }
  void windowCommands() {
    QFETCH(QString, command);
    QFETCH(bool, playing);
    QFETCH(int, lines);
    QFETCH(int, mark);
    QFETCH(bool, result);
    QFETCH(QStringList, done);
    CFakeWindow window;
    window.playing = playing;
    window.lines = lines;
    window.mark = mark;
    CWindowRemoteTarget target(window);
    // Stop gives no result to read, so its rows are compared with this initial true.
    bool got = true;
    if (command == "play") got = target.Play();
    else if (command == "stop") target.Stop();
    else got = target.SelectLine(command.mid(5).toInt());
    QCOMPARE(got, result);
    QCOMPARE(window.done, done);
  }

  void windowStatus() {
    CFakeWindow window;
    window.playing = true;
    window.mark = 1;
    CWindowRemoteTarget target(window);
    const RemoteStatus s = target.Status();
    QCOMPARE(s.playing, true);
    QCOMPARE(s.line, 2);
    QCOMPARE(s.rows, 4);
    QCOMPARE(s.mediaMs, 2500);
    QCOMPARE(s.file, QStringLiteral("show.db"));
    window.played = 0;  // the board moves line 1 while the selection is on line 2, sent next
    QCOMPARE(target.Status().line, 1);
    // The fake still says that it is playing and still has a file name. The expected blank status
    // shows that the line count is what decides, before the other answers are used.
    window.lines = -1;  // the window is not built yet: nothing
    const RemoteStatus none = target.Status();
    QCOMPARE(none.playing, false);
    QCOMPARE(none.rows, 0);
    QCOMPARE(none.file, QString());
  }

  void oscDecode_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");
    using K = OscCommand::Kind;
    // The type tags of a message without arguments: a lone comma, padded to 4 bytes.
    const QByteArray none = OscString(",");
    QTest::newRow("play") << OscString("/pelmora/play") + none << int(K::Play) << 0;
    QTest::newRow("stop") << OscString("/pelmora/stop") + none << int(K::Stop) << 0;
    QTest::newRow("status") << OscString("/pelmora/status") + none << int(K::Status) << 0;
    QTest::newRow("line int") << OscString("/pelmora/line") + OscString(",i") + Int32(7) << int(K::Line) << 7;
    // Some controllers send every number as a float, so a whole one is taken as a line. 2.5 in the
    // next row is dropped, not rounded.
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
    // Unlike "/pelmora/explode", an unknown address below "/pelmora/show/" is not handed on as a
    // trigger.
    QTest::newRow("unknown show address") << OscString("/pelmora/show/go") + none << int(K::None) << 0;
    // The tags promise an int, but the datagram ends after them. The reader has to check what is
    // left before it takes 4 bytes, or it would read past the end.
    QTest::newRow("int promised, missing") << OscString("/pelmora/line") + OscString(",i") << int(K::None) << 0;
    // 15 bytes of a correct 16-byte play message. An OSC message is a multiple of 4 long, so it is
    // dropped although the address is complete.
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
    // `line` has to stay 0 for everything that is not a line command, dropped messages included.
    QCOMPARE(c.line, line);
  }

  // Random bytes never read as a command (nor crash the reader).
  void oscRandomBytes() {
    // The fixed seed gives the same 2000 datagrams in every run, so a failure can be repeated.
    QRandomGenerator random(27);
    for (int i = 0; i < 2000; ++i) {
      // bounded(1, 40) yields 1 to 39, so the lengths run from 4 to 156 bytes. Being multiples of
      // 4, they get past the length check and reach the parsing behind it.
      QByteArray d(4 * int(random.bounded(1, 40)), '\0');
      for (char& c : d) c = char(random.bounded(256));
      // In every second round the 8 bytes of the prefix replace the first 8. A datagram of only 4
      // bytes grows to 8, which is still a multiple of 4.
      if (i % 2) d.replace(0, 8, "/pelmora");  // a known prefix, then garbage
      const OscCommand c = DecodeOscCommand(d);
      if (c.kind != OscCommand::Kind::None) QVERIFY(d.startsWith("/pelmora/"));
    }
  }

  void oscStatusReply_data() {
    QTest::addColumn<bool>("following");
    QTest::addColumn<QByteArray>("expected");
    // Playing, line, number of lines and media position in ms. These four come first in both forms
    // of the reply, so a receiver that reads by position finds them in the same place.
    const QByteArray head = Int32(1) + Int32(4) + Int32(12) + Int32(61234);
    QTest::newRow("alone") << false << OscString("/pelmora/status") + OscString(",iiii") + head;
    QTest::newRow("following a master")
        << true
        << OscString("/pelmora/status") + OscString(",iiiisifsii") + head + OscString("127.0.0.1") + Int32(120) +
               Float32(-2.5f) + OscString("slewing") + Int32(300) + Int32(20000);
  }
  void oscStatusReply() {
    QFETCH(bool, following);
    QFETCH(QByteArray, expected);
    RemoteStatus s;
    s.playing = true;
    s.line = 4;
    s.rows = 12;
    s.mediaMs = 61234;
    // The fields are filled by position, so their order in Sync matters. The `true` is what
    // appears as the word "slewing" in the reply, and -2.5 is exact as a float, so the bytes can
    // be compared.
    if (following) s.sync = RemoteStatus::Sync{QStringLiteral("127.0.0.1"), 120, -2.5, true, 300, 20000};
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
    // Port 0 is an error on the command line, although a 0 in RemoteOptions means off: leaving the
    // option out is the way to turn a service off.
    QTest::newRow("port 0") << QStringList{"--osc", "0"} << "--osc" << 0 << 0 << "" << 0;
    // The range has to be checked before the value is narrowed to 16 bits, where 70000 would turn
    // into port 4464 (70000 - 65536).
    QTest::newRow("port too big") << QStringList{"--http", "70000"} << "--http" << 0 << 0 << "" << 0;
    QTest::newRow("port not a number") << QStringList{"--http", "web"} << "--http" << 0 << 0 << "" << 0;
    // An option that would have no effect is an error and not ignored: --listen without a port
    // here, --loop without --play below.
    QTest::newRow("listen alone") << QStringList{"--listen", "0.0.0.0"} << "--listen" << 0 << 0 << "" << 0;
    QTest::newRow("loop without play") << QStringList{"--loop"} << "--loop" << 0 << 0 << "" << 0;
    QTest::newRow("from 0") << QStringList{"--play", "x.db", "--from", "0"} << "--from" << 0 << 0 << "" << 0;
    QTest::newRow("token with a space") << QStringList{"--http", "8080", "--token", "a b"} << "--token" << 0 << 0
                                        << "" << 0;
    // Where it may not listen as asked is said at once.
    QTest::newRow("beyond loopback without a token") << QStringList{"--http", "8080", "--listen", "0.0.0.0"}
                                                     << "--token" << 0 << 0 << "" << 0;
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
      // Rows with an error end here. Their ports, address and line in the table are fillers, and
      // what ReadShowOptions() leaves in `o` after an error is not checked.
      return;
    }
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(int(o.remote.oscPort), osc);
    QCOMPARE(int(o.remote.httpPort), http);
    QCOMPARE(o.remote.listen, listen);
    QCOMPARE(o.fromLine, from);
    // Only one row gives --allow, so its two addresses are written here and not in a column. They
    // also show that the value is split at the comma.
    if (args.contains("--allow")) QCOMPARE(o.remote.allow, (QStringList{"10.0.0.2", "10.0.0.3"}));
  }
};

// Runs the tests with a QCoreApplication and no GUI, so no display is needed. The moc file is
// included afterwards because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestRemoteCore)
#include "tst_remote_core.moc"
