// The play session with no window: a host of the test's own (its rows, a
// fake media player, the rows it is told were played and the end) and the
// board on a pseudo-terminal. Start, stop, playing once, a loop range and the
// wraps to line 1 with music a pass long and longer.
#include "link/BoardConnection.h"
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "play/PlaySession.h"
#include "support/BoardTap.h"
#include "support/FakeMedia.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

constexpr qint64 kMs = 1000000;

// Rows of `stepTimeMs` whose channel 1 goes to each of `ch1` in turn.
std::vector<PlayRow> RowsOf(const QList<int>& ch1, int stepTimeMs) {
  std::vector<PlayRow> rows;
  for (int p : ch1) {
    PlayRow r;
    r.stepTimeMs = stepTimeMs;
    r.pose.fill(125);
    r.pose[0] = p;
    rows.push_back(r);
  }
  return rows;
}

struct FakeHost : CPlayHost {
  std::vector<PlayRow> rows;
  CFakeMedia media;
  MCIDEVICEID device = 0;
  PlayerNow::State state = PlayerNow::None;
  CPlaySession* session = nullptr;
  QList<int> played;  // the lines RowPlayed named
  int ended = 0;

  // A medium of `lengthMs` chosen, not yet held.
  void Choose(quint32 lengthMs) {
    media.lengths[QStringLiteral("/m/song.wav")] = lengthMs;
    device = media.Open(QStringLiteral("/m/song.wav"));
    state = PlayerNow::Stopped;
  }
  std::vector<PlayRow> PlayRows() override { return rows; }
  PlayerNow Player() override {
    PlayerNow p;
    p.state = state;
    if (state == PlayerNow::None) return p;
    p.media = &media;
    p.device = device;
    p.toMs = media.StatusLength(device);
    return p;
  }
  void OpenPlayer() override { state = PlayerNow::Paused; }
  void TogglePlayer() override {
    if (state == PlayerNow::Playing) {
      media.Pause(device);
      state = PlayerNow::Paused;
    } else {
      media.Resume(device);
      state = PlayerNow::Playing;
    }
  }
  void PausePlayer() override {
    media.Pause(device);
    state = PlayerNow::Paused;
  }
  void RowPlayed(int line, const Pose&, int, int) override { played << line; }
  void PlayEnded() override {
    ++ended;
    session->Stop();
  }
};

// The session writing through the board writer to a pseudo-terminal.
struct Bench {
  CBoardTap tap;
  CMSComm comm;
  CBoardWriter writer{[this](const QByteArray& b) { comm.SetOutput(b); }};
  FakeHost host;
  CPlaySession session{host, &writer};
  Bench() {
    comm.SetDeviceNames(tap.pty.SlavePath(), QString());
    comm.SetPortOpen(true);
    ConfigureBoardLine(comm);
    Pose centre;
    centre.fill(125);
    writer.Reset(centre);
    host.session = &session;
    session.SetLineRate(comm.BaudRate());
  }
  ~Bench() {
    session.Stop();
    session.Engine().Stop();
    tap.Stop();
  }
  QString Log(int from = 0) const { return host.media.log.mid(from).join(u'|'); }
};

QByteArray Hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

}  // namespace

class TestPlaySession : public QObject {
  Q_OBJECT
 private slots:
  // Start: the medium held at the line's place before the first row, toggled
  // at the board's first move; the rows in turn, wrapping to line 1; the host
  // told of each. Stop: no row after it, the medium paused.
  void startsAndStops() {
    Bench b;
    b.host.rows = RowsOf({135, 125}, 200);
    b.host.Choose(60000);
    QVERIFY(b.session.Start(1));
    QCOMPARE(b.Log(1), QStringLiteral("play 1 200 60000|pause 1"));
    QVERIFY(b.session.IsPlaying());
    QVERIFY(b.tap.WaitForMessages(3, 5000));
    QTRY_COMPARE(b.Log(1), QStringLiteral("play 1 200 60000|pause 1|resume 1"));
    QTRY_VERIFY(b.host.played.size() >= 3);
    QCOMPARE(b.host.played.mid(0, 3), (QList<int>{1, 0, 1}));
    QVERIFY(b.session.RowBeingPlayed() >= 0);
    b.session.Stop();
    QVERIFY(!b.session.IsPlaying());
    QVERIFY(!b.session.Engine().IsPlaying());
    QCOMPARE(b.session.RowBeingPlayed(), -1);
    QVERIFY(b.Log().endsWith(QStringLiteral("|pause 1")));
    QTest::qWait(50);
    const int messages = b.tap.Messages();
    QTest::qWait(400);
    QCOMPARE(b.tap.Messages(), messages);
    // Line 2 (125, as the board stands: nothing moves), line 1, line 2.
    QVERIFY(b.tap.Bytes().startsWith(Hex("02 0a ff  02 0a ce 00 87 ff  02 0a db 00 7d ff")));
    QVERIFY(b.tap.Bytes().endsWith(char(0xFF)));
  }

  // Played once: the lines to the last, then the host is told it ended.
  void playsOnceToTheEnd() {
    Bench b;
    b.host.rows = RowsOf({135, 125, 135}, 120);
    b.session.SetPlaysOnce(true);
    QVERIFY(b.session.Start(0));
    QTRY_COMPARE_WITH_TIMEOUT(b.host.ended, 1, 3000);
    QVERIFY(!b.session.IsPlaying());
    QCOMPARE(b.host.played, (QList<int>{0, 1, 2}));
    QCOMPARE(b.tap.Bytes(), Hex("02 06 cf 00 87 ff  02 06 dc 00 7d ff  02 06 cf 00 87 ff"));
  }

  // A loop range over lines 2 and 3 of 4 (200..600 ms of the axis): started
  // from line 1, playback starts at line 2, plays lines 2 and 3 again and
  // again, and at each wrap the music goes back to line 2's place.
  void loopsOverARange() {
    Bench b;
    b.host.rows = RowsOf({135, 145, 155, 165}, 200);
    b.host.Choose(60000);
    b.session.SetLoopRange(LoopRange{200, 600});
    QVERIFY(b.session.Start(0));
    QVERIFY(b.tap.WaitForMessages(5, 5000));
    QTRY_VERIFY(b.host.played.size() >= 6);
    b.session.Stop();
    QCOMPARE(b.host.played.mid(0, 5), (QList<int>{1, 2, 1, 2, 1}));
    QVERIFY(b.tap.Bytes().startsWith(
        Hex("02 0a cf 00 91 ff  02 0a ce 00 9b ff  02 0a db 00 91 ff  02 0a ce 00 9b ff  02 0a db 00 91 ff")));
    const QString log = b.Log(1);
    QVERIFY2(log.startsWith(QStringLiteral("play 1 200 60000|pause 1|resume 1|play 1 200 60000|play 1 200 60000")),
             qPrintable(log));
  }

  // Two rows of 200 ms (a pass of 400 ms) over a medium that moves 30 ms
  // after it is told to, for four passes. Music a pass long (440 ms) starts
  // again with line 1 at every wrap, each restart as far on as the medium
  // takes to start: a restart that moved late never leaves the next pass in
  // silence. Music longer than two passes goes on through the wraps and
  // starts again at the first after its end.
  void wrapsRestartMusicThatHasEnded_data() {
    QTest::addColumn<int>("lengthMs");
    QTest::addColumn<int>("restarts");
    QTest::newRow("a pass long") << 440 << 3;
    QTest::newRow("longer than two passes") << 1000 << 1;
  }
  void wrapsRestartMusicThatHasEnded() {
    QFETCH(int, lengthMs);
    QFETCH(int, restarts);
    Bench b;
    b.host.rows = RowsOf({135, 125}, 200);
    b.host.media.startLagMs = 30;
    b.host.Choose(quint32(lengthMs));
    QVERIFY(b.session.Start(0));
    // Four passes: line 1 of pass 4 and the row after it.
    QTRY_VERIFY_WITH_TIMEOUT(b.host.played.size() >= 8, 5000);
    b.session.Stop();
    const QRegularExpression play(QStringLiteral("^play 1 (\\d+) %1$").arg(lengthMs));
    QList<int> froms;  // where the music was told to play from, once playing
    const QStringList log = b.host.media.log;
    for (int i = int(log.indexOf(QStringLiteral("mute 1 0"))) + 1; i < log.size(); ++i) {
      const QRegularExpressionMatch m = play.match(log[i]);
      if (m.hasMatch()) froms << m.captured(1).toInt();
    }
    QCOMPARE(froms.size(), restarts);
    for (int from : froms) QVERIFY2(from >= 25 && from <= 35, qPrintable(log.join(u'|')));
  }
};

QTEST_GUILESS_MAIN(TestPlaySession)
#include "tst_play_session.moc"
