// The timeline's arithmetic without a window: blocks laid out from step
// times as playback holds them, the drag of a block's edge in 20 ms steps
// with snapping to beats, nudging, tap tempo, waveform peaks, the axis, the
// beat grid kept in a real sequence file, and what config.ini keeps.
#include "config/IniFile.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "timeline/BeatGridStore.h"
#include "timeline/TimelineBlocks.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineScale.h"
#include "timeline/TimelineSettings.h"
#include "timeline/WavePeaks.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cmath>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {
std::vector<TimelineRow> RowsOf(const std::vector<int>& stepTimes) {
  std::vector<TimelineRow> rows;
  for (int t : stepTimes) rows.push_back({t, 0, false});
  return rows;
}

void AddRow(int stepTime, int totalTime, int ch1) {
  g_recordset.AddNew();
  g_recordset.SetFieldValue(kColStepTime, stepTime);
  g_recordset.SetFieldValue(kColTotalTime, totalTime);
  for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, k == 0 ? ch1 : 125);
  g_recordset.Update();
}
}  // namespace

class TestTimelineCore : public QObject {
  Q_OBJECT

 private slots:
  // Each block lasts (T div 20) x 20 ms and the next starts where it ends.
  void blockGeometry_data() {
    QTest::addColumn<std::vector<int>>("stepTimes");
    QTest::addColumn<std::vector<int>>("starts");  // and the end after the last
    QTest::newRow("even steps") << std::vector<int>{120, 500, 1000} << std::vector<int>{0, 120, 620, 1620};
    QTest::newRow("130 is held 120") << std::vector<int>{130, 130, 200} << std::vector<int>{0, 120, 240, 440};
    QTest::newRow("cut to 20 ms") << std::vector<int>{139, 141, 159, 5000, 4999}
                                  << std::vector<int>{0, 120, 260, 400, 5400, 10380};
    QTest::newRow("below one unit: 20 ms") << std::vector<int>{0, 19, 20, 39} << std::vector<int>{0, 20, 40, 60, 80};
    QTest::newRow("none") << std::vector<int>{} << std::vector<int>{0};
  }
  void blockGeometry() {
    QFETCH(std::vector<int>, stepTimes);
    QFETCH(std::vector<int>, starts);
    CTimelineBlocks b;
    b.SetRows(RowsOf(stepTimes));
    QCOMPARE(b.Count(), int(stepTimes.size()));
    for (int i = 0; i < b.Count(); ++i) {
      QCOMPARE(b.Start(i), qint64(starts[size_t(i)]));
      QCOMPARE(b.End(i), qint64(starts[size_t(i) + 1]));
      // Every instant of a block finds it; its end finds the next.
      QCOMPARE(b.BlockAt(b.Start(i)), i);
      QCOMPARE(b.BlockAt(b.End(i) - 1), i);
      QCOMPARE(b.FirstEndingAfter(b.Start(i)), i);
      QCOMPARE(b.FirstStartingFrom(b.Start(i)), i);
    }
    QCOMPARE(b.TotalEnd(), qint64(starts.back()));
    QCOMPARE(b.BlockAt(-1), -1);
    QCOMPARE(b.BlockAt(b.TotalEnd()), -1);
    QCOMPARE(b.FirstEndingAfter(b.TotalEnd()), b.Count());
  }

  // The preview of a drag moves every later block, and only while it lasts.
  void overrideMovesLaterBlocks() {
    CTimelineBlocks b;
    b.SetRows(RowsOf({200, 300, 400}));
    b.SetOverride(1, 500);
    QCOMPARE(b.StepTime(1), 500);
    QCOMPARE(b.Start(2), qint64(700));
    QCOMPARE(b.Row(1).stepTime, 300);
    b.ClearOverride();
    QCOMPARE(b.Start(2), qint64(500));
  }

  void marksAndTooFast() {
    CTimelineBlocks b;
    b.SetRows({{200, 3000, false}, {200, 1000, true}, {200, 2000, true}, {200, 1000, false}});
    QCOMPARE(b.ByTotalTime(), (std::vector<int>{1, 3, 2, 0}));
    QCOMPARE(b.LatestTotalTime(), qint64(3000));
    QCOMPARE(b.TooFastIn(0, 4), 2);
    QCOMPARE(b.TooFastIn(2, 4), 1);
    QCOMPARE(b.TooFastIn(3, 4), 0);
  }

  // A block starting at 1000 ms: its edge dragged to `edge` ms.
  void dragStepTime_data() {
    QTest::addColumn<double>("edge");
    QTest::addColumn<double>("bpm");  // 0: no grid
    QTest::addColumn<int>("firstBeat");
    QTest::addColumn<double>("snapWithin");
    QTest::addColumn<int>("stepTime");
    QTest::newRow("on a 20 ms step") << 1500.0 << 0.0 << 0 << 0.0 << 500;
    QTest::newRow("rounds down") << 1509.9 << 0.0 << 0 << 0.0 << 500;
    QTest::newRow("rounds up") << 1510.0 << 0.0 << 0 << 0.0 << 520;
    QTest::newRow("not below 120") << 1010.0 << 0.0 << 0 << 0.0 << 120;
    QTest::newRow("not before the start") << 500.0 << 0.0 << 0 << 0.0 << 120;
    QTest::newRow("not above 5000") << 9000.0 << 0.0 << 0 << 0.0 << 5000;
    QTest::newRow("120 BPM: snaps to 1500") << 1537.0 << 120.0 << 0 << 40.0 << 500;
    QTest::newRow("120 BPM: snaps to 2000") << 1965.0 << 120.0 << 0 << 40.0 << 1000;
    QTest::newRow("120 BPM: too far to snap") << 1563.0 << 120.0 << 0 << 40.0 << 560;
    QTest::newRow("120 BPM: snapping off") << 1537.0 << 120.0 << 0 << -1.0 << 540;
    QTest::newRow("120 BPM from 130 ms") << 1610.0 << 120.0 << 130 << 40.0 << 640;  // beat at 1630
    QTest::newRow("128 BPM: beat 468.75 ms, on the 20 ms grid") << 1410.0 << 128.0 << 0 << 40.0 << 400;  // 1406.25
  }
  void dragStepTime() {
    QFETCH(double, edge);
    QFETCH(double, bpm);
    QFETCH(int, firstBeat);
    QFETCH(double, snapWithin);
    QFETCH(int, stepTime);
    const BeatGrid grid{bpm, firstBeat};
    QCOMPARE(DraggedStepTime(1000, edge, bpm > 0 ? &grid : nullptr, snapWithin), stepTime);
  }

  void nudge_data() {
    QTest::addColumn<int>("stepTime");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("expected");
    QTest::newRow("500 + 20") << 500 << 1 << 520;
    QTest::newRow("500 - 20") << 500 << -1 << 480;
    QTest::newRow("130 + 20 from its 120") << 130 << 1 << 140;
    QTest::newRow("120 stays") << 120 << -1 << 120;
    QTest::newRow("5000 stays") << 5000 << 1 << 5000;
    QTest::newRow("6000 written by another tool") << 6000 << -1 << 5000;
  }
  void nudge() {
    QFETCH(int, stepTime);
    QFETCH(int, units);
    QFETCH(int, expected);
    QCOMPARE(NudgedStepTime(stepTime, units), expected);
  }

  void beatGrid() {
    const BeatGrid g{120, 250};
    QCOMPARE(g.PeriodMs(), 500.0);
    QCOMPARE(g.NearestBeat(0), 250.0);
    QCOMPARE(g.NearestBeat(499), 250.0);
    QCOMPARE(g.NearestBeat(501), 750.0);
    QCOMPARE(g.FirstBeatFrom(250), qint64(0));
    QCOMPARE(g.FirstBeatFrom(251), qint64(1));
    QVERIFY(!(BeatGrid{19.9, 0}.IsSet()));
    QVERIFY(!(BeatGrid{400.1, 0}.IsSet()));
    QVERIFY(!(BeatGrid{std::nan(""), 0}.IsSet()));
  }

  // Taps every 500 ms give 120 BPM; with the music's positions the first
  // beat falls where the taps do, within the first beat.
  void tapTempo_data() {
    QTest::addColumn<QList<int>>("wall");
    QTest::addColumn<QList<int>>("media");  // empty: no music playing
    QTest::addColumn<double>("bpm");
    QTest::addColumn<int>("firstBeat");  // -1: none
    QTest::newRow("one tap") << QList<int>{1000} << QList<int>{} << 0.0 << -1;
    QTest::newRow("120 without music") << QList<int>{1000, 1500, 2000, 2500} << QList<int>{} << 120.0 << -1;
    QTest::newRow("120 with music") << QList<int>{1000, 1500, 2000, 2500} << QList<int>{5130, 5630, 6130, 6630}
                                    << 120.0 << 130;
    QTest::newRow("taps either side of the beat") << QList<int>{0, 500, 1000, 1500} << QList<int>{990, 1510, 1990, 2510}
                                                  << 120.0 << 0;
    QTest::newRow("a pause starts anew") << QList<int>{0, 300, 3000, 3600, 4200} << QList<int>{} << 100.0 << -1;
    QTest::newRow("only the last 8 count") << QList<int>{0, 1000, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500}
                                           << QList<int>{} << 120.0 << -1;
    QTest::newRow("too fast for a grid") << QList<int>{0, 100} << QList<int>{} << 0.0 << -1;
  }
  void tapTempo() {
    QFETCH(QList<int>, wall);
    QFETCH(QList<int>, media);
    QFETCH(double, bpm);
    QFETCH(int, firstBeat);
    CTapTempo taps;
    for (int i = 0; i < wall.size(); ++i)
      taps.Tap(wall[i], media.isEmpty() ? std::nullopt : std::optional<qint64>(media[i]));
    const auto tempo = taps.Tempo();
    QCOMPARE(bool(tempo), bpm > 0);
    if (!tempo) return;
    QCOMPARE(tempo->bpm, bpm);
    QCOMPARE(tempo->firstBeatMs.value_or(-1), qint64(firstBeat));
  }

  // Memory follows the medium's length (and a second of slack), never the
  // buffers' stamps: samples stamped beyond the end are dropped.
  void peaksStayWithinTheMediumsLength_data() {
    QTest::addColumn<qint64>("lengthMs");  // 0: not known
    QTest::addColumn<qint64>("firstSample");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("peaks");  // how many peaks afterwards
    QTest::newRow("an hour past a 5 s medium") << qint64(5000) << qint64(8000) * 3600 << qint64(160) << 2;
    QTest::newRow("across the end") << qint64(5000) << qint64(8000) * 5 << qint64(8000 * 2) << 300;
    QTest::newRow("within") << qint64(5000) << qint64(8000) * 5 << qint64(160) << 251;
    QTest::newRow("length unknown, stamp absurd") << qint64(0) << (qint64(1) << 50) << qint64(160) << 2;
    QTest::newRow("length unknown, 7 hours") << qint64(0) << qint64(8000) * 7 * 3600 << qint64(160) << 2;
  }
  void peaksStayWithinTheMediumsLength() {
    QFETCH(qint64, lengthMs);
    QFETCH(qint64, firstSample);
    QFETCH(qint64, count);
    QFETCH(int, peaks);
    CPeakAccumulator acc(8000);
    acc.SetLengthMs(lengthMs);
    std::vector<qint16> s(size_t(count), 1000);
    acc.Add(0, s.data(), 320);  // the first 40 ms
    acc.Add(firstSample, s.data(), count);
    QCOMPARE(int(acc.Peaks().size()), peaks);
    QVERIFY(acc.ReachedMs() <= (lengthMs > 0 ? lengthMs + kPeakLengthSlackMs : kPeakUnknownLengthMs));
  }

  // One peak per 20 ms: the largest magnitude in it; a gap stays silent.
  void peaks() {
    CPeakAccumulator acc(8000);
    QCOMPARE(acc.SamplesPerPeak(), 160);
    std::vector<qint16> s(400, 0);
    s[10] = -1000;
    s[159] = 300;
    s[160] = 7;
    s[399] = -32768;
    acc.Add(0, s.data(), qint64(s.size()));
    QCOMPARE(acc.Peaks(), (std::vector<quint16>{1000, 7, 32767}));
    QCOMPARE(acc.ReachedMs(), qint64(50));
    const qint16 late = 2000;
    acc.Add(160 * 5 + 3, &late, 1);  // after a gap
    QCOMPARE(acc.Peaks(), (std::vector<quint16>{1000, 7, 32767, 0, 0, 2000}));
    const qint16 back = 5000;
    acc.Add(161, &back, 1);  // a buffer for an earlier time
    QCOMPARE(acc.Peaks()[1], quint16(5000));
    QCOMPARE(PeakOver(acc.Peaks(), 3, 6), quint16(2000));
    QCOMPARE(PeakOver(acc.Peaks(), 3, 5), quint16(0));
    QCOMPARE(PeakOver(acc.Peaks(), 5, 99), quint16(2000));
    QCOMPARE(PeakOver(acc.Peaks(), 9, 12), quint16(0));
  }

  void axis() {
    // Full zoom-out shows the whole content; zoom-in stops at 1 ms a pixel.
    QCOMPARE(MaxMsPerPx(100000, 1000), 100.0);
    QCOMPARE(MaxMsPerPx(500, 1000), 10.0);  // at least 10 s on the axis
    TimelineScale s{100, 0};
    const TimelineScale in = Zoomed(s, 100, 500, 100000, 1000);
    QCOMPARE(in.msPerPx, kMinMsPerPx);
    QCOMPARE(in.Ms(500), 50000.0);  // the anchor keeps its time
    const TimelineScale out = Zoomed(in, -100, 500, 100000, 1000);
    QCOMPARE(out.msPerPx, 100.0);
    QCOMPARE(out.leftMs, 0.0);
    QCOMPARE(Clamped(TimelineScale{10, 99000}, 100000, 1000).leftMs, 90000.0);
    QCOMPARE(RulerStepMs(1, 60), qint64(100));
    QCOMPARE(RulerStepMs(100, 60), qint64(10000));
    QCOMPARE(RulerStepMs(4000, 60), qint64(300000));
  }

  // The rows with their stored media times and too-fast marks; the row set's
  // current row stays where it was.
  void rowsFromTheRowSet() {
    QTemporaryDir dir;
    CreateSequenceDatabase(dir.filePath("s.mdb"));
    AddRow(500, 1234, 125);  // from 125: no move
    AddRow(120, 0, 250);     // 125 in 120 ms: 1041 a second, too fast
    AddRow(1000, 99999, 200);
    GoToRow(1);
    const std::vector<TimelineRow> rows = ReadTimelineRows(g_recordset);
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(rows[0].stepTime, 500);
    QCOMPARE(rows[0].totalTime, 1234);
    QCOMPARE(rows[2].totalTime, 99999);
    QCOMPARE(rows[0].tooFast, false);
    QCOMPARE(rows[1].tooFast, true);
    QCOMPARE(rows[2].tooFast, false);
    QCOMPARE(g_recordset.CurrentIndex(), 1);
    CloseSequenceDatabase();
    QVERIFY(ReadTimelineRows(g_recordset).empty());
  }

  // The grid lives in a table of its own, made at the first save; the rows
  // and every reader of "DataTable" are untouched; Save as carries it; a new
  // file has none.
  void gridInTheSequenceFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.mdb");
    CreateSequenceDatabase(path);
    AddRow(500, 0, 100);
    const QStringList rowsBefore = StoredRows(path);
    QCOMPARE(ReadBeatGrid(g_database.Handle()), std::optional<BeatGrid>());
    WriteBeatGrid(g_database.Handle(), std::nullopt);  // clearing makes no table
    QCOMPARE(TableCount(path, "BeatGrid"), 0);
    WriteBeatGrid(g_database.Handle(), BeatGrid{128.5, 130});
    QCOMPARE(ReadBeatGrid(g_database.Handle()), std::optional<BeatGrid>(BeatGrid{128.5, 130}));
    WriteBeatGrid(g_database.Handle(), BeatGrid{90, 0});
    QCOMPARE(ReadBeatGrid(g_database.Handle()), std::optional<BeatGrid>(BeatGrid{90, 0}));
    QCOMPARE(RowCount(path, "BeatGrid"), 1);
    QCOMPARE(StoredRows(path), rowsBefore);

    // Save as: the copy has it. Reopened: the row set reads DataTable alone.
    const QString copy = dir.filePath("copy.mdb");
    QCOMPARE(CopySequenceDatabase(copy), QString());
    OpenSequenceDatabase(copy);
    QCOMPARE(g_recordset.GetRecordCount(), 1);
    QCOMPARE(ReadBeatGrid(g_database.Handle()), std::optional<BeatGrid>(BeatGrid{90, 0}));
    WriteBeatGrid(g_database.Handle(), std::nullopt);
    QCOMPARE(ReadBeatGrid(g_database.Handle()), std::optional<BeatGrid>());
    QCOMPARE(RowCount(copy, "BeatGrid"), 0);

    CreateSequenceDatabase(dir.filePath("new.mdb"));
    QCOMPARE(ReadBeatGrid(g_database.Handle()), std::optional<BeatGrid>());
    CloseSequenceDatabase();
  }

  // What another program may have left in the table gives no grid, never a failure.
  void gridFromOtherTables_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<double>("bpm");  // 0: no grid
    QTest::newRow("empty") << "CREATE TABLE BeatGrid(每分钟拍数 double,首拍 long)" << 0.0;
    QTest::newRow("other columns") << "CREATE TABLE BeatGrid(a,b); INSERT INTO BeatGrid VALUES(120,0)" << 0.0;
    QTest::newRow("text") << "CREATE TABLE BeatGrid(每分钟拍数,首拍); INSERT INTO BeatGrid VALUES('fast',0)" << 0.0;
    QTest::newRow("tempo out of bounds") << "CREATE TABLE BeatGrid(每分钟拍数,首拍); INSERT INTO BeatGrid VALUES(1000,0)" << 0.0;
    QTest::newRow("negative first beat") << "CREATE TABLE BeatGrid(每分钟拍数,首拍); INSERT INTO BeatGrid VALUES(120,-5)" << 0.0;
    QTest::newRow("integer tempo, real first beat")
        << "CREATE TABLE BeatGrid(每分钟拍数,首拍); INSERT INTO BeatGrid VALUES(120,12.6)" << 120.0;
    QTest::newRow("a view of that name") << "CREATE VIEW BeatGrid AS SELECT 120 AS 每分钟拍数, 0 AS 首拍" << 0.0;
  }
  void gridFromOtherTables() {
    QFETCH(QString, sql);
    QFETCH(double, bpm);
    QTemporaryDir dir;
    const QString path = dir.filePath("s.mdb");
    CreateSequenceDatabase(path);
    CloseSequenceDatabase();
    ExecOnFile(path, sql);
    OpenSequenceDatabase(path);
    const std::optional<BeatGrid> grid = ReadBeatGrid(g_database.Handle());
    QCOMPARE(grid ? grid->bpm : 0.0, bpm);
    if (grid) QCOMPARE(grid->firstBeatMs, qint64(13));
    CloseSequenceDatabase();
  }

  // The latency: a whole number within -500..500 in a section of its own;
  // anything else is no harm. Writing keeps every other byte of the file.
  void latencySetting_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("ms");
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("120") << QByteArray("毫秒=120") << 120;
    QTest::newRow("negative") << QByteArray("毫秒= -80 ") << -80;
    QTest::newRow("too late") << QByteArray("毫秒=900") << 500;
    QTest::newRow("too early") << QByteArray("毫秒=-99999999999999") << -500;
    QTest::newRow("garbage") << QByteArray("毫秒=12abc") << 0;
    QTest::newRow("empty") << QByteArray("毫秒=") << 0;
  }
  void latencySetting() {
    QFETCH(QByteArray, line);
    QFETCH(int, ms);
    QTemporaryDir dir;
    const QString ini = dir.filePath("config.ini");
    const QByteArray channels = Gbk("[通道1]\r\n名称=腰\r\n最小极限=0\r\n");
    WriteRaw(ini, channels + (line.isEmpty() ? QByteArray() : Gbk("[音乐延迟]\r\n") + Gbk(line) + "\r\n"));
    QCOMPARE(ReadMediaLatency(ini), ms);
    QCOMPARE(WriteMediaLatency(ini, -250), QString());
    QCOMPARE(ReadMediaLatency(ini), -250);
    QVERIFY(ReadRaw(ini).startsWith(channels));
    CIniFile check;
    check.SetFileName(ini);
    QCOMPARE(check.GetString(QString::fromUtf8("通道1"), QString::fromUtf8("名称"), {}), QString::fromUtf8("腰"));
  }

  void windowSizeSetting() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("config.ini");
    QCOMPARE(ReadTimelineSize(ini), std::optional<QSize>());
    WriteRaw(ini, Gbk("[时间线]\r\n宽度=x\r\n高度=300\r\n"));
    QCOMPARE(ReadTimelineSize(ini), std::optional<QSize>());
    QCOMPARE(WriteTimelineSize(ini, QSize(1000, 280)), QString());
    QCOMPARE(ReadTimelineSize(ini), std::optional<QSize>(QSize(1000, 280)));
    WriteRaw(ini, Gbk("[时间线]\r\n宽度=5\r\n高度=99999\r\n"));
    QCOMPARE(ReadTimelineSize(ini), std::optional<QSize>(QSize(320, 16384)));
  }

 private:
  static QByteArray Gbk(const char* utf8) { return Gbk(QByteArray(utf8)); }
  static QByteArray Gbk(const QByteArray& utf8) {
    QStringEncoder enc("GBK");
    return enc.encode(QString::fromUtf8(utf8));
  }
  static int Count(const QString& path, const QString& sql) {
    QList<int> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
  }
  static int TableCount(const QString& path, const char* table) {
    return Count(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='%1'").arg(QLatin1String(table)));
  }
  static int RowCount(const QString& path, const char* table) {
    return Count(path, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
  }
};

QTEST_GUILESS_MAIN(TestTimelineCore)
#include "tst_timeline_core.moc"
