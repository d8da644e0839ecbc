// What a recorded pass keeps of the rows it passes over, read back from the
// sequence file: the eases of the rows it leaves whole, the eased shape of a
// row it cuts, and the channels 17.. of a second board; one undo gives the
// file back exactly, eases and channels 17.. too.
#include "sequence/BoardPath.h"
#include "sequence/EasedRows.h"
#include "sequence/EditHistory.h"
#include "sequence/PassMerge.h"
#include "support/SequenceFile.h"
#include "support/SequenceRows.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Where each row ends, rows end to end from 0.
std::vector<qint64> Ends(const QList<QList<int>>& stored) {
  std::vector<qint64> out;
  qint64 t = 0;
  for (const QList<int>& r : stored) out.push_back(t += BoardPath::RowSpanMs(r[0]));
  return out;
}

// A slow ramp of one channel: `from` + `per` steps each 20 ms.
SampledPath Ramp(int channel, qint64 startMs, int count, double from, double per) {
  SampledPath p;
  p.startMs = startMs;
  p.channels = {channel};
  p.samples.resize(1);
  for (int i = 0; i < count; ++i) p.samples[0].push_back(from + per * i);
  return p;
}

struct File {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("keeps.mdb"));
  File() { CreateSequenceDatabase(path); }
  ~File() { CloseSequenceDatabase(); }
};

// The whole file as another program reads it: rows, eases, channels 17...
QStringList Everything(const QString& path) {
  return StoredRows(path) + QStringList{QStringLiteral("--")} + RowEaseEntries(path) + QStringList{QStringLiteral("--")} +
         ExtraChannelEntries(path);
}

}  // namespace

class TestPassKeeps : public QObject {
  Q_OBJECT
 private slots:
  void keptRowsKeepTheirEase();
  void aCutRowKeepsItsEasedShape_data();
  void aCutRowKeepsItsEasedShape();
  void channelsOfASecondBoardGoThrough();
};

// Nine rows of 500 ms eased 缓入缓出, channel 1 swinging; channel 9 recorded
// over all of them, slowly. Every row stays whole, so each keeps its ease and
// every other channel its pose; undone, the file is what it was.
void TestPassKeeps::keptRowsKeepTheirEase() {
  File f;
  CEditHistory history(g_recordset);
  std::vector<MotionRecord> rows(9);
  for (int i = 0; i < 9; ++i) {
    rows[size_t(i)].stepTime = 500;
    rows[size_t(i)].positions.fill(125);
    rows[size_t(i)].positions[0] = i % 2 ? 52 : 200;
  }
  history.Paste(0, rows);
  history.SetEases({0, 1, 2, 3, 4, 5, 6, 7, 8}, Ease::InOut);
  const QStringList before = Everything(f.path);
  QCOMPARE(RowEaseEntries(f.path).size(), 9);

  const PassMerge m = MergePass(rows, Ramp(8, 0, 226, 125, 0.1), {}, g_recordset.Eases());
  history.Replace(m.first, m.count, m.rows, m.eases);
  const QList<QList<int>> stored = PoseRows(f.path);
  QCOMPARE(stored.size(), 9);
  QCOMPARE(g_recordset.Eases(), std::vector<Ease>(9, Ease::InOut));
  QCOMPARE(RowEaseEntries(f.path).size(), 9);
  for (int i = 0; i < 9; ++i) {
    QCOMPARE(stored[i][0], 500);
    QCOMPARE(stored[i][1], rows[size_t(i)].positions[0]);
    QVERIFY2(std::abs(stored[i][9] - (125 + 0.1 * 25 * (i + 1))) <= 2, qPrintable(QString::number(stored[i][9])));
  }

  history.Undo();
  QCOMPARE(Everything(f.path), before);
}

void TestPassKeeps::aCutRowKeepsItsEasedShape_data() {
  QTest::addColumn<int>("ease");
  QTest::newRow("缓入缓出") << int(Ease::InOut);
  QTest::newRow("缓入") << int(Ease::In);
  QTest::newRow("保持后跳") << int(Ease::HoldJump);
}

// Channel 1 goes 52 -> 125 over an eased row of 500 ms; channel 2, recorded,
// turns 140 ms into it, so the row is cut. At every new boundary inside it
// channel 1 stands on the eased path (not on the straight line), the last
// row ends at the old pose on the old beat, and one undo gives the file back.
void TestPassKeeps::aCutRowKeepsItsEasedShape() {
  QFETCH(int, ease);
  File f;
  CEditHistory history(g_recordset);
  std::vector<MotionRecord> rows(3);
  for (MotionRecord& r : rows) r.stepTime = 500, r.positions.fill(125);
  rows[0].positions[0] = 52;
  history.Paste(0, rows);
  history.SetEases({1}, Ease(ease));
  const QStringList before = Everything(f.path);

  SampledPath hand = Ramp(1, 500, 26, 125, 0);
  for (int i = 7; i < 26; ++i) hand.samples[0][size_t(i)] = std::min(200.0, 125 + 15.0 * (i - 7));
  const PassMerge m = MergePass(rows, hand, {}, g_recordset.Eases());
  history.Replace(m.first, m.count, m.rows, m.eases);

  const QList<QList<int>> stored = PoseRows(f.path);
  const std::vector<qint64> ends = Ends(stored);
  int inside = 0;
  bool offTheLine = false;
  for (size_t i = 0; i < ends.size(); ++i) {
    if (ends[i] <= 500 || ends[i] >= 1000) continue;
    ++inside;
    const double x = (ends[i] - 500) / 500.0;
    const double eased = 52 + 73 * EaseAt(Ease(ease), x);
    const double straight = 52 + 73 * x;
    QVERIFY2(std::abs(stored[int(i)][1] - eased) <= 3,
             qPrintable(QStringLiteral("at %1 ms: %2, eased %3").arg(ends[i]).arg(stored[int(i)][1]).arg(eased)));
    offTheLine = offTheLine || std::abs(straight - eased) > 5;
  }
  QVERIFY2(inside > 0, "the pass did not cut the row");
  QVERIFY(offTheLine);
  const auto last = std::find(ends.begin(), ends.end(), 1000);
  QVERIFY(last != ends.end());
  QCOMPARE(stored[int(last - ends.begin())][1], 125);

  history.Undo();
  QCOMPARE(Everything(f.path), before);
}

// A second board's channels 17..32: rows the pass leaves whole keep their
// entries; rows it cuts get entries at their new boundaries on the old path
// (and the old pose exactly at the old boundary); undone, the file is what it was.
void TestPassKeeps::channelsOfASecondBoardGoThrough() {
  File f;
  CEditHistory history(g_recordset);
  std::vector<MotionRecord> rows(4);
  const int ch20[] = {40, 200, 90, 160};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].stepTime = 1000;
    rows[i].positions.fill(125);
    rows[i].extra.assign(16, 125);
    rows[i].extra[3] = ch20[i];
    rows[i].extra[15] = 30 + int(i);
  }
  history.Paste(0, rows);
  const QStringList before = Everything(f.path);

  // Channel 3 holds until 1300 ms, then turns: rows 1 and 3 stay whole, row 2 is cut.
  SampledPath hand = Ramp(2, 0, 151, 125, 0);
  for (int i = 65; i < 151; ++i) hand.samples[0][size_t(i)] = std::min(220.0, 125 + 4.0 * (i - 65));
  const PassMerge m = MergePass(rows, hand);
  history.Replace(m.first, m.count, m.rows, m.eases);

  const QList<QList<int>> stored = PoseRows(f.path);
  const std::vector<qint64> ends = Ends(stored);
  QVERIFY(stored.size() > 4);
  QCOMPARE(ends.front(), 1000);
  const std::vector<std::vector<int>> extra = g_recordset.ExtraPositions(std::vector<int>(16, 125));
  const QStringList entries = ExtraChannelEntries(f.path);
  QCOMPARE(entries.size(), 16 * stored.size());  // every row, every channel of board 2
  Pose start;
  start.fill(125);
  std::vector<BoardPath::Row> old;
  for (const MotionRecord& r : rows) {
    BoardPath::Row b{r.stepTime, start};
    b.pose[0] = r.extra[3];
    old.push_back(b);
  }
  const std::vector<double> path20 = BoardPath::Trace(start, old, 0, 201);
  for (size_t i = 0; i < ends.size(); ++i) {
    QCOMPARE(extra[i][15], 30 + int(std::min<qint64>(3, (ends[i] - 1) / 1000)));
    if (ends[i] % 1000 == 0) {
      QCOMPARE(extra[i][3], ch20[ends[i] / 1000 - 1]);
    } else {
      QVERIFY2(std::abs(extra[i][3] - path20[size_t(ends[i] / 20)]) <= 2,
               qPrintable(QStringLiteral("channel 20 at %1 ms: %2, was on %3")
                              .arg(ends[i]).arg(extra[i][3]).arg(path20[size_t(ends[i] / 20)])));
    }
  }

  history.Undo();
  QCOMPARE(Everything(f.path), before);
  history.Redo();
  QCOMPARE(ExtraChannelEntries(f.path), entries);
}

QTEST_GUILESS_MAIN(TestPassKeeps)
#include "tst_pass_keeps.moc"
