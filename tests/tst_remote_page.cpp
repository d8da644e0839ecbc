// The remote control's page in a real headless browser (chromium, driven
// over its debugging pipe): it shows the status, and its stop and play
// buttons reach the target; a page of another site, at a name pointed at
// this machine, drives nothing. Its texts follow the language of the run.
#include "lang/Language.h"
#include "remote/HttpListener.h"
#include "remote/RemoteTarget.h"
#include "res/StringsRemote.h"
#include "support/Clients.h"
#include "support/Requirement.h"
#include "support/StubRemoteTarget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The value at a path of keys.
QJsonValue At(QJsonValue v, std::initializer_list<const char*> keys) {
  // A missing key gives an undefined value, whose toObject() is empty, so a broken path ends in an
  // undefined value and the callers get an empty string.
  for (const char* k : keys) v = v.toObject().value(QLatin1String(k));
  return v;
}

// Chromium with its DevTools protocol on a pipe: it reads commands from its
// fd 3 and writes answers and events to its fd 4, each message ending in a NUL.
class CBrowser {
 public:
  // `resolverRules`: chromium's --host-resolver-rules (empty: none).
  bool Start(const QString& resolverRules = {}) {
    if (::pipe(m_toChrome) != 0 || ::pipe(m_fromChrome) != 0) return false;
    ::fcntl(m_fromChrome[0], F_SETFL, O_NONBLOCK);
    const int in = m_toChrome[0], out = m_fromChrome[1];
    m_process.setChildProcessModifier([in, out] {
      ::dup2(in, 3);
      ::dup2(out, 4);
    });
    QStringList args{"--headless", "--disable-gpu", "--disable-quic", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run",
                     "--user-data-dir=" + m_profile.path(), "--remote-debugging-pipe"};
    // Its sandbox cannot start as root.
    if (::geteuid() == 0) args << "--no-sandbox";
    if (!resolverRules.isEmpty()) args << "--host-resolver-rules=" + resolverRules;
    m_process.start(QStringLiteral("chromium"), args << "about:blank");
    ::close(m_toChrome[0]);
    ::close(m_fromChrome[1]);
    return m_process.waitForStarted(10000);
  }
  ~CBrowser() {
    ::close(m_toChrome[1]);
    ::close(m_fromChrome[0]);
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) m_process.kill();
    m_process.waitForFinished(5000);
  }
  // Sends one command and waits (running the event loop) for its answer.
  QJsonObject Call(const QString& method, const QJsonObject& params = {}, const QString& session = {}) {
    QJsonObject msg{{"id", ++m_id}, {"method", method}, {"params", params}};
    if (!session.isEmpty()) msg.insert("sessionId", session);
    const QByteArray bytes = QJsonDocument(msg).toJson(QJsonDocument::Compact) + '\0';
    if (::write(m_toChrome[1], bytes.constData(), size_t(bytes.size())) != bytes.size()) return {};
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
      char buf[65536];
      const ssize_t n = ::read(m_fromChrome[0], buf, sizeof buf);
      if (n > 0) m_buffer.append(buf, n);
      qsizetype end;
      while ((end = m_buffer.indexOf('\0')) >= 0) {
        const QJsonObject answer = QJsonDocument::fromJson(m_buffer.left(end)).object();
        m_buffer.remove(0, end + 1);
        if (answer.value("id").toInt() == m_id) return answer;
      }
      if (n <= 0) QTest::qWait(10);
    }
    return {};
  }
  // Opens `url` in a page of its own; returns the page's session.
  QString Open(const QString& url) {
    const QString target = At(Call("Target.createTarget", {{"url", url}}), {"result", "targetId"}).toString();
    return At(Call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}), {"result", "sessionId"})
        .toString();
  }
  // The value of `expression` (of the promise it gives, waited for).
  QString Evaluate(const QString& session, const QString& expression) {
    const QJsonObject r = Call(
        "Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, session);
    return At(r, {"result", "result", "value"}).toVariant().toString();
  }

 private:
  // Declared before m_process so that it is destroyed after it: the folder goes only once the
  // process is done with it.
  QTemporaryDir m_profile;
  QProcess m_process;
  int m_toChrome[2] = {-1, -1};
  int m_fromChrome[2] = {-1, -1};
  int m_id = 0;
  QByteArray m_buffer;
};

// What a page may send anywhere without asking: a POST of text to its own
// name's /api/stop, and to the listener's address (%1: its port); the
// answers as the page may read them.
const char kSendUnasked[] =
    "(async () => {\n"
    "  const out = [];\n"
    "  for (const url of [\"/api/stop\", \"http://127.0.0.1:%1/api/stop\", \"http://127.0.0.1:%1/api/play\"]) {\n"
    "    try {\n"
    "      const r = await fetch(url, {method: \"POST\", mode: \"no-cors\", body: \"{}\",\n"
    "                                  headers: {\"Content-Type\": \"text/plain\"}});\n"
    "      out.push(r.type + \" \" + r.status);\n"
    "    } catch (e) { out.push(\"failed\"); }\n"
    "  }\n"
    "  return out.join(\", \");\n"
    "})()\n";

}  // namespace

class TestRemotePage : public QObject {
  Q_OBJECT
 private slots:
  void pageShowsStatusAndPressesStopAndPlay() {
    REQUIRE_TOOL("chromium", "chromium");
    InstallLanguage(UiLanguage::Chinese);
    CStubRemoteTarget target({true, 2, 7, 0, QStringLiteral("show.db")});  // playing line 2 of 7
    CHttpListener http(target);
    // Port 0 lets the system choose a free port, which http.Port() then tells. An empty answer
    // from Listen means success.
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    CBrowser browser;
    QVERIFY(browser.Start());
    const QString page = browser.Open(QStringLiteral("http://127.0.0.1:%1/").arg(http.Port()));
    QVERIFY(!page.isEmpty());
    const QString status = QStringLiteral("document.getElementById('status').textContent");
    // The status is evaluated again until it fits, because the page may still be loading or
    // waiting for its first status.
    QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(page, status).startsWith(Str::T(Str::kRemotePlaying)), 15000);
    QVERIFY(browser.Evaluate(page, status).contains(QStringLiteral("第 2 行，共 7 行")));
    QCOMPARE(browser.Evaluate(page, "document.getElementById('file').textContent"), QStringLiteral("文件：show.db"));

    browser.Evaluate(page, "document.getElementById('stop').click()");
    QTRY_COMPARE(target.stops, 1);
    // The count shows that the click reached the target; this shows that the page then picked up
    // the new state.
    QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(page, status).startsWith(Str::T(Str::kRemoteStopped)), 5000);
    browser.Evaluate(page, "document.getElementById('play').click()");
    QTRY_COMPARE(target.plays, 1);
    QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(page, status).startsWith(Str::T(Str::kRemotePlaying)), 5000);
  }

  // A page of another site, its name pointed at this machine (DNS
  // rebinding, here by chromium's resolver rules): the page is refused, and
  // the requests it sends without asking, to its own name and to the
  // listener's address, neither stop nor start the show.
  void pageElsewhereDrivesNothing() {
    REQUIRE_TOOL("chromium", "chromium");
    CStubRemoteTarget target({true, 2, 7, 0, QStringLiteral("show.db")});  // playing
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    CBrowser browser;
    QVERIFY(browser.Start(QStringLiteral("MAP evil.example 127.0.0.1")));
    const QString port = QString::number(http.Port());
    const QString page = browser.Open(QStringLiteral("http://evil.example:%1/").arg(port));
    QVERIFY(!page.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(page, "document.body ? document.body.textContent : ''")
                                 .contains(QStringLiteral("Forbidden")),
                             15000);
    const QString sent = browser.Evaluate(page, QString::fromLatin1(kSendUnasked).arg(port));
    // The page reads its own name's answer; the listener's address answers
    // it nothing it may read.
    QCOMPARE(sent, QStringLiteral("basic 403, opaque 0, opaque 0"));
    QTest::qWait(200);
    QCOMPARE(target.stops, 0);
    QCOMPARE(target.plays, 0);
    QVERIFY(target.playing);
  }

  // 归位 and the large red 急停 reach the target; the status then says 急停.
  void pageHomeAndEmergencyStop() {
    REQUIRE_TOOL("chromium", "chromium");
    InstallLanguage(UiLanguage::Chinese);
    CStubRemoteTarget target({true, 2, 7, 0, QStringLiteral("show.db")});
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    CBrowser browser;
    QVERIFY(browser.Start());
    const QString page = browser.Open(QStringLiteral("http://127.0.0.1:%1/").arg(http.Port()));
    QVERIFY(!page.isEmpty());
    const QString status = QStringLiteral("document.getElementById('status').textContent");
    QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(page, status).startsWith(Str::T(Str::kRemotePlaying)), 15000);
    QCOMPARE(browser.Evaluate(page, "document.getElementById('estop').textContent"), QString::fromUtf8("急停"));
    QCOMPARE(browser.Evaluate(page, "getComputedStyle(document.getElementById('estop')).backgroundColor"),
             QStringLiteral("rgb(204, 0, 0)"));
    browser.Evaluate(page, "document.getElementById('home').click()");
    QTRY_COMPARE(target.homes, 1);
    browser.Evaluate(page, "document.getElementById('estop').click()");
    QTRY_COMPARE(target.estops, 1);
    QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(page, status).startsWith(QString::fromUtf8("已急停")), 5000);
  }

  // 从头播放 on the phone: stop, line 1, play, in that order.
  void pageFromStart() {
    REQUIRE_TOOL("chromium", "chromium");
    InstallLanguage(UiLanguage::Chinese);
    CStubRemoteTarget target({true, 5, 7, 0, QStringLiteral("show.db")});  // playing line 5 of 7
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    CBrowser browser;
    QVERIFY(browser.Start());
    const QString page = browser.Open(QStringLiteral("http://127.0.0.1:%1/").arg(http.Port()));
    QVERIFY(!page.isEmpty());
    const QString status = QStringLiteral("document.getElementById('status').textContent");
    QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(page, status).startsWith(Str::T(Str::kRemotePlaying)), 15000);
    QCOMPARE(browser.Evaluate(page, "document.getElementById('fromstart').textContent"), QString::fromUtf8("从头播放"));
    QVERIFY(!browser.Evaluate(page, "document.getElementById('fromstart').title").isEmpty());
    browser.Evaluate(page, "document.getElementById('fromstart').click()");
    QTRY_COMPARE(target.plays, 1);
    QCOMPARE(target.stops, 1);
    QCOMPARE(target.line, 1);
    QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(page, status).contains(QStringLiteral("第 1 行，共 7 行")), 5000);
  }

  // The page speaks the language of the run.
  void pageInTheLanguageOfTheRun_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("play");
    // The angle brackets make the word the whole text of an element, so the same word inside a
    // longer text does not count.
    QTest::newRow("Chinese") << int(UiLanguage::Chinese) << "zh-CN" << QStringLiteral(">播放<");
    QTest::newRow("English") << int(UiLanguage::English) << "en" << ">Play<";
  }
  void pageInTheLanguageOfTheRun() {
    REQUIRE_TOOL("curl", "curl");
    QFETCH(int, language);
    QFETCH(QString, lang);
    QFETCH(QString, play);
    QVERIFY(InstallLanguage(UiLanguage(language)));
    CStubRemoteTarget target({true, 2, 7, 0, QStringLiteral("show.db")});  // playing line 2 of 7
    CHttpListener http(target);
    QVERIFY(http.Listen(QHostAddress::LocalHost, 0, {}).isEmpty());
    const QString html = QString::fromUtf8(Curl(QStringLiteral("http://127.0.0.1:%1/").arg(http.Port())).body);
    QVERIFY(html.contains(QStringLiteral("<html lang=\"%1\">").arg(lang)));
    QVERIFY2(html.contains(play), qPrintable(html.left(600)));
    // The language holds for the whole process, so it is put back for whatever runs next.
    InstallLanguage(UiLanguage::Chinese);
  }
};

QTEST_GUILESS_MAIN(TestRemotePage)
#include "tst_remote_page.moc"
