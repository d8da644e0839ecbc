// The virtual board's line at 9600 baud: bytes arrive no faster than the line
// carries them, a message counts (moves channels, is logged) when its end byte
// arrives, and --line-rate off takes bytes as they come. On a clock the test
// moves, then end to end through pelmora-vboard.
#include "link/LineTime.h"
#include "tools/vboard/BoardLine.h"
#include "tools/vboard/BoardSession.h"
#include "tools/vboard/VboardOptions.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>


namespace {
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }
constexpr qint64 kMs = 1000000;

const char kEmpty[] = "0206FF";                                               // 3 bytes
const char kSixteen[] = "0206D200DFD201DFD202DFD203DFD204DFD205DFD206DFD207DF"  // 51 bytes:
                        "D208DFD209DFD20ADFD20BDFD20CDFD20DDFD20EDFD20FDFFF";  // 16 channels to 223
const char kDirect[] = "01065AFF";                                              // 4 bytes

// A board on a clock of the test's own, logging into a list.
struct Board {
  qint64 now = 1000;
  QList<BoardLogEntry> log;
  CBoardSession session{[this] { return now; }, [this](const BoardLogEntry& e) { log << e; }};
  QList<qint64> Stamps() const {
    QList<qint64> out;
    for (const BoardLogEntry& e : log) out << e.ms;
    return out;
  }
};

// The time each message's end byte arrived, from a line's arrivals.
QList<qint64> EndBytes(const std::vector<CBoardLine::Arrived>& arrived) {
  QList<qint64> out;
  for (const CBoardLine::Arrived& a : arrived)
    if (a.byte == 0xFF) out << a.atNs;
  return out;
}

QString Executable() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora-vboard"); }
}  // namespace

class TestVboardLine : public QObject {
  Q_OBJECT
 private slots:
  // A burst written at once comes off the line byte by byte: each message's
  // end byte after all the bytes before it, at 10 bits a byte.
  void lineCarriesABurst_data() {
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QList<qint64>>("writeAt");  // ms
    QTest::addColumn<int>("baud");
    QTest::addColumn<QList<qint64>>("ends");  // ns
    const QByteArray e = H(kEmpty), s = H(kSixteen), d = H(kDirect);
    QTest::newRow("one unchanged pose") << QList<QByteArray>{e} << QList<qint64>{1000} << 9600
                                        << QList<qint64>{1000 * kMs + 3125000};
    QTest::newRow("a burst: 3, 51 and 4 bytes") << QList<QByteArray>{e + s + d} << QList<qint64>{1000} << 9600
        << QList<qint64>{1003125000, 1000 * kMs + LineTimeNs(54, 9600), 1000 * kMs + LineTimeNs(58, 9600)};
    QTest::newRow("written while the line is busy: queued") << QList<QByteArray>{s, e} << QList<qint64>{1000, 1010}
        << 9600 << QList<qint64>{1053125000, 1056250000};
    QTest::newRow("written after the line went idle") << QList<QByteArray>{s, e} << QList<qint64>{1000, 1100}
        << 9600 << QList<qint64>{1053125000, 1103125000};
    QTest::newRow("faster line") << QList<QByteArray>{s} << QList<qint64>{1000} << 115200
                                 << QList<qint64>{1000 * kMs + LineTimeNs(51, 115200)};
    QTest::newRow("not modelled: as written") << QList<QByteArray>{e + s, d} << QList<qint64>{1000, 1001} << 0
                                              << QList<qint64>{1000 * kMs, 1000 * kMs, 1001 * kMs};
  }
  void lineCarriesABurst() {
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QList<qint64>, writeAt);
    QFETCH(int, baud);
    QFETCH(QList<qint64>, ends);
    CBoardLine line(baud);
    std::vector<CBoardLine::Arrived> arrived;
    for (int i = 0; i < writes.size(); ++i) {
      const qint64 now = writeAt[i] * kMs;
      for (const CBoardLine::Arrived& a : line.Take(now)) arrived.push_back(a);
      line.Write(writes[i], now);
    }
    // Nothing arrives before its time: taking just before each end byte
    // leaves it on the line.
    for (qint64 end : ends) {
      for (const CBoardLine::Arrived& a : line.Take(end - 1)) arrived.push_back(a);
      if (baud > 0 && end > writeAt.last() * kMs) QCOMPARE(line.NextArrivalNs(), end);
      for (const CBoardLine::Arrived& a : line.Take(end)) arrived.push_back(a);
    }
    QCOMPARE(line.NextArrivalNs(), qint64(-1));
    QCOMPARE(EndBytes(arrived), ends);
    QByteArray all;
    for (const CBoardLine::Arrived& a : arrived) all.append(char(a.byte));
    QCOMPARE(all, writes.join());
    for (size_t i = 1; i < arrived.size(); ++i) QVERIFY(arrived[i].atNs >= arrived[i - 1].atNs);
  }

  // The board acts on a message and logs it when its end byte arrives: a
  // burst at 1000 ms is logged at 1003, 1056 and 1060 ms, and the timed move
  // of 16 channels starts then; off, everything at 1000 ms.
  void boardActsWhenTheEndByteArrives_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<QList<qint64>>("stamps");  // ms since the board started
    QTest::newRow("9600") << 9600 << QList<qint64>{3, 56, 60};
    QTest::newRow("off") << 0 << QList<qint64>{0, 0, 0};
  }
  void boardActsWhenTheEndByteArrives() {
    QFETCH(int, baud);
    QFETCH(QList<qint64>, stamps);
    Board b;
    b.session.SetLineRate(baud);
    b.session.Receive(H(kEmpty) + H(kSixteen) + H(kDirect));
    while (b.log.size() < 3 && b.now < 2000) {
      const qint64 next = b.session.NextWakeMs();
      QVERIFY(next >= b.now || next < 0);
      b.now = next < 0 ? b.now + 1 : next;
      b.session.Tick();
    }
    QCOMPARE(b.Stamps(), stamps);
    QVERIFY(b.log[1].text.startsWith(QLatin1String("timed move 6 (120 ms): ch1 -> 223 rate 210")));
    // Channel 2 travels from 125 to 223 over 120 ms from the end byte's arrival.
    const qint64 start = 1000 + stamps[1];
    QCOMPARE(b.session.Motion().ArrivalMs(1), start + 120);
    QCOMPARE(b.session.Motion().ExactPosition(1, start + 60), 174.0);
  }

  // The line closing takes what is still on it at once, never stamped ahead of the clock.
  void closingTakesWhatIsOnTheLine() {
    Board b;
    b.session.SetLineRate(9600);
    b.session.Receive(H(kSixteen) + H("0103"));
    b.now += 10;
    b.session.FinishLine();
    QCOMPARE(b.Stamps(), (QList<qint64>{10, 10}));
    QVERIFY(b.log[0].text.startsWith(QLatin1String("timed move")));
    QVERIFY(b.log[1].error);
  }

  void lineRateOption_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rate");  // -1: refused
    QTest::newRow("default") << QStringList{} << 9600;
    QTest::newRow("off") << QStringList{"--line-rate", "off"} << 0;
    QTest::newRow("OFF") << QStringList{"--line-rate=OFF"} << 0;
    QTest::newRow("19200") << QStringList{"--line-rate", "19200"} << 19200;
    QTest::newRow("0") << QStringList{"--line-rate", "0"} << -1;
    QTest::newRow("negative") << QStringList{"--line-rate", "-9600"} << -1;
    QTest::newRow("words") << QStringList{"--line-rate", "fast"} << -1;
    QTest::newRow("missing") << QStringList{"--line-rate"} << -1;
  }
  void lineRateOption() {
    QFETCH(QStringList, args);
    QFETCH(int, rate);
    VboardOptions o;
    QString error;
    QCOMPARE(ParseVboardOptions(QStringList{"pelmora-vboard"} + args, o, &error), rate >= 0);
    QCOMPARE(error.isEmpty(), rate >= 0);
    if (rate >= 0) QCOMPARE(o.lineRate, rate);
  }

  // End to end: a burst written to pelmora-vboard over a serial port is
  // logged message by message as a 9600 baud line would deliver it; with
  // --line-rate off, as it came.
  void headlessBoardModelsTheLine_data() {
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<bool>("modelled");
    QTest::newRow("default: 9600") << QStringList{} << true;
    QTest::newRow("--line-rate off") << QStringList{"--line-rate", "off"} << false;
  }
  void headlessBoardModelsTheLine() {
    QFETCH(QStringList, extra);
    QFETCH(bool, modelled);
    QVERIFY2(QFileInfo(Executable()).isExecutable(), qPrintable(Executable()));
    QTemporaryDir dir;
    const QString link = dir.filePath("board"), logPath = dir.filePath("log");
    QProcess proc;
    proc.start(Executable(), QStringList{"--link", link, "--log", logPath} + extra);
    QVERIFY(proc.waitForStarted(10000));
    auto lines = [&] {
      QFile f(logPath);
      QList<QPair<qint64, QString>> out;
      if (!f.open(QIODevice::ReadOnly)) return out;
      static const QRegularExpression re(QStringLiteral("^\\s*(\\d+) ms  (.*)$"));
      for (const QByteArray& l : f.readAll().split('\n')) {
        const auto m = re.match(QString::fromUtf8(l));
        if (m.hasMatch()) out << qMakePair(m.captured(1).toLongLong(), m.captured(2));
      }
      return out;
    };
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(link).isSymLink() && !lines().isEmpty(); }, 10000));
    QSerialPort port(link);
    QVERIFY(port.open(QIODevice::ReadWrite));
    const QByteArray burst = H(kEmpty) + H(kSixteen) + H(kDirect);
    QCOMPARE(port.write(burst), qint64(burst.size()));
    QVERIFY(port.waitForBytesWritten(5000));
    QVERIFY(QTest::qWaitFor([&] { return lines().size() >= 4; }, 10000));
    const auto log = lines();
    QVERIFY(log[1].second.startsWith("timed move 6 (120 ms): no change"));
    QVERIFY(log[2].second.startsWith("timed move 6 (120 ms): ch1 -> 223"));
    QVERIFY(log[3].second.startsWith("direct ch7 -> 90"));
    const qint64 gap1 = log[2].first - log[1].first, gap2 = log[3].first - log[2].first;
    if (modelled) {
      // Never sooner than the line carries 51 and 4 bytes (53.1 and 4.2 ms),
      // give or take the millisecond of the stamps.
      QVERIFY2(gap1 >= 52 && gap2 >= 3, qPrintable(QStringLiteral("%1 %2").arg(gap1).arg(gap2)));
    } else {
      QVERIFY2(gap1 + gap2 < 50, qPrintable(QStringLiteral("%1 %2").arg(gap1).arg(gap2)));
    }
    port.close();
    // The board is still there to be told to stop (QProcess signals only its
    // own running child, never a pid of 0 that would reach the whole group).
    QCOMPARE(proc.state(), QProcess::Running);
    proc.terminate();
    QVERIFY(proc.waitForFinished(10000));
    QCOMPARE(proc.exitCode(), 0);
  }
};

QTEST_GUILESS_MAIN(TestVboardLine)
#include "tst_vboard_line.moc"
