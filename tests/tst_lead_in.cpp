// The slow lead-in before a start from stopped, on a real pseudo-terminal
// timed by the bytes' arrival: one timed move to the start line's pose over
// the lead-in (its duration byte and positions), then row 1 once the board
// has made it, in the window's 自动播放 (config.ini's 缓入毫秒) and in pelmora
// --play (--lead-in MS); the timeline's bar shows it while it runs; none
// without it.
#include "config/ChannelConfig.h"
#include "legacy/JetConvert.h"
#include "res/Templates.h"
#include "sequence/PlaybackGlue.h"
#include "sequence/RecordList.h"
#include "support/BoardTap.h"
#include "support/Child.h"
#include "support/Files.h"
#include "support/Requirement.h"
#include "support/Window.h"
#include "timeline/TimelineWindow.h"

#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

constexpr qint64 kMs = 1000000;
const QByteArray kSafety("[\xB0\xB2\xC8\xAB]");              // [安全]
const QByteArray kLeadIn("\xBB\xBA\xC8\xEB\xBA\xC1\xC3\xEB");  // 缓入毫秒

// Channel 1 at 50, then at 100, 200 ms each; the rest at 125.
std::vector<MotionRecord> TwoRows() {
  std::vector<MotionRecord> rows(2);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].stepTime = 200;
    rows[i].positions.fill(125);
    rows[i].positions[0] = 50 + 50 * int(i);
  }
  return rows;
}

// 600 ms: duration 30; channel 1 from 125 to 50, 125 a second down: class 8 (DD).
const QByteArray kLeadInMove = QByteArray::fromHex("021edd0032ff");
// Row 1 then moves nothing (02 0A FF); row 2 50 to 100 in 200 ms, 250 a second up: class 10 (D2).
// Without a lead-in row 1 moves channel 1 from 125 to 50 in 200 ms, 375 a second down: class 13 (E2).
const QByteArray kRows = QByteArray::fromHex("020aff020ad20064ff");

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

// The lead-in message, then row 1 no earlier than the lead-in after it
// reached the board (and not much later), then row 2.
void CheckLeadIn(const CBoardTap& tap, int leadInMs) {
  const QByteArray expected = leadInMs > 0 ? kLeadInMove + kRows : QByteArray::fromHex("020ae20032ff020ad20064ff");
  QCOMPARE(tap.Bytes().toHex(' '), expected.toHex(' '));
  if (leadInMs == 0) return;
  const QList<qint64> ends = tap.EndsNs();
  const qint64 gap = ends[1] - ends[0];
  QVERIFY2(gap >= leadInMs * kMs - kMs && gap <= (leadInMs + 60) * kMs,
           qPrintable(QStringLiteral("row 1 %1 ms after the lead-in").arg(gap / 1e6)));
}

}  // namespace

class TestLeadIn : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void window_data() {
    QTest::addColumn<int>("leadInMs");
    QTest::newRow("600 ms") << 600;
    QTest::newRow("none") << 0;
  }
  void window() {
    QFETCH(int, leadInMs);
    const QString file = m_dir.filePath(QStringLiteral("two.db"));
    QFile::remove(file);
    WriteSequenceFile(file, TwoRows());
    CBoardTap tap;
    CTestWindow w;
    w.options.portDevice = tap.pty.SlavePath();
    const QString config = w.Path(QStringLiteral("config.ini"));
    QVERIFY(WriteDefaultConfig(config));
    if (leadInMs > 0) WriteRaw(config, ReadRaw(config) + kSafety + "\r\n" + kLeadIn + "=600\r\n");
    QVERIFY(QFile::copy(file, w.Path(QStringLiteral("data.mdb"))));
    QVERIFY(w.Start());
    w.dlg->OnTimeline();
    auto* mark = w.dlg->m_timeline->findChild<QLabel*>(QStringLiteral("leadInMark"));
    QVERIFY(mark);
    w.dlg->MenuAction(ID_PLAY_ONCE)->trigger();
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->OnCommand(1041, CPelmoraDlg::CmdSource::Button);
    if (leadInMs > 0) {
      QVERIFY(tap.WaitForMessages(1, 2000));
      QTRY_VERIFY_WITH_TIMEOUT(mark->isVisible(), 400);  // on the bar while the lead-in runs
      QVERIFY(mark->text().contains(QString::fromUtf8("缓入")));
      QVERIFY(!mark->accessibleName().isEmpty());
    }
    QVERIFY(tap.WaitForMessages(leadInMs > 0 ? 3 : 2, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(!w.dlg->m_playback->IsPlaying(), 5000);
    QVERIFY(!mark->isVisible());
    QTest::qWait(50);
    CheckLeadIn(tap, leadInMs);
  }

  void play_data() { window_data(); }
  void play() {
    PELMORA_REQUIRE(QFileInfo(Program()).isExecutable(), QStringLiteral("build the program: cmake --build build --target pelmora"));
    QFETCH(int, leadInMs);
    const QString file = m_dir.filePath(QStringLiteral("two.db"));
    QFile::remove(file);
    WriteSequenceFile(file, TwoRows());
    CBoardTap tap;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    QStringList args{"--play", file, "--port", tap.pty.SlavePath()};
    if (leadInMs > 0) args << "--lead-in" << QString::number(leadInMs);
    p.start(Program(), args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QTest::qWait(50);
    CheckLeadIn(tap, leadInMs);
  }

  void badLeadInOption() {
    QProcess p;
    p.start(Program(), {"--play", "x.db", "--lead-in", "5001"});
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("--lead-in takes 0 to 5000 ms"));
  }
};

QTEST_MAIN(TestLeadIn)
#include "tst_lead_in.moc"
