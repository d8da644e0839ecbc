// Other tools' files with more than 16 channels: channels 17.. go to the
// boards config.ini defines ("[板k]"), stored with the rows in the new
// sequence file's "ExtraChannels" (read back here through a connection of the
// test's own); what no board takes is said and dropped. The source files are
// written by the test from the published layouts: a 20-channel FSEQ v2
// (uncompressed, 25 ms frames) and a 20-column frames CSV.
#include "app/Gbk.h"
#include "interchange/Exporters.h"
#include "interchange/InterchangeFiles.h"
#include "support/SequenceFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cmath>
#include <map>

namespace {

void Le16(QByteArray& b, quint32 v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); }
void Le32(QByteArray& b, quint32 v) {
  Le16(b, v & 0xffff);
  Le16(b, v >> 16);
}

// FSEQ v2, uncompressed, no sparse ranges, no variable headers.
QByteArray PlainFseq(quint32 channels, quint32 frames, int stepMs, const QByteArray& data) {
  QByteArray h = "PSEQ";
  Le16(h, 32);  // channel data offset
  h.append(char(0)).append(char(2));  // minor, major
  Le16(h, 32);  // header length
  Le32(h, channels);
  Le32(h, frames);
  h.append(char(stepMs)).append(char(0)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
  h += QByteArray(8, '\x22');  // unique id
  return h + data;
}

constexpr int kChannels = 20;
constexpr int kFrames = 81;  // 2 s at 25 ms

// The source: channels 1..16 stand at 128 of 255; 17..20 each rise from 40
// at its own speed over the 2 s (value 0..255 of the FSEQ).
double Source(int channel, double ms) {
  if (channel <= 16) return 128;
  return 40 + (channel - 16) * 40 * std::min(1.0, ms / 2000.0);
}

// On our channel's 0..250 (the default limits): as the import maps 0..255.
double Position(int channel, double ms) { return Source(channel, ms) * 250.0 / 255.0; }

QByteArray TwentyChannelFseq() {
  QByteArray data;
  for (int f = 0; f < kFrames; ++f)
    for (int c = 1; c <= kChannels; ++c) data.append(char(std::lround(Source(c, f * 25.0))));
  return PlainFseq(kChannels, kFrames, 25, data);
}

QByteArray TwentyChannelFramesCsv() {
  QByteArray csv = "ms";
  for (int c = 1; c <= kChannels; ++c) csv += ",c" + QByteArray::number(c);
  csv += '\n';
  for (int t = 0; t <= 2000; t += 50) {
    csv += QByteArray::number(t);
    for (int c = 1; c <= kChannels; ++c) csv += ',' + QByteArray::number(Position(c, t), 'f', 3);
    csv += '\n';
  }
  return csv;
}

// (row's rowid, channel) -> position, from "ExtraChannels"; empty when the
// table is not there.
std::map<std::pair<qint64, int>, int> ExtraEntriesOf(const QString& path, bool* tableThere) {
  std::map<std::pair<qint64, int>, int> out;
  sqlite3* db = nullptr;
  *tableThere = false;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT \"行\", \"通道\", \"位置\" FROM ExtraChannels", -1, &st, nullptr) == SQLITE_OK) {
    *tableThere = true;
    while (sqlite3_step(st) == SQLITE_ROW) out[{sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1)}] = sqlite3_column_int(st, 2);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

QList<qint64> RowIds(const QString& path) {
  QList<qint64> ids;
  for (const QString& row : StoredRows(path)) ids << row.section(u'|', 0, 0).section(u':', -1).toLongLong();
  return ids;
}

}  // namespace

class TestInterchangeBoards : public QObject {
  Q_OBJECT
 private slots:
  void channelsBeyondSixteenGoToBoardTwo_data();
  void channelsBeyondSixteenGoToBoardTwo();
};

void TestInterchangeBoards::channelsBeyondSixteenGoToBoardTwo_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("board2");  // config.ini defines [板2]
  QTest::newRow("fseq, board 2") << TwentyChannelFseq() << "show.fseq" << true;
  QTest::newRow("frames csv, board 2") << TwentyChannelFramesCsv() << "frames.csv" << true;
  QTest::newRow("fseq, board 1 alone") << TwentyChannelFseq() << "show.fseq" << false;
  QTest::newRow("frames csv, board 1 alone") << TwentyChannelFramesCsv() << "frames.csv" << false;
}

void TestInterchangeBoards::channelsBeyondSixteenGoToBoardTwo() {
  QFETCH(QByteArray, source);
  QFETCH(QString, name);
  QFETCH(bool, board2);
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("config.ini"));
  {
    QFile f(config);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // config.ini is GBK, as the program keeps it.
    f.write(ToGbk(QStringLiteral("[串口]\r\n端口=/dev/ttyUSB0\r\n")));
    if (board2) f.write(ToGbk(QStringLiteral("[板2]\r\n端口=/dev/ttyUSB1\r\n名称=头部\r\n")));
    QFile s(dir.filePath(name));
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write(source);
  }
  ImportOptions o;
  o.channels = ChannelsOfConfig(config);
  o.extraChannels = ExtraChannelsOfConfig(config);
  QCOMPARE(int(o.extraChannels.size()), board2 ? 16 : 0);
  const Imported got = ImportFile(dir.filePath(name), o);
  const QString seq = dir.filePath(QStringLiteral("new.db"));
  WriteImportedSequence(seq, got);

  bool tableThere = false;
  const auto entries = ExtraEntriesOf(seq, &tableThere);
  const QString said = got.notCarried.join(u'\n');
  if (!board2) {
    // Said and dropped; the file is one of board 1 alone.
    QVERIFY2(said.contains(QStringLiteral("文件的 20 个通道中有 4 个没有导入")), qPrintable(said));
    QVERIFY(!tableThere);
    return;
  }
  QVERIFY2(!said.contains(QStringLiteral("没有导入")), qPrintable(said));
  QVERIFY(tableThere);
  const QList<qint64> ids = RowIds(seq);
  const QList<QList<int>> poses = PoseRows(seq);
  QCOMPARE(ids.size(), int(got.rows.size()));
  QVERIFY(ids.size() >= 1);
  // Each row holds channels 17..20 where the source stands at the row's end
  // (the reducer's rows end on the source's path, within its tolerance).
  int ms = 0;
  for (qsizetype i = 0; i < ids.size(); ++i) {
    ms += poses[i][0];
    for (int c = 17; c <= 20; ++c) {
      const auto it = entries.find({ids[i], c});
      QVERIFY2(it != entries.end(), qPrintable(QStringLiteral("row %1 has no channel %2").arg(i + 1).arg(c)));
      QVERIFY2(std::abs(it->second - Position(c, std::min(ms, 2000))) <= 2.0,
               qPrintable(QStringLiteral("row %1 channel %2: %3, the source %4").arg(i + 1).arg(c).arg(it->second).arg(Position(c, ms))));
    }
    // Board 2's other channels stand at their 中位.
    QCOMPARE(entries.at({ids[i], 21}), 125);
    // Board 1 keeps its channels in "DataTable".
    QVERIFY(std::abs(poses[i][1] - Position(1, 0)) <= 1.0);
  }
  // The last row reaches where the channels end: 17 at 80 .. 20 at 200 of 255.
  for (int c = 17; c <= 20; ++c) QVERIFY(std::abs(entries.at({ids.back(), c}) - Position(c, 2000)) <= 1.0);
  // Channel 20 rises the most: the rows cut its rise finely enough.
  QVERIFY(ids.size() >= 2);

  // Out again. Our CSV has a column for each channel of board 2 after
  // channel 16 and imports back to the same rows and entries.
  ExportOptions e;
  e.channels = o.channels;
  e.extraChannels = ExtraChannelConfigs(config);
  const SequenceRows back = ReadSequenceRows(seq, CentresOf(e.extraChannels));
  const QByteArray csv = ExportRows(back, e).bytes;
  const QByteArray header = csv.left(csv.indexOf('\n'));
  QCOMPARE(header.count(','), 1 + 32);  // 时间,总时间, then channels 1..32
  QVERIFY2(header.endsWith(",通道32") || header.endsWith(",\"通道32\""), header.constData());
  QFile c(dir.filePath(QStringLiteral("again.csv")));
  QVERIFY(c.open(QIODevice::WriteOnly));
  c.write(csv);
  c.close();
  const QString again = dir.filePath(QStringLiteral("again.db"));
  WriteImportedSequence(again, ImportFile(c.fileName(), o));
  QCOMPARE(PoseRows(again), poses);
  bool againThere = false;
  const auto againEntries = ExtraEntriesOf(again, &againThere);
  QCOMPARE(againEntries.size(), entries.size());
  const QList<qint64> againIds = RowIds(again);
  for (qsizetype i = 0; i < ids.size(); ++i)
    for (int ch = 17; ch <= 32; ++ch) QCOMPARE(againEntries.at({againIds[i], ch}), entries.at({ids[i], ch}));

  // FSEQ: one channel per servo of both boards; channel 17..20 of the last
  // frame where the board has got to at the end (their limits 0..250 on 0..255).
  e.kind = ExportKind::Fseq;
  e.stepMs = 25;
  const QByteArray fseq = ExportRows(back, e).bytes;
  QVERIFY(fseq.startsWith("PSEQ"));
  const auto* b = reinterpret_cast<const unsigned char*>(fseq.constData());
  const quint32 offset = b[4] | b[5] << 8;
  const quint32 channels = b[10] | b[11] << 8 | b[12] << 16 | quint32(b[13]) << 24;
  const quint32 frames = b[14] | b[15] << 8 | b[16] << 16 | quint32(b[17]) << 24;
  QCOMPARE(channels, 32u);
  QCOMPARE(qint64(fseq.size()), qint64(offset) + qint64(channels) * frames);
  const unsigned char* lastFrame = b + offset + (frames - 1) * channels;
  for (int ch = 17; ch <= 20; ++ch)
    QVERIFY2(std::abs(lastFrame[ch - 1] - entries.at({ids.back(), ch}) * 255.0 / 250.0) <= 1.0,
             qPrintable(QStringLiteral("channel %1: %2").arg(ch).arg(lastFrame[ch - 1])));
  QCOMPARE(int(lastFrame[20]), int(std::lround(125 * 255.0 / 250.0)));  // channel 21 at its 中位
}

QTEST_MAIN(TestInterchangeBoards)
#include "tst_interchange_boards.moc"
