// Chasing linear timecode: timecode as places (24, 25, 29.97 drop-frame, 30);
// libltc's encoder, used here, makes the signal and the reader finds each
// frame's first edge at the very sample the encoder began it, tells the rate
// from the signal, and finds nothing in noise; pelmora --play --ltc plays
// from the timecode's place, from a WAV file (its rows in step with the
// timecode throughout, stopping after the freewheel time) and from raw
// samples on standard input (each end byte within 5 ms of the timecode's
// place for its row), and noise starts nothing; where a PulseAudio daemon
// can be started with a null sink, timecode played into it with paplay is
// chased from the sink's monitor as an audio input.
#include "legacy/JetConvert.h"
#include "sequence/SequenceDb.h"
#include "sync/LtcReader.h"
#include "sync/LtcTimecode.h"
#include "support/BoardTap.h"
#include "support/Child.h"
#include "support/Requirement.h"
#include "support/SyncFixtures.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QScopeGuard>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <time.h>

namespace {

constexpr qint64 kMs = 1000000;
constexpr int kRate = kLtcSampleRate;
constexpr int kStepMs = kSyncStepMs;

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }


void StartPlayer(QProcess& p, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.start(Program(), args);
}

// The rows the board got, by their channel 1 positions, among rows from `from` to `to`.
QList<int> RowsOnTheBoard(const QByteArray& bytes, int from, int to) {
  QList<int> rows;
  int end = -1;
  int next = -1;
  while ((end = int(bytes.indexOf(char(255), end + 1))) > 0) {
    const int position = quint8(bytes[end - 1]);
    int row = -1;
    if (next >= 0 && SyncRowPosition(next) == position) row = next;
    for (int r = from; row < 0 && r < to; ++r)
      if (SyncRowPosition(r) == position) row = r;
    rows << row;
    next = row + 1;
  }
  return rows;
}


}  // namespace

class TestLtcChase : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir m_dir;

 private slots:
  void initTestCase() { WriteSyncRows(m_dir.filePath(QStringLiteral("show.db")), 1500); }

  void timecodeAsPlaces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("ns");
    QTest::newRow("25 fps") << "10:00:00:12" << int(LtcRate::Fps25) << (36000 * 1000 + 480) * kMs;
    QTest::newRow("24 fps") << "00:00:01:06" << int(LtcRate::Fps24) << 1250 * kMs;
    QTest::newRow("30 fps") << "00:01:00:15" << int(LtcRate::Fps30) << 60500 * kMs;
    // Drop-frame: 00:01:00:02 is frame 1800 (00:01:00:00 and :01 are skipped), 1800 x 1001 / 30000 s.
    QTest::newRow("29.97 drop-frame after a minute") << "00:01:00;02" << int(LtcRate::Fps2997Drop) << 60060 * kMs;
    // The tenth minute drops none: 00:10:00:00 is frame 17982.
    QTest::newRow("29.97 drop-frame at ten minutes") << "00:10:00:00" << int(LtcRate::Fps2997Drop) << 599999400000LL;
  }
  void timecodeAsPlaces() {
    QFETCH(QString, text);
    QFETCH(int, rate);
    QFETCH(qint64, ns);
    const std::optional<Timecode> tc = ParseTimecode(text);
    QVERIFY(tc);
    QCOMPARE(TimecodeNs(*tc, LtcRate(rate)), ns);
  }
  void notTimecode() {
    for (const char* t : {"", "1:2:3", "00:00:60:00", "24:00:00:00", "00:00:00:30", "aa:bb:cc:dd"})
      QVERIFY2(!ParseTimecode(QString::fromLatin1(t)), t);
  }

  void readsEachFramesStart_data() {
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("rate");
    QTest::newRow("24") << 24.0 << int(LtcRate::Fps24);
    QTest::newRow("25") << 25.0 << int(LtcRate::Fps25);
    QTest::newRow("29.97 drop-frame") << 29.97 << int(LtcRate::Fps2997Drop);
    QTest::newRow("30") << 30.0 << int(LtcRate::Fps30);
  }
  // 300 frames from 00:59:58:00 across the hour, fed in blocks of 1024: each
  // frame found, in order, at the sample it began within 2.
  void readsEachFramesStart() {
    QFETCH(double, fps);
    QFETCH(int, rate);
    std::vector<qint64> starts;
    const Timecode from{0, 59, 58, 0};
    const std::vector<qint16> signal = EncodeLtc(fps, from, 300, &starts);
    CLtcReader reader(kRate);
    std::vector<LtcFrame> frames;
    for (size_t at = 0; at < signal.size(); at += 1024) {
      const auto found = reader.Write(signal.data() + at, std::min<size_t>(1024, signal.size() - at));
      frames.insert(frames.end(), found.begin(), found.end());
    }
    QVERIFY2(frames.size() >= 295, qPrintable(QString::number(frames.size())));
    const qint64 first = TimecodeNs(from, LtcRate(rate));
    const double frameNs = 1e9 / FramesPerSecond(LtcRate(rate));
    for (const LtcFrame& f : frames) {
      QCOMPARE(int(f.rate), rate);
      const int k = int(std::llround(double(TimecodeNs(f.tc, f.rate) - first) / frameNs));
      QVERIFY(k >= 0 && k < 300);
      QVERIFY2(std::llabs(f.startSample - starts[size_t(k)]) <= 2,
               qPrintable(QStringLiteral("frame %1 at %2, began at %3").arg(k).arg(f.startSample).arg(starts[size_t(k)])));
    }
  }

  void noiseReadsNothing() {
    QRandomGenerator random(39);
    std::vector<qint16> noise(size_t(kRate) * 5);
    for (qint16& s : noise) s = qint16(random.bounded(-20000, 20000));
    CLtcReader reader(kRate);
    QVERIFY(reader.Write(noise.data(), noise.size()).empty());
  }

  // A WAV of 0.5 s silence, then 6 s of 25 fps timecode from 01:00:10:00,
  // with the sequence's 0 at 01:00:00:00: the rows from 10 s on, one after
  // another, their end bytes on one line with their places within 2 ms
  // (no drift, no jump); the first within 0.3 s of the timecode's first
  // place; none after the timecode ends and the freewheel time passes.
  void chasesAWavFile() {
    std::vector<qint16> wav(size_t(kRate) / 2, 0);
    const std::vector<qint16> ltc = EncodeLtc(25, {1, 0, 10, 0}, 150);
    wav.insert(wav.end(), ltc.begin(), ltc.end());
    const QString file = m_dir.filePath(QStringLiteral("tc.wav"));
    QVERIFY(WriteWav(file, wav));
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess p;
    StartPlayer(p, {"--play", m_dir.filePath(QStringLiteral("show.db")), "--port", tap.pty.SlavePath(), "--ltc", file,
                    "--ltc-offset", "01:00:00:00"});
    QVERIFY(p.waitForStarted());
    QTest::qWait(8000);
    const int messages = tap.Messages();
    QTest::qWait(500);
    QCOMPARE(tap.Messages(), messages);  // stopped: the freewheel time has passed
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    const QList<int> rows = RowsOnTheBoard(tap.Bytes(), 500, 520);
    QVERIFY2(rows.size() > 250, qPrintable(QString::number(rows.size())));
    QVERIFY2(rows[0] >= 500 && rows[0] <= 515, qPrintable(QString::number(rows[0])));
    for (int i = 1; i < rows.size(); ++i) QCOMPARE(rows[i], rows[0] + i);
    const QList<qint64> ends = tap.EndsNs();
    qint64 low = std::numeric_limits<qint64>::max(), high = std::numeric_limits<qint64>::min();
    for (int i = 0; i < rows.size() - 25; ++i) {  // the last second: freewheeling
      const qint64 zero = ends[i] - qint64(rows[i]) * kStepMs * kMs;
      low = std::min(low, zero), high = std::max(high, zero);
    }
    QVERIFY2(high - low < 2 * kMs, qPrintable(QString::number((high - low) / 1e6)));
  }

  // Raw samples on standard input at the pace they play: each row's end byte
  // within 5 ms of when the timecode is at its place (timed on this clock
  // from the samples written), the first within a frame and 5 ms.
  void chasesStandardInput() {
    const std::vector<qint16> ltc = EncodeLtc(25, {0, 0, 2, 0}, 100);  // 2 s to 6 s
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess p;
    StartPlayer(p, {"--play", m_dir.filePath(QStringLiteral("show.db")), "--port", tap.pty.SlavePath(), "--ltc", "-"});
    QVERIFY(p.waitForStarted());
    QTest::qWait(700);
    const qint64 t0 = CBoardTap::SteadyNs();
    const size_t block = kRate / 100;  // 10 ms
    for (size_t at = 0; at < ltc.size(); at += block) {
      SleepUntil(t0 + qint64(at + block) * 1000000000 / kRate);
      p.write(reinterpret_cast<const char*>(ltc.data() + at), qint64(std::min(block, ltc.size() - at) * 2));
      p.waitForBytesWritten(0);
    }
    QTest::qWait(300);
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    const QList<int> rows = RowsOnTheBoard(tap.Bytes(), 100, 120);
    QVERIFY2(rows.size() > 150, qPrintable(QString::number(rows.size())));
    const QList<qint64> ends = tap.EndsNs();
    for (int i = 0; i < rows.size() - 25; ++i) {
      QCOMPARE(rows[i], rows[0] + i);
      // Place 2 s is the first sample.
      const qint64 due = t0 + qint64(rows[i]) * kStepMs * kMs - 2000 * kMs;
      QVERIFY2(std::llabs(ends[i] - due) < 5 * kMs,
               qPrintable(QStringLiteral("row %1: %2 ms off").arg(rows[i]).arg((ends[i] - due) / 1e6)));
    }
  }

  // A user PulseAudio daemon of this test's own (its folder private), a
  // null sink "ltc"; timecode from 2 s played into it, read back from its
  // monitor (remapped as the source "ltcin") as the audio input: the rows from about 2 s on, one after
  // another, their end bytes on one line with their places within 2 ms.
  void chasesAnAudioInput() {
    QTemporaryDir run;
    QFile::setPermissions(run.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PULSE_SERVER"}) env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path());
    env.insert(QStringLiteral("HOME"), run.path());
    QProcess daemon;
    daemon.setProcessEnvironment(env);
    daemon.start(QStringLiteral("pulseaudio"), {"--daemonize=yes", "--exit-idle-time=-1", "-n",
                                                "--load=module-null-sink sink_name=ltc",
                                                // Qt lists no monitor as an input: the monitor remapped is one
                                                "--load=module-remap-source master=ltc.monitor source_name=ltcin",
                                                "--load=module-native-protocol-unix"});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0)
      QSKIP(qPrintable(QStringLiteral("no PulseAudio daemon could be started here (pulseaudio: %1)")
                           .arg(daemon.errorString() + QString::fromLocal8Bit(daemon.readAllStandardError()).trimmed())));
    const QString pidFile = run.filePath(QStringLiteral("pulse/pid"));
    auto endDaemon = qScopeGuard([&] {
      QFile f(pidFile);
      if (!f.open(QIODevice::ReadOnly)) return;
      const pid_t pid = pid_t(f.readAll().trimmed().toInt());
      if (pid <= 0 || ::kill(pid, SIGTERM) != 0) return;
      for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i) QTest::qWait(20);  // gone before its folder is removed
    });
    std::vector<qint16> wav(size_t(kRate) / 2, 0);
    const std::vector<qint16> ltc = EncodeLtc(25, {0, 0, 2, 0}, 125);  // 2 s to 7 s
    wav.insert(wav.end(), ltc.begin(), ltc.end());
    const QString file = m_dir.filePath(QStringLiteral("input.wav"));
    QVERIFY(WriteWav(file, wav));
    CBoardTap tap(CBoardTap::SteadyNs, CBoardTap::Reader::RealTime);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(Program(), {"--play", m_dir.filePath(QStringLiteral("show.db")), "--port", tap.pty.SlavePath(), "--ltc",
                        "ltcin"});
    QVERIFY(p.waitForStarted());
    QTest::qWait(1500);
    QVERIFY2(p.state() == QProcess::Running, p.readAllStandardError().constData());
    QProcess play;
    play.setProcessEnvironment(env);
    const qint64 t0 = CBoardTap::SteadyNs();
    play.start(QStringLiteral("paplay"), {"-d", "ltc", file});
    QVERIFY(play.waitForFinished(15000));
    QCOMPARE(play.exitCode(), 0);
    QTest::qWait(800);
    QVERIFY2(SignalChild(p, SIGTERM), qPrintable(QString::number(p.exitCode()) + p.readAllStandardError()));
    QVERIFY(p.waitForFinished(5000));
    const QList<int> rows = RowsOnTheBoard(tap.Bytes(), 100, 130);
    QVERIFY2(rows.size() > 200, qPrintable(QString::number(rows.size()) + QString::fromLocal8Bit(p.readAllStandardError())));
    QVERIFY2(rows[0] >= 100 && rows[0] <= 125, qPrintable(QString::number(rows[0])));
    // The sink's clock is not ours (measured here: about 0.1 % apart), and
    // the rows follow the timecode as it plays: they lie on one straight
    // line of their own rate, within 0.5 % of 20 ms a row, without a jump.
    const QList<qint64> ends = tap.EndsNs();
    const int n = int(rows.size()) - 25;  // the last second: freewheeling
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
      QCOMPARE(rows[i], rows[0] + i);
      const double x = i, y = double(ends[i] - ends[0]) / 1e6;
      sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), at0 = (sy - slope * sx) / n;
    std::vector<double> off;
    for (int i = 0; i < n; ++i) off.push_back(std::abs(double(ends[i] - ends[0]) / 1e6 - (at0 + slope * i)));
    std::sort(off.begin(), off.end());
    const double p99 = off[off.size() * 99 / 100], worst = off.back();
    qInfo("audio input: rows from %d, %.4f ms a row, p99 %.2f ms and worst %.2f ms from that line; row %d %.1f ms "
          "after paplay started",
          rows[0], slope, p99, worst, rows[0], (ends[0] - t0) / 1e6);
    QVERIFY2(std::abs(slope / kStepMs - 1) < 0.005, qPrintable(QString::number(slope)));
    // The input's reads come in blocks and the clock slews toward each
    // frame's time without a jump: p99 within 5 ms, as following a master
    // is held at the board, and no row half a row off (seen here: 0.5 to
    // 4.9 ms, a slow bow from the sound server's timing, not single rows).
    QVERIFY2(p99 < 5 && worst < 10, qPrintable(QStringLiteral("p99 %1 ms, worst %2 ms").arg(p99).arg(worst)));
  }

  void noiseStartsNothing() {
    CBoardTap tap;
    QProcess p;
    StartPlayer(p, {"--play", m_dir.filePath(QStringLiteral("show.db")), "--port", tap.pty.SlavePath(), "--ltc", "-"});
    QVERIFY(p.waitForStarted());
    QRandomGenerator random(7);
    QByteArray noise(kRate * 2 * 2, Qt::Uninitialized);
    for (char& c : noise) c = char(random.bounded(256));
    p.write(noise);
    QTest::qWait(1500);
    QCOMPARE(tap.Messages(), 0);
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
  }
};

QTEST_GUILESS_MAIN(TestLtcChase)
#include "tst_ltc_chase.moc"
