// Playback of eased rows to a real pseudo-terminal: the engine sends each
// eased row as the sub-moves the data file holds for it (the same Bake, in
// order, each message's end byte on the grid of the sub-moves' times), the
// window is told the row's line and own step time for each of them, and a
// row edited while playing is baked afresh and goes out at its turn.
#include "link/BoardWriter.h"
#include "link/LineTime.h"
#include "sequence/BoardData.h"
#include "sequence/EasedExport.h"
#include "sequence/EasedPlayRows.h"
#include "sequence/PlaybackEngine.h"
#include "support/BakedRows.h"
#include "support/EngineBoard.h"

#include <QSignalSpy>
#include <QtTest>
#include <mutex>

namespace {

constexpr qint64 kMs = 1000000;

std::vector<EasedRow> Eased() {
  return {{400, CentredPose({150, 125}), Ease::Linear},
          {1000, CentredPose({240, 60}), Ease::In},
          {300, CentredPose({240, 80}), Ease::Linear},
          {800, CentredPose({60, 200}), Ease::InOut}};
}

std::vector<PlayRow> Snapshot(const std::vector<EasedRow>& rows) {
  std::vector<PlayRow> out;
  std::vector<Ease> eases;
  for (const EasedRow& r : rows) {
    out.push_back({r.stepTime, r.pose, {}});
    eases.push_back(r.ease);
  }
  AttachSubMoves(out, eases);
  return out;
}

}  // namespace

class TestEasedPlayback : public QObject {
  Q_OBJECT
 private slots:
  void playbackSendsTheDataFilesSubMovesOnTime();
  void anEditedRowIsBakedAfresh();
};

void TestEasedPlayback::playbackSendsTheDataFilesSubMovesOnTime() {
  CEngineBoard b;
  QVERIFY(!b.tap.pty.SlavePath().isEmpty());
  const std::vector<EasedRow> rows = Eased();
  const BakeResult baked = Bake(DataFileStartPose(), rows);
  QVERIFY(baked.rows.size() > rows.size() + 2);
  b.engine.SetRows(Snapshot(rows));
  QList<WrittenRow> written;
  std::mutex m;
  b.engine.onRowWritten = [&](const WrittenRow& r) {
    std::lock_guard<std::mutex> lock(m);
    written << r;
  };
  QSignalSpy sent(&b.engine, &CPlaybackEngine::RowSent);
  QSignalSpy finished(&b.engine, &CPlaybackEngine::Finished);
  PlaybackOptions once;
  once.once = true;
  QVERIFY(b.engine.Start(0, once));
  QVERIFY(finished.wait(10000));
  b.engine.Stop();
  QTest::qWait(100);  // the last bytes through the pseudo-terminal

  // The bytes: the data file's records as timed moves, in order, one message each.
  const QByteArray expected = BakedMessages(baked);
  QCOMPARE(b.tap.Bytes().toHex(' '), expected.toHex(' '));
  CBoardDataEncoder file;
  QCOMPARE(AddEasedRows(file, rows), int(baked.rows.size()));
  file.Finish();
  QCOMPARE(b.tap.Bytes().count(char(0xFF)), file.Bin().count(char(0xFF)));

  // The window hears each message as its row's line with the row's own step time.
  QCOMPARE(sent.size(), int(baked.rows.size()));
  for (int j = 0; j < sent.size(); ++j) {
    const int line = baked.rows[size_t(j)].line;
    QCOMPARE(sent[j][0].toInt(), line);
    QCOMPARE(sent[j][2].toInt(), rows[size_t(line)].stepTime);
    QCOMPARE(sent[j][1].value<Pose>(), baked.rows[size_t(j)].pose);
  }

  // On time: each message's end byte leaves the sum of the sub-moves before
  // it after the first one's (within 3 ms).
  std::lock_guard<std::mutex> lock(m);
  QCOMPARE(written.size(), int(baked.rows.size()));
  qint64 due = written[0].dueNs;
  for (int j = 0; j < written.size(); ++j) {
    const qint64 endByte = written[j].writeNs + LineTimeNs(written[j].bytes, 9600);
    QVERIFY2(qAbs(endByte - due) <= 3 * kMs,
             qPrintable(QStringLiteral("message %1: end byte %2 ms off").arg(j).arg((endByte - due) / double(kMs))));
    due += qint64(baked.rows[size_t(j)].stepTime) * kMs;
  }
}

void TestEasedPlayback::anEditedRowIsBakedAfresh() {
  CEngineBoard b;
  std::vector<EasedRow> rows = Eased();
  b.engine.SetRows(Snapshot(rows));
  QSignalSpy finished(&b.engine, &CPlaybackEngine::Finished);
  PlaybackOptions once;
  once.once = true;
  QVERIFY(b.engine.Start(0, once));
  QTRY_VERIFY_WITH_TIMEOUT(b.tap.Bytes().count(char(0xFF)) >= 1, 2000);
  // While the first row plays, the last eased row gets another pose and ease.
  rows[3].pose = CentredPose({20, 240});
  rows[3].ease = Ease::Out;
  b.engine.SetRows(Snapshot(rows));
  QVERIFY(finished.wait(10000));
  b.engine.Stop();
  QTest::qWait(100);
  QCOMPARE(b.tap.Bytes().toHex(' '), BakedMessages(Bake(DataFileStartPose(), rows)).toHex(' '));
}

QTEST_MAIN(TestEasedPlayback)
#include "tst_eased_playback.moc"
