// The playback engine on its own thread, writing through the board writer and
// the serial component to a real pseudo-terminal: the bytes of a whole
// playback, rows on time while the driving thread is blocked, edits taking
// effect at their turn, a stop that never leaves half a message, playing
// once (and no longer playing then), and channels left to someone else.
#include "link/BoardWriter.h"
#include "link/LineTime.h"
#include "sequence/PlaySchedule.h"
#include "sequence/PlaybackEngine.h"
#include "support/EngineBoard.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr qint64 kMs = 1000000;
// How late an end byte may reach the board for a row on time: a stall of the
// driving thread (500 ms here) is far beyond it.
constexpr qint64 kOnTimeAtBoardNs = 3 * kMs;

Pose Uniform(int v) {
  Pose p;
  p.fill(v);
  return p;
}

// A pose with the first `changed` channels at `v`, the rest at 125.
Pose Changed(int changed, int v) {
  Pose p = Uniform(125);
  for (int i = 0; i < changed; ++i) p[size_t(i)] = v;
  return p;
}

std::vector<PlayRow> Rows(const QList<Pose>& poses, const QList<int>& times) {
  std::vector<PlayRow> rows;
  for (int i = 0; i < poses.size(); ++i) rows.push_back({times[i], poses[i]});
  return rows;
}

// The messages as the window's senders have always built them: each row, from
// `from` on and wrapping, against the table of the row before (125 at first).
QByteArray Expected(const std::vector<PlayRow>& rows, int from, int count) {
  Pose last = Uniform(125);
  QByteArray out;
  for (int i = 0; i < count; ++i) {
    const PlayRow& r = rows[size_t((from + i) % int(rows.size()))];
    out += BuildTimedMove(r.pose, last, r.stepTimeMs);
  }
  return out;
}

}  // namespace

class TestPlaybackEngine : public QObject {
  Q_OBJECT
 private slots:
  // The bytes of a whole playback are those of the window's own senders;
  // the first messages are also given as worked out by hand from the message
  // format: 2, T div 20, then for each changed channel in order [rate code]
  // index position, then 255, where rate = trunc(|new - last| / (T / 1000))
  // picks the code (rising 201.., falling 214..; none above 400).
  void bytesOfAWholePlayback_data() {
    QTest::addColumn<QList<Pose>>("poses");
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("opening");
    // Nothing changes: 2, 120 div 20 = 6, 255, each time.
    QTest::newRow("no channel changed") << QList<Pose>{Uniform(125), Uniform(125)} << QList<int>{120, 120} << 0 << 4
                                        << QByteArray::fromHex("0206ff 0206ff 0206ff 0206ff");
    // 125 -> 10 in 200 ms: 575/s, no code; 10 -> 60 in 400 ms: 125/s, rising
    // class 8 (D0); 60 -> 10 in 200 ms: 250/s, falling class 10 (DF).
    QTest::newRow("one channel") << QList<Pose>{Changed(1, 10), Changed(1, 60)} << QList<int>{200, 400} << 0 << 4
                                 << QByteArray::fromHex("020a000aff 0214d0003cff 020adf000aff 0214d0003cff");
    // 125 -> 100 in 300 ms: 83/s, falling class 7 (DC), on channels 1..8.
    QTest::newRow("eight channels") << QList<Pose>{Changed(8, 100), Changed(8, 150)} << QList<int>{300, 300} << 0 << 3
                                    << QByteArray::fromHex("020f dc0064 dc0164 dc0264 dc0364 dc0464 dc0564 dc0664 dc0764 ff");
    // 125 -> 0 in 1000 ms: 125/s, falling class 8 (DD); 0 -> 250 in 160 ms: 1562/s, no code.
    QTest::newRow("sixteen channels") << QList<Pose>{Uniform(0), Uniform(250)} << QList<int>{1000, 160} << 0 << 3
                                      << QByteArray::fromHex("0232 dd0000 dd0100 dd0200 dd0300 dd0400 dd0500 dd0600 dd0700"
                                                             " dd0800 dd0900 dd0a00 dd0b00 dd0c00 dd0d00 dd0e00 dd0f00 ff"
                                                             "0208 00fa 01fa 02fa 03fa 04fa 05fa 06fa 07fa 08fa 09fa 0afa"
                                                             " 0bfa 0cfa 0dfa 0efa 0ffa ff");
    // 40 ms (duration 2): 875/s; 10 ms (duration 0): 500/s; then 95 -> 80 in
    // 120 ms: 125/s, falling class 8 (DD), and 125 -> 80: 375/s, class 13 (E2).
    QTest::newRow("a row below 60 ms") << QList<Pose>{Changed(2, 90), Changed(2, 95), Changed(3, 80)}
                                       << QList<int>{40, 10, 120} << 0 << 3
                                       << QByteArray::fromHex("0202 005a 015a ff 0200 005f 015f ff 0206 dd0050 dd0150 e20250 ff");
    // From line 2: 125 -> 20 in 140 ms (750/s, no code); 20 -> 30 in 120 ms
    // (83/s, CF); the wrap, 30 -> 10 (166/s, DE); 10 -> 20 in 140 ms (71/s, CF).
    QTest::newRow("a looping wrap") << QList<Pose>{Changed(1, 10), Changed(1, 20), Changed(1, 30)}
                                    << QList<int>{120, 140, 120} << 1 << 7
                                    << QByteArray::fromHex("02070014ff 0206cf001eff 0206de000aff 0207cf0014ff");
  }
  void bytesOfAWholePlayback() {
    QFETCH(QList<Pose>, poses);
    QFETCH(QList<int>, times);
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(QByteArray, opening);
    CEngineBoard b(CBoardTap::Reader::RealTime);
    QVERIFY(!b.tap.pty.SlavePath().isEmpty());
    const std::vector<PlayRow> rows = Rows(poses, times);
    b.engine.SetRows(rows);
    QVERIFY(b.engine.Start(from, PlaybackOptions{}));
    QVERIFY(b.tap.WaitForMessages(count, 5000));
    b.engine.Stop();
    QCOMPARE(b.tap.Bytes().left(opening.size()).toHex(' '), opening.toHex(' '));
    const QByteArray expected = Expected(rows, from, count);
    QCOMPARE(b.tap.Bytes().left(expected.size()).toHex(' '), expected.toHex(' '));
  }

  // The thread that drives the engine is held for 500 ms, twice: every row
  // still reaches the board when due (its end byte within 3 ms, as the
  // board's side reads it), none skipped.
  void rowsOnTimeWhileTheDrivingThreadIsBlocked_data() {
    QTest::addColumn<bool>("music");
    QTest::newRow("alone") << false;
    QTest::newRow("with music leading") << true;
  }
  void rowsOnTimeWhileTheDrivingThreadIsBlocked() {
    QFETCH(bool, music);
    CEngineBoard b(CBoardTap::Reader::RealTime);
    QList<Pose> poses;
    QList<int> times;
    for (int i = 0; i < 8; ++i) {
      poses << Changed(1 + (i * 5) % 16, 20 + 25 * i);
      times << 120;
    }
    b.engine.SetRows(Rows(poses, times));
    QList<WrittenRow> written;
    std::mutex m;
    b.engine.onRowWritten = [&](const WrittenRow& r) {
      std::lock_guard<std::mutex> lock(m);
      written << r;
    };
    PlaybackOptions o;
    o.musicLeads = music;
    QVERIFY(b.engine.Start(0, o));
    QTest::qWait(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the event loop is held
    QTest::qWait(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QTest::qWait(50);
    b.engine.Stop();
    QCOMPARE(b.engine.SkippedRows(), 0);
    std::lock_guard<std::mutex> lock(m);
    QVERIFY2(written.size() >= 9, qPrintable(QString::number(written.size())));
    // When each end byte reached the board, by the reader on the other side
    // of the pseudo-terminal (its read time plus the line time of its
    // message): on the grid the engine must keep, the first row 10 ms after
    // Start plus its own line time, then 120 ms apart, none late by a
    // stall's worth nor early. The pseudo-terminal's own delivery (a kernel
    // worker) may add a few milliseconds on a busy machine.
    const QList<qint64> atBoard = b.tap.EndsNs();
    QVERIFY(atBoard.size() >= written.size());
    const QByteArray bytes = b.tap.Bytes();
    const qint64 firstDue = PlaySchedule::kFirstRowNs + LineTimeNs(bytes.indexOf(char(0xFF)) + 1, 9600);
    for (int i = 0; i < written.size(); ++i) {
      const qint64 due = firstDue + i * 120 * kMs;
      QCOMPARE(written[i].dueNs, due);
      QVERIFY2(atBoard[i] >= due - kMs && atBoard[i] - due <= kOnTimeAtBoardNs,
               qPrintable(QStringLiteral("row %1 reached the board %2 ms off").arg(i).arg((atBoard[i] - due) / double(kMs))));
    }
  }

  // Rows changed while playing go out at their turn: modified, deleted, inserted.
  void editsTakeEffectAtTheirTurn_data() {
    QTest::addColumn<int>("edit");  // 0 modify, 1 delete, 2 insert
    QTest::addColumn<QList<int>>("channel1");  // channel 1 of the rows sent, in order
    QTest::newRow("modified") << 0 << QList<int>{10, 99, 30};
    QTest::newRow("deleted") << 1 << QList<int>{10, 30, 10};
    QTest::newRow("inserted") << 2 << QList<int>{10, 77, 20};
  }
  void editsTakeEffectAtTheirTurn() {
    QFETCH(int, edit);
    QFETCH(QList<int>, channel1);
    CEngineBoard b(CBoardTap::Reader::RealTime);
    std::vector<PlayRow> rows = Rows({Changed(1, 10), Changed(1, 20), Changed(1, 30)}, {400, 400, 400});
    b.engine.SetRows(rows);
    QVERIFY(b.engine.Start(0, PlaybackOptions{}));
    QVERIFY(b.tap.WaitForMessages(1, 5000));
    if (edit == 0) rows[1].pose = Changed(1, 99);
    if (edit == 1) rows.erase(rows.begin() + 1);
    if (edit == 2) rows.insert(rows.begin() + 1, PlayRow{400, Changed(1, 77)});
    b.engine.SetRows(rows);
    QVERIFY(b.tap.WaitForMessages(3, 5000));
    b.engine.Stop();
    const QList<QByteArray> messages = b.tap.Bytes().split(char(0xFF));
    for (int i = 0; i < 3; ++i) QCOMPARE(int(quint8(messages[i].back())), channel1[i]);
  }

  // Stopping at any moment leaves whole messages only.
  void stopNeverLeavesHalfAMessage() {
    CEngineBoard b(CBoardTap::Reader::RealTime);
    // Moves slow enough to carry rate codes: every item is three bytes.
    b.engine.SetRows(Rows({Uniform(0), Uniform(250), Uniform(100)}, {1000, 1000, 1000}));
    for (int i = 0; i < 20; ++i) {
      QVERIFY(b.engine.Start(0, PlaybackOptions{}));
      std::this_thread::sleep_for(std::chrono::microseconds(9000 + 1700 * i));
      b.engine.Stop();
    }
    QTest::qWait(100);
    const QByteArray all = b.tap.Bytes();
    QVERIFY(!all.isEmpty());
    QCOMPARE(int(quint8(all.back())), 0xFF);
    for (const QByteArray& m : all.split(char(0xFF))) {
      if (m.isEmpty()) continue;
      QCOMPARE(int(quint8(m[0])), 2);
      QCOMPARE((m.size() - 2) % 3, 0);  // items of three bytes (each has a rate code)
    }
  }

  // Played once: each line from the chosen one to the last, then it ends by
  // itself: it is no longer playing when Finished comes (and after, without
  // a Stop), and it starts again from there.
  void playsOnceAndEnds() {
    CEngineBoard b(CBoardTap::Reader::RealTime);
    b.engine.SetRows(Rows({Changed(1, 10), Changed(1, 20), Changed(1, 30)}, {120, 120, 120}));
    QSignalSpy finished(&b.engine, &CPlaybackEngine::Finished);
    QSignalSpy sent(&b.engine, &CPlaybackEngine::RowSent);
    std::atomic<int> playingAtFinish{-1};
    connect(&b.engine, &CPlaybackEngine::Finished, &b.engine,
            [&] { playingAtFinish = b.engine.IsPlaying(); }, Qt::DirectConnection);
    PlaybackOptions o;
    o.once = true;
    QVERIFY(b.engine.Start(1, o));
    QVERIFY(b.engine.IsPlaying());
    QVERIFY(finished.wait(2000));
    QCOMPARE(playingAtFinish.load(), 0);
    QVERIFY(!b.engine.IsPlaying());
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0][0].toInt(), 1);
    QCOMPARE(sent[1][0].toInt(), 2);
    QCOMPARE(sent[1][3].toInt(), -1);
    QCOMPARE(b.tap.Messages(), 2);

    // Started again without a Stop: it plays, from the line chosen.
    QVERIFY(b.engine.Start(0, o));
    QVERIFY(b.engine.IsPlaying());
    QVERIFY(finished.wait(2000));
    QVERIFY(!b.engine.IsPlaying());
    QCOMPARE(sent.size(), 5);
    QCOMPARE(sent[2][0].toInt(), 0);
    QVERIFY(b.tap.WaitForMessages(5, 2000));
  }

  // Channels marked to be left alone are never sent; the rest are.
  void maskedChannelsAreLeftAlone() {
    CEngineBoard b(CBoardTap::Reader::RealTime);
    ChannelFlags skip{};
    skip[1] = skip[3] = true;
    b.engine.SetChannelMask(skip);
    b.engine.SetRows(Rows({Uniform(50)}, {200}));
    QVERIFY(b.engine.Start(0, PlaybackOptions{}));
    QVERIFY(b.tap.WaitForMessages(1, 5000));
    b.engine.Stop();
    const QList<int> channels = ChannelsOf(b.tap.Bytes().left(b.tap.Bytes().indexOf(char(0xFF)) + 1));
    QCOMPARE(channels.size(), 14);
    QVERIFY(!channels.contains(1) && !channels.contains(3));
    QCOMPARE(b.writer.LastSent()[1], 125);
  }

  // The line chosen during playback is the next row sent.
  void aChosenLineIsSentNext() {
    CEngineBoard b(CBoardTap::Reader::RealTime);
    b.engine.SetRows(Rows({Changed(1, 10), Changed(1, 20), Changed(1, 30), Changed(1, 40)}, {300, 300, 300, 300}));
    QVERIFY(b.engine.Start(0, PlaybackOptions{}));
    QVERIFY(b.tap.WaitForMessages(1, 5000));
    b.engine.SelectNext(3);
    QVERIFY(b.tap.WaitForMessages(3, 5000));
    b.engine.Stop();
    const QList<QByteArray> m = b.tap.Bytes().split(char(0xFF));
    QCOMPARE(int(quint8(m[1].back())), 40);
    QCOMPARE(int(quint8(m[2].back())), 10);
  }
  // A loop over lines 2..4 of five: the rows go out 2, 3, 4, 2, 3, 4, ...
  // whether playback starts before the loop or plays once; a line chosen
  // outside it sends line 2 instead. Each time line 2 comes again, the music
  // is due back at the loop's place when its end byte reaches the board.
  void loopsOverLinesOfTheSnapshot_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("once");
    QTest::addColumn<int>("chosen");  // a line chosen after the first row (-1: none)
    QTest::addColumn<QList<int>>("order");  // the lines sent, from 0
    const QList<int> loop{1, 2, 3, 1, 2, 3, 1, 2};
    QTest::newRow("from the loop's first line") << 1 << false << -1 << loop;
    QTest::newRow("from a line before it") << 0 << false << -1 << loop;
    QTest::newRow("playing once") << 1 << true << -1 << loop;
    QTest::newRow("a line outside it chosen") << 1 << false << 4 << QList<int>{1, 1, 2, 3, 1, 2, 3, 1};
  }
  void loopsOverLinesOfTheSnapshot() {
    QFETCH(int, start);
    QFETCH(bool, once);
    QFETCH(int, chosen);
    QFETCH(QList<int>, order);
    CEngineBoard b(CBoardTap::Reader::RealTime);
    const std::vector<PlayRow> rows =
        Rows({Changed(1, 10), Changed(1, 20), Changed(1, 30), Changed(1, 40), Changed(1, 50)}, {120, 120, 140, 120, 120});
    b.engine.SetRows(rows);
    b.engine.SetLoop(PlayLoop{1, 3, 240});
    std::mutex m;
    QList<std::pair<qint64, qint64>> loops;  // (when, from)
    QObject::connect(&b.engine, &CPlaybackEngine::MusicLoops, &b.engine, [&](qint64 from) {
      std::lock_guard<std::mutex> lock(m);
      loops << std::pair<qint64, qint64>{b.engine.NowNs(), from};
    }, Qt::DirectConnection);
    PlaybackOptions o;
    o.once = once;
    o.musicToggle = true;
    QVERIFY(b.engine.Start(start, o));
    QVERIFY(b.tap.WaitForMessages(1, 5000));
    if (chosen >= 0) b.engine.SelectNext(chosen);
    QVERIFY(b.tap.WaitForMessages(order.size() + 1, 5000));  // the last row's music due by then
    b.engine.Stop();
    std::vector<PlayRow> sent;
    for (int line : order) sent.push_back(rows[size_t(line)]);
    const QByteArray expected = Expected(sent, 0, order.size());
    QCOMPARE(b.tap.Bytes().left(expected.size()).toHex(' '), expected.toHex(' '));
    // Line 2 again after the first: each such row has its music due.
    QList<int> again;
    for (int i = 1; i < order.size(); ++i)
      if (order[i] == 1) again << i;
    std::lock_guard<std::mutex> lock(m);
    const QList<qint64> endBytesNs = b.tap.EndsReadNs();
    QVERIFY2(loops.size() >= again.size(), qPrintable(QString::number(loops.size())));
    for (int k = 0; k < again.size(); ++k) {
      QCOMPARE(loops[k].second, qint64(240));
      const double ms = (loops[k].first - endBytesNs[again[k]]) / double(kMs);
      QVERIFY2(qAbs(ms) <= 10, qPrintable(QStringLiteral("wrap %1: %2 ms from line 2's end byte").arg(k).arg(ms)));
    }
  }
};

QTEST_MAIN(TestPlaybackEngine)
#include "tst_playback_engine.moc"
