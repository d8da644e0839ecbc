// pelmora --play with no display (no DISPLAY, no QT_QPA_PLATFORM: a
// platform plugin would end it at once) against a pseudo-terminal, beside the
// window's 自动播放 on the same file: the same bytes at the same times at the
// board, and with the same medium the music starting with the board's first
// move and with line 1 at every wrap in both; --loop keeps its music on every
// pass; the status names the row the board is moving; --loop and SIGTERM leave
// whole messages; the exit codes and messages of a missing file, a file that
// is not a sequence and a bad option; the music of --media made by ffmpeg
// plays with the rows, with no platform plugin loaded; a lost board says
// what the run waits for; oscsend and curl drive a running --play.
#include "lang/Language.h"
#include "legacy/JetConvert.h"
#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "res/Templates.h"
#include "res/StringsShow.h"
#include "sequence/PlaybackEngine.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/PlaySchedule.h"
#include "sequence/RecordList.h"
#include "timeline/TimelineSettings.h"
#include "support/Child.h"
#include "support/Clients.h"
#include "support/BoardTap.h"
#include "support/LineWatch.h"
#include "support/PlayedRows.h"
#include "support/ProcessMaps.h"
#include "support/Pty.h"
#include "support/Requirement.h"
#include "support/Window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>
#include <csignal>

namespace {

constexpr qint64 kMs = 1000000;

struct Seq {
  std::vector<MotionRecord> records;
  std::vector<PlayRow> Rows() const {
    std::vector<PlayRow> rows;
    for (const MotionRecord& r : records) {
      PlayRow p;
      p.stepTimeMs = r.stepTime;
      std::copy(r.positions.begin(), r.positions.end(), p.pose.begin());
      rows.push_back(p);
    }
    return rows;
  }
};

// `n` rows of step time `times[i % size]`; each row moves `channels` channels.
Seq MakeSeq(int n, const QList<int>& times, int channels) {
  Seq s;
  for (int i = 0; i < n; ++i) {
    MotionRecord r;
    r.stepTime = times[i % times.size()];
    r.positions.fill(125);
    for (int c = 0; c < channels; ++c) r.positions[size_t(c)] = (30 + 37 * i + 11 * c) % 251;
    s.records.push_back(r);
  }
  return s;
}

// The window on a copy of `file` (its data.mdb), the board on `tap`.
bool StartWindowOn(CTestWindow& w, const QString& file, CBoardTap& tap) {
  w.options.portDevice = tap.pty.SlavePath();
  return QFile::copy(file, w.Path(QStringLiteral("data.mdb"))) && w.Start();
}

// 自动播放 from `line` (0-based) in the window on `file`, played once (只播放一遍).
void PlayInTheWindow(const QString& file, int line, CBoardTap& tap) {
  CTestWindow w;
  QVERIFY(StartWindowOn(w, file, tap));
  w.dlg->MenuAction(ID_PLAY_ONCE)->trigger();
  w.dlg->m_listRecords->SetSelectionMark(line);
  w.dlg->OnCommand(1041, CPelmoraDlg::CmdSource::Button);
  QVERIFY(w.dlg->m_playback->IsPlaying());
  QTRY_VERIFY_WITH_TIMEOUT(!w.dlg->m_playback->IsPlaying(), 20000);
  QTest::qWait(100);
}

// When the music was at 0 and moving, from its positions sampled between
// `fromNs` and `toNs` within its first 300 ms: the median of their starts.
qint64 MusicStartBetween(const std::vector<std::pair<qint64, qint64>>& samples, qint64 fromNs, qint64 toNs) {
  std::vector<qint64> starts;
  for (const auto& [at, ms] : samples)
    if (at >= fromNs && at <= toNs && ms > 0 && ms <= 300) starts.push_back(at - ms * kMs);
  if (starts.size() < 5) return -1;
  std::nth_element(starts.begin(), starts.begin() + starts.size() / 2, starts.end());
  return starts[starts.size() / 2];
}

// `seconds` of a 440 Hz tone as a WAV file (its length exact to the sample).
bool MakeToneWav(const QString& path, double seconds) {
  return Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", QString::number(seconds), path});
}

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

// The program with no display of any kind.
void StartPlayer(QProcess& p, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.start(Program(), args);
}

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

// GET /api/status over one connection; `atNs` gets the middle of the round trip.
QByteArray StatusAt(quint16 port, qint64* atNs) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, port);
  if (!s.waitForConnected(1000)) return {};
  const qint64 sent = CBoardTap::SteadyNs();
  s.write("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
  QByteArray answer;
  while (!answer.contains('}') && s.waitForReadyRead(1000)) answer += s.readAll();
  *atNs = (sent + CBoardTap::SteadyNs()) / 2;
  return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}


QList<QByteArray> StderrLines(QProcess& p) {
  QList<QByteArray> lines = p.readAllStandardError().split('\n');
  lines.removeAll(QByteArray());
  return lines;
}

}  // namespace

class TestShowPlay : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir m_dir;
  QString Write(const QString& name, const Seq& seq) {
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
    WriteSequenceFile(path, seq.records);
    return path;
  }

 // 6 s of a 440 Hz tone as mp3, made by ffmpeg once; empty if it failed.
  QString MakeMusic() {
    const QString mp3 = m_dir.filePath(QStringLiteral("music.mp3"));
    if (QFileInfo::exists(mp3)) return mp3;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440",
                                            "-t", "6", "-c:a", "libmp3lame", mp3});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 ? mp3 : QString();
  }

 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(QFileInfo(Program()).isExecutable(), QStringLiteral("build the program: cmake --build build --target pelmora"));
  }

  // The rows of a whole run: the same bytes as the window's 自动播放 played
  // once on the same file (as the rows' messages say, for two of them), and
  // each end byte at the same time after the first one, within 5 ms.
  void playsAsAutomaticPlayback_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("from");  // 1-based
    QTest::addColumn<QByteArray>("opening");  // the first messages, literally
    // 125 to 30 in 200 ms is beyond the fastest class (no rate code); 30 to
    // 67 in 300 ms 123 a second (D0).
    QTest::newRow("two rows, one channel") << 2 << QList<int>{200, 300} << 1 << 1
                                           << QByteArray::fromHex("020a001eff020fd00043ff");
    QTest::newRow("sixteen channels") << 5 << QList<int>{160, 400} << 16 << 1 << QByteArray();
    QTest::newRow("rows below 60 ms") << 6 << QList<int>{40, 10, 120} << 3 << 1 << QByteArray();
    // Line 3 in 120 ms: channels 1..8 from 125 to 104, 115, 126, 137, 148,
    // 159, 170, 181: 175 a second down (DE), 83 down (DC), 8 up (C9), 100 up
    // (CF), 191 up (D1), 283 up (D3), 375 up (D5), 466 (none).
    QTest::newRow("from line 3") << 6 << QList<int>{120, 240} << 8 << 3
                                 << QByteArray::fromHex("0206de0068dc0173c9027ecf0389d10494d3059fd506aa07b5ff");
  }
  void playsAsAutomaticPlayback() {
    QFETCH(int, rows);
    QFETCH(QList<int>, times);
    QFETCH(int, channels);
    QFETCH(int, from);
    QFETCH(QByteArray, opening);
    const Seq seq = MakeSeq(rows, times, channels);
    const QString file = Write(QStringLiteral("show.db"), seq);

    CBoardTap window;
    PlayInTheWindow(file, from - 1, window);
    const int messages = rows - (from - 1);
    QCOMPARE(window.Messages(), messages);
    QVERIFY2(window.Bytes().startsWith(opening), window.Bytes().toHex(' ').constData());

    CBoardTap show;
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", show.pty.SlavePath(), "--from", QString::number(from)});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QList<QByteArray> err = StderrLines(p);
    QCOMPARE(p.exitCode(), 0);
    QTest::qWait(50);
    QCOMPARE(show.Bytes().toHex(' '), window.Bytes().toHex(' '));
    const QList<qint64> a = show.EndsFromFirst(), b = window.EndsFromFirst();
    QCOMPARE(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
      QVERIFY2(qAbs(a[i] - b[i]) <= 5 * kMs,
               qPrintable(QStringLiteral("row %1: %2 ms against %3 ms").arg(i).arg(a[i] / 1e6).arg(b[i] / 1e6)));
    // One line at the start (file, rows, length), one with the priority the
    // playback thread was granted (as the window says it, in either
    // language), and one at the end.
    QCOMPARE(err.size(), 3);
    QVERIFY2(QRegularExpression(QStringLiteral("^pelmora: .*[(（](SCHED_FIFO|nice) -?\\d+[)）]"))
                 .match(QString::fromUtf8(err[1]))
                 .hasMatch(),
             err[1].constData());
    // The rows and the seconds of one pass as whole numbers (in either language).
    qint64 passNs = 0;
    for (const PlayRow& r : seq.Rows()) passNs += PlaySchedule::RowSpacingNs(r.stepTimeMs);
    const QString start = QString::fromUtf8(err[0]);
    const QString pass = QString::number(double(passNs) / 1e9, 'f', 2);
    const QString afterFile = start.mid(start.indexOf(file) + file.size());
    QVERIFY2(start.contains(file) &&
                 afterFile.contains(QRegularExpression(QStringLiteral("(?<![\\d.])%1(?![\\d.])").arg(rows))) &&
                 afterFile.contains(pass),
             err[0].constData());
    QVERIFY(err[2].contains(file.toUtf8()));
  }

  // The window's 自动播放 and --play --media --loop on the same file and
  // medium, a medium a pass long and 50 ms more (two rows of 500 ms), so that
  // every wrap starts it again: in both the same bytes, the music moving from
  // 0 within 5 ms of the board's first move (plus the latency) and again
  // within 5 ms of line 1's end byte at each of two wraps. The window's
  // medium is sampled in the window, the show's through its status.
  void musicStartsAndWrapsWithTheBoardInBoth() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's music, is not installed: ") +
                        InstallTestPackagesHint());
    const QString wav = m_dir.filePath(QStringLiteral("both.wav"));
    QVERIFY(MakeToneWav(wav, 1.05));
    const Seq seq = MakeSeq(2, {500}, 1);
    const QString file = Write(QStringLiteral("both.db"), seq);
    const int messages = 7;  // three passes and line 1 of the fourth

    CBoardTap window;
    CMediaStartWatch windowMusic;
    int windowLatency = 0;
    {
      CTestWindow w;
      QVERIFY(StartWindowOn(w, file, window));
      windowLatency = w.dlg->m_playback->MediaLatency();
      w.ui.fileAnswers.push_back({wav});
      w.dlg->OnCommand(1113, CPelmoraDlg::CmdSource::Button);
      w.dlg->m_listRecords->SetSelectionMark(0);
      w.dlg->OnCommand(1041, CPelmoraDlg::CmdSource::Button);
      windowMusic.Sample(
          [&w]() -> qint64 {
            return w.dlg->m_wMediaDevice ? qint64(w.dlg->m_media->StatusPosition(w.dlg->m_wMediaDevice)) : -1;
          },
          [&] { return window.Messages() >= messages; }, 10000);
      w.dlg->OnCommand(1041, CPelmoraDlg::CmdSource::Button);
      QTest::qWait(100);
    }

    const int showLatency = ReadMediaLatency(qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/config.ini"));
    const quint16 http = FreePort(false);
    CBoardTap show;
    CMusicStartEstimate showMusic;
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", show.pty.SlavePath(), "--media", wav, "--loop", "--http",
                    QString::number(http)});
    QElapsedTimer waited;
    waited.start();
    while (show.Messages() < messages && waited.elapsed() < 15000) {
      qint64 at = 0;
      const QJsonObject status = QJsonDocument::fromJson(StatusAt(http, &at)).object();
      if (status.contains(QStringLiteral("mediaMs"))) showMusic.Add(at, status.value(QStringLiteral("mediaMs")).toInteger());
    }
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    QTest::qWait(50);

    QCOMPARE(show.Bytes().left(window.Bytes().size()).toHex(' '), window.Bytes().toHex(' '));
    struct Run {
      const char* name;
      const CBoardTap& tap;
      const std::vector<std::pair<qint64, qint64>>& samples;
      int latency;
    };
    for (const Run& run : {Run{"window", window, windowMusic.Samples(), windowLatency},
                           Run{"--play", show, showMusic.Samples(), showLatency}}) {
      const QList<qint64> ends = run.tap.EndsNs();
      QVERIFY(ends.size() >= messages);
      for (int pass = 0; pass < 3; ++pass) {
        // (Before the first row the medium moves a little with its sound off
        // to learn its start-up time: from the board's first move on.)
        const qint64 line1 = ends[2 * pass];
        const qint64 start = MusicStartBetween(run.samples, line1 - (pass == 0 ? 5 : 200) * kMs, line1 + 400 * kMs);
        QVERIFY2(start > 0, qPrintable(QStringLiteral("%1: no music in pass %2").arg(run.name).arg(pass + 1)));
        const double ms = (start - line1) / double(kMs) - run.latency;
        qInfo("%s, pass %d: the music from 0 %.1f ms after line 1's end byte", run.name, pass + 1, ms);
        QVERIFY2(qAbs(ms) <= 5, qPrintable(QStringLiteral("%1, pass %2: %3 ms").arg(run.name).arg(pass + 1).arg(ms)));
      }
    }
  }

  // --play --media --loop (the README's own example) over a medium 50 ms
  // longer than a pass of two 500 ms rows: for four passes the music is at
  // each pass's place (the time since line 1's end byte, less the latency),
  // within 40 ms, as the run's status reports it.
  void loopKeepsItsMusicOnEveryPass() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's music, is not installed: ") +
                        InstallTestPackagesHint());
    const QString wav = m_dir.filePath(QStringLiteral("pass.wav"));
    QVERIFY(MakeToneWav(wav, 1.05));
    const Seq seq = MakeSeq(2, {500}, 1);
    const QString file = Write(QStringLiteral("pass.db"), seq);
    const int latencyMs = ReadMediaLatency(qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/config.ini"));
    const quint16 http = FreePort(false);
    CBoardTap show;
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", show.pty.SlavePath(), "--media", wav, "--loop", "--http",
                    QString::number(http)});
    QVERIFY(show.WaitForMessages(1));
    QList<std::pair<qint64, qint64>> heard;  // (when, the music's position)
    QElapsedTimer waited;
    waited.start();
    while (show.Messages() < 9 && waited.elapsed() < 15000) {
      qint64 at = 0;
      const QJsonObject status = QJsonDocument::fromJson(StatusAt(http, &at)).object();
      heard << std::make_pair(at, qint64(status.value(QStringLiteral("mediaMs")).toInteger()));
      QTest::qWait(15);
    }
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    const QList<qint64> ends = show.EndsNs();
    QVERIFY(ends.size() >= 9);
    for (int pass = 0; pass < 4; ++pass) {
      const qint64 line1 = ends[2 * pass], next = ends[2 * pass + 2];
      QList<qint64> offMs;
      for (const auto& [at, mediaMs] : heard)
        if (at >= line1 + 100 * kMs && at <= next - 100 * kMs) offMs << mediaMs - ((at - line1) / kMs - latencyMs);
      QVERIFY2(offMs.size() >= 5, qPrintable(QStringLiteral("pass %1: %2 looks").arg(pass + 1).arg(offMs.size())));
      std::sort(offMs.begin(), offMs.end());
      const qint64 median = offMs[offMs.size() / 2];
      qInfo("pass %d: the music %lld ms from the pass's place (median)", pass + 1, median);
      QVERIFY2(qAbs(median) <= 40, qPrintable(QStringLiteral("pass %1: %2 ms").arg(pass + 1).arg(median)));
    }
  }

  // The status's line is the row whose move the board is making: the row
  // whose end byte reached the board last (looks within 25 ms of an end byte
  // are left out), in rows of 500 ms.
  void statusNamesTheRowBeingPlayed() {
    const Seq seq = MakeSeq(4, {500}, 1);
    const QString file = Write(QStringLiteral("status.db"), seq);
    const quint16 http = FreePort(false);
    CBoardTap show;
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", show.pty.SlavePath(), "--loop", "--http", QString::number(http)});
    QVERIFY(show.WaitForMessages(1));
    QList<std::pair<qint64, int>> said;  // (when, the line the status names)
    while (show.Messages() < 7) {
      qint64 at = 0;
      const QJsonObject status = QJsonDocument::fromJson(StatusAt(http, &at)).object();
      QVERIFY(status.value(QStringLiteral("playing")).toBool());
      said << std::make_pair(at, status.value(QStringLiteral("line")).toInt());
      QTest::qWait(30);
    }
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    const PlayedRowsCheck check = CheckPlayedRows(said, show.EndsNs(), 4);
    QVERIFY2(check.compared >= 20, qPrintable(QString::number(check.compared)));
    QVERIFY2(check.wrong.isEmpty(), qPrintable(check.wrong));
  }
  // Looping wraps to line 1; SIGTERM and SIGINT end the run with 0 between
  // two messages: everything written is whole and as the rows, in turn.
  void loopEndsWholeOnASignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void loopEndsWholeOnASignal() {
    QFETCH(int, signal);
    const Seq seq = MakeSeq(3, {120}, 16);  // 51-byte messages: 53 ms of line in a 120 ms row
    const QString file = Write(QStringLiteral("loop.db"), seq);
    CBoardTap show;
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", show.pty.SlavePath(), "--loop"});
    QVERIFY(show.WaitForMessages(5));  // wrapped to line 1 and beyond
    QVERIFY(SignalChild(p, signal));
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QTest::qWait(100);
    const QByteArray got = show.Bytes();
    QVERIFY(got.endsWith(char(0xFF)));
    // The same bytes as the rows built in turn against the last-sent table.
    Pose last;
    last.fill(125);
    QByteArray expected;
    const std::vector<PlayRow> rows = seq.Rows();
    for (int i = 0; expected.size() < got.size(); ++i) {
      Pose pose = rows[size_t(i % 3)].pose;
      expected += BuildTimedMove(pose, last, rows[size_t(i % 3)].stepTimeMs);
    }
    QCOMPARE(got.toHex(' '), expected.toHex(' '));
    QCOMPARE(StderrLines(p).size(), 3);  // the start, the playback thread's priority, the end
  }

  void failuresSayWhyAndEndWithTheirCode_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("namesFile");
    QTest::newRow("missing file") << "missing" << QStringList{} << 1 << true;
    QTest::newRow("not a sequence") << "text" << QStringList{} << 1 << true;
    QTest::newRow("a table of another kind") << "other" << QStringList{} << 1 << true;
    QTest::newRow("no such line") << "good" << QStringList{"--from", "9"} << 1 << true;
    QTest::newRow("unknown option") << "good" << QStringList{"--bogus"} << 2 << false;
    QTest::newRow("line 0") << "good" << QStringList{"--from", "0"} << 2 << false;
    QTest::newRow("listen without a port") << "good" << QStringList{"--listen", "0.0.0.0"} << 2 << false;
  }
  void failuresSayWhyAndEndWithTheirCode() {
    QFETCH(QString, what);
    QFETCH(QStringList, extra);
    QFETCH(int, code);
    QFETCH(bool, namesFile);
    QString file = m_dir.filePath(what + QStringLiteral(".db"));
    if (what == "text") {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("these are not the rows of a sequence\n");
    } else if (what == "other") {
      ExecOnSqlite(file);
    } else if (what == "good") {
      file = Write(QStringLiteral("good.db"), MakeSeq(2, {120}, 1));
    }
    CBoardTap board;
    QProcess p;
    StartPlayer(p, QStringList{"--play", file, "--port", board.pty.SlavePath()} + extra);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitCode(), code);
    QVERIFY2(!err.trimmed().isEmpty(), "a failure says why");
    if (namesFile) QVERIFY2(err.contains(file.toUtf8()), err.constData());
    QCOMPARE(board.Bytes(), QByteArray());  // nothing reaches the board
  }

  // --media plays the music with the rows as 自动播放 does: started at the
  // board's first move (plus the latency in config.ini) and leading, the rows
  // after the first following its clock. The music's position the run
  // reports, against the last row's end byte and that row's place in the
  // music. Measured here: from the second row on the rows sit within 2 ms of
  // the music; 10 ms (half a step of the schedule) is the bound for the
  // median, which a status read on a busy machine stays well inside.
  void mediaPlaysWithTheRows() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's music, is not installed: ") +
                        InstallTestPackagesHint());
    const QString mp3 = MakeMusic();
    QVERIFY(!mp3.isEmpty());
    const Seq seq = MakeSeq(30, {120}, 2);
    const QString file = Write(QStringLiteral("music.db"), seq);
    const int latencyMs = ReadMediaLatency(qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/config.ini"));
    const qint64 spacingMs = PlaySchedule::RowSpacingNs(120) / kMs;
    const quint16 http = FreePort(false);
    CBoardTap show;
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", show.pty.SlavePath(), "--media", mp3, "--http", QString::number(http)});
    QVERIFY(show.WaitForMessages(1));
    QList<qint64> offMs;
    while (show.Messages() < 25 && offMs.size() < 40) {
      qint64 at = 0;
      const QByteArray body = StatusAt(http, &at);
      const QJsonObject status = QJsonDocument::fromJson(body).object();
      QVERIFY2(status.contains(QStringLiteral("mediaMs")), body.constData());
      const qint64 mediaMs = status.value(QStringLiteral("mediaMs")).toInteger();
      const QList<qint64> ends = show.EndsNs();
      const int row = int(ends.size()) - 1;  // the row the board moves to now, 0-based
      const qint64 rowsSayMs = row * spacingMs + (at - ends.last()) / kMs - latencyMs;
      if (row >= 1 && mediaMs > 0) offMs << mediaMs - rowsSayMs;
      QTest::qWait(40);
    }
    QVERIFY2(offMs.size() >= 10, "the run reports the music's position while it plays");
    std::sort(offMs.begin(), offMs.end(), [](qint64 a, qint64 b) { return qAbs(a) < qAbs(b); });
    const QByteArray seen = "music against the rows: " + QByteArray::number(offMs[offMs.size() / 2]) +
                            " ms (median), " + QByteArray::number(offMs.last()) + " ms (worst)";
    QVERIFY2(qAbs(offMs[offMs.size() / 2]) <= 10, seen.constData());
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
  }

  // The music needs no display: with neither DISPLAY nor QT_QPA_PLATFORM the
  // run plays the rows and the music (its position advances), and while it
  // plays no platform plugin (xcb, offscreen or any other) is in the process.
  void mediaPlaysWithNoPlatformPlugin() {
    PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                    QStringLiteral("ffmpeg, which makes this test's music, is not installed: ") +
                        InstallTestPackagesHint());
    const QString mp3 = MakeMusic();
    QVERIFY(!mp3.isEmpty());
    const QString file = Write(QStringLiteral("nodisplay.db"), MakeSeq(30, {120}, 2));
    const quint16 http = FreePort(false);
    CBoardTap show;
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", show.pty.SlavePath(), "--media", mp3, "--http", QString::number(http)});
    QVERIFY(show.WaitForMessages(5));
    const QStringList files = MappedFiles(p.processId());
    QVERIFY(files.size() > 10);
    QVERIFY2(files.filter(QStringLiteral("Qt6Multimedia")).size() > 0, "the media layer is in the process");
    for (const QString& file : files)
      QVERIFY2(!file.contains(QStringLiteral("/platforms/")) && !file.contains(QStringLiteral("libqxcb")) &&
                   !file.contains(QStringLiteral("libqoffscreen")),
               qPrintable(file));
    qint64 at = 0;
    const qint64 firstMs = QJsonDocument::fromJson(StatusAt(http, &at)).object().value("mediaMs").toInteger();
    QTest::qWait(500);
    const qint64 laterMs = QJsonDocument::fromJson(StatusAt(http, &at)).object().value("mediaMs").toInteger();
    QVERIFY2(laterMs >= firstMs + 300, qPrintable(QStringLiteral("%1 then %2 ms").arg(firstMs).arg(laterMs)));
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
  }

  // A board that hangs up: show mode has no 串口 menu, so it names the device
  // it waits for and says it reopens it when it comes back (a link, which
  // it then does, every channel sent again), or, for a bare pseudo-terminal
  // it cannot wait for, how to connect again.
  void aLostBoardSaysWhatTheRunWaitsFor_data() {
    QTest::addColumn<bool>("link");
    QTest::newRow("through a link") << true;
    QTest::newRow("a bare pseudo-terminal") << false;
  }
  void aLostBoardSaysWhatTheRunWaitsFor() {
    QFETCH(bool, link);
    const QString file = Write(QStringLiteral("lost.db"), MakeSeq(3, {120}, 2));
    auto board = std::make_unique<CPty>();
    const QString device = link ? m_dir.filePath(QStringLiteral("board")) : board->SlavePath();
    if (link) QVERIFY(PointLink(device, board->SlavePath()));
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", device, "--loop", "--verbose"});
    QVERIFY(!board->ReadN(1, 5000).isEmpty());
    board->CloseSlave();
    board->CloseMaster();
    QByteArray err;
    QTRY_VERIFY2_WITH_TIMEOUT((err += p.readAllStandardError()).contains(device.toUtf8()), err.constData(), 10000);
    const QString said = QString::fromUtf8(err);
    QVERIFY2(!said.contains(QStringLiteral("“串口”菜单")) && !said.contains(QStringLiteral("menu")), err.constData());
    // In the language the run chose, from the same config.ini.
    InstallLanguage(StartupLanguage(std::nullopt, qEnvironmentVariable("PELMORA_TOOLS_DIR")));
    const QString waits = Str::T(link ? Str::kShowPortWaiting : Str::kShowPortNotWatched).arg(device);
    QVERIFY2(said.contains(waits), err.constData());
    if (link) {
      board = std::make_unique<CPty>();
      QVERIFY(PointLink(device, board->SlavePath()));
      // Reopened: the bytes reach the board that came back.
      QVERIFY(!board->ReadN(1, 5000).isEmpty());
    }
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
  }

  // A show controller drives a running --play: the run stays up after the
  // sequence ends while it listens, oscsend and curl start, stop and select,
  // and SIGTERM ends it.
  void oscsendAndCurlDriveARunningPlay() {
    REQUIRE_TOOL("oscsend", "liblo-tools");
    REQUIRE_TOOL("curl", "curl");
    const Seq seq = MakeSeq(4, {120}, 2);
    const QString file = Write(QStringLiteral("remote.db"), seq);
    const quint16 osc = FreePort(true), http = FreePort(false);
    CBoardTap show;
    QProcess p;
    StartPlayer(p, {"--play", file, "--port", show.pty.SlavePath(), "--osc", QString::number(osc), "--http",
                    QString::number(http)});
    QVERIFY(show.WaitForMessages(4));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(http);
    QTRY_VERIFY_WITH_TIMEOUT(Curl(base + "/api/status").body.contains("\"playing\": false") ||
                                 Curl(base + "/api/status").body.contains("\"playing\":false"),
                             5000);
    QCOMPARE(p.state(), QProcess::Running);  // the sequence ended; the run waits for commands
    const HttpAnswer status = Curl(base + "/api/status");
    QVERIFY2(status.body.contains("\"rows\"") && status.body.contains("remote.db"), status.body.constData());

    // OSC: line 3, then play: the rows from line 3 go out.
    const QString port = QString::number(osc);
    QCOMPARE(RunClient("oscsend", {"localhost", port, "/pelmora/line", "i", "3"}).exitCode, 0);
    QCOMPARE(RunClient("oscsend", {"localhost", port, "/pelmora/play"}).exitCode, 0);
    QVERIFY(show.WaitForMessages(5));
    // HTTP: stop, then play, then stop again.
    QCOMPARE(Curl(base + "/api/stop", {"-X", "POST"}).status, 200);
    QTRY_VERIFY_WITH_TIMEOUT(!Curl(base + "/api/status").body.contains("true"), 3000);
    const int before = show.Messages();
    QCOMPARE(Curl(base + "/api/play", {"-X", "POST"}).status, 200);
    QVERIFY(show.WaitForMessages(before + 1));
    QCOMPARE(Curl(base + "/api/stop", {"-X", "POST"}).status, 200);
    QVERIFY(SignalChild(p, SIGTERM));
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(show.Bytes().endsWith(char(0xFF)));
  }

 private:
  static void ExecOnSqlite(const QString& file);
};

// A file whose "DataTable" lacks the channel columns.
void TestShowPlay::ExecOnSqlite(const QString& file) {
  QFile::remove(file);
  CSequenceDatabase db;
  db.Create(file);
  db.Execute(QStringLiteral("CREATE TABLE DataTable(x smallint);"));
  db.Close();
}

QTEST_MAIN(TestShowPlay)
#include "tst_show_play.moc"
