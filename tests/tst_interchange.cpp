// Other tools' files: fixtures written here from the published layouts (no
// file of another tool's installation), read by the program's readers, and
// the program's exports read back by readers written here.
#include "interchange/Exporters.h"
#include "interchange/InterchangeFiles.h"
#include "interchange/Readers.h"
#include "sequence/BoardPath.h"
#include "sequence/EasedExport.h"
#include "support/SequenceFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>
#include <zstd.h>

#include <cmath>

namespace {
// Fifteen channels run 0..250 with their centre at 125. The second runs 50..200 with its centre at
// 100, so a reader that ignores a channel's own limits gives wrong positions there. Expected
// values throughout the tests are worked out from these limits.
ChannelSet Channels() {
  ChannelSet c{};
  for (int k = 0; k < 16; ++k) c[size_t(k)] = {QStringLiteral("ch%1").arg(k + 1), 0, 250, 125};
  c[1] = {QStringLiteral("jaw, upper"), 50, 200, 100};  // a name that needs quoting, narrower limits
  return c;
}

ImportOptions Options() {
  ImportOptions o;
  o.channels = Channels();
  return o;
}

// The test curve in positions: a slow swing the board's rate classes follow.
double Curve(double tMs, int k) { return 125 + (30 + 8 * (k % 3)) * std::sin(2 * M_PI * tMs / 6000.0 + k); }

// The helpers append the low byte first whatever the host's byte order, and Le24 and Le32 build on
// Le16: Le24 of 0x012345 appends 45 23 01. Bits above the field's width are dropped without
// notice.
void Le16(QByteArray& b, quint32 v) { b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); }
void Le24(QByteArray& b, quint32 v) { Le16(b, v & 0xFFFF); b.append(char(v >> 16 & 0xFF)); }
void Le32(QByteArray& b, quint32 v) { Le16(b, v & 0xFFFF); Le16(b, v >> 16); }

// An FSEQ v2 file from the layout: fixed header, block table, sparse
// ranges, an "mf" header, then the data (`blocks`: compressed blocks as
// (first frame, bytes); empty for uncompressed `raw`).
QByteArray FseqV2(quint32 channels, quint32 frames, int step, int compression,
                  const QList<QPair<quint32, QByteArray>>& blocks, const QList<QPair<quint32, quint32>>& ranges,
                  const QByteArray& raw, const QByteArray& media) {
  // The length field of the "mf" header counts itself, the two-letter code and the closing zero
  // byte: "a.mp3" gives 4 + 5 + 1 = 10. Without media there is no such header at all.
  QByteArray var;
  if (!media.isEmpty()) {
    Le16(var, quint32(4 + media.size() + 1));
    var += "mf" + media + '\0';
  }
  // Only the fixed part and the two tables count as header length; the data offset written next
  // adds the "mf" header. With four blocks, two ranges and "show/song.mp3" the header is 32 + 32 +
  // 12 = 76 bytes and the data starts at 76 + 18 = 94.
  const quint32 headerLength = 32 + quint32(blocks.size()) * 8 + quint32(ranges.size()) * 6;
  QByteArray h = "PSEQ";
  Le16(h, headerLength + quint32(var.size()));
  h.append(char(0)).append(char(2));
  Le16(h, headerLength);
  Le32(h, channels);
  Le32(h, frames);
  h.append(char(step)).append(char(0)).append(char(compression)).append(char(blocks.size()))
      .append(char(ranges.size())).append(char(0));
  // Eight filler bytes take offsets 24 to 31, so the block table starts at 32. The offsets the
  // refusal tests expect depend on this.
  h += QByteArray(8, '\x11');
  for (const auto& b : blocks) { Le32(h, b.first); Le32(h, quint32(b.second.size())); }
  for (const auto& r : ranges) { Le24(h, r.first); Le24(h, r.second); }
  h += var;
  // The block table holds a first frame and a size but no offset, so the compressed blocks must
  // follow one another in table order, with nothing between them. An empty `blocks` means `raw` is
  // stored as it is.
  if (blocks.isEmpty()) return h + raw;
  for (const auto& b : blocks) h += b.second;
  return h;
}

// The buffer is made for the worst case first, then cut to the length ZSTD_compress returns.
// Without the cut, the block's size in the table would include unused zero bytes.
QByteArray Zstd(const QByteArray& raw) {
  QByteArray out(qsizetype(ZSTD_compressBound(size_t(raw.size()))), '\0');
  out.resize(qsizetype(ZSTD_compress(out.data(), size_t(out.size()), raw.constData(), size_t(raw.size()), 3)));
  return out;
}
// compress() reads `len` as the room available and writes back the length used, so it has to be
// set before the call and the buffer cut to it afterwards.
QByteArray Zlib(const QByteArray& raw) {
  uLongf len = compressBound(uLong(raw.size()));
  QByteArray out(qsizetype(len), '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()));
  out.resize(qsizetype(len));
  return out;
}

// Where the board of the model stands every 20 ms playing `rows` from `before`.
double LargestBoardError(const Imported& got, const std::function<double(double, int)>& truth, int channels,
                         double spanMs) {
  // The imported rows are replayed through BoardPath and compared with `truth` in positions; the
  // result is the worst distance on any of the first `channels` channels. This measures the rows
  // independently of the error the importer reports about itself.
  std::vector<BoardPath::Row> rows;
  for (const MotionRecord& r : got.rows) rows.push_back({r.stepTime, r.positions});
  // The board starts where the truth stands at time 0, rounded to a whole position, so a move from
  // some other pose does not count as import error. Channels outside the comparison wait at 125.
  Pose before{};
  for (int k = 0; k < 16; ++k) before[size_t(k)] = k < channels ? int(std::lround(truth(0, k))) : 125;
  // Sample i stands for i * 20 ms, and the extra one is time 0: a span of 7960 ms gives 398 + 1 =
  // 399 samples. The comparison starts at sample 1, as sample 0 is the given start pose.
  const int count = int(spanMs / 20) + 1;
  double worst = 0;
  for (int k = 0; k < channels; ++k) {
    const std::vector<double> trace = BoardPath::Trace(before, rows, k, count);
    for (int i = 1; i < count; ++i) worst = std::max(worst, std::abs(trace[size_t(i)] - truth(i * 20.0, k)));
  }
  return worst;
}
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. The tests share no members: each builds its own input, and those that need
// files use their own temporary directory.
class TestInterchange : public QObject {
  Q_OBJECT
 private slots:
  void csvRoundTripKeepsRows();
  void knownCurveImports_data();
  void knownCurveImports();
  void maestroChannelsAndSequence();
  void fseqBlocksAndSparseRanges_data();
  void fseqBlocksAndSparseRanges();
  void exportedFseqReadsBack();
  void badInputRefused_data();
  void badInputRefused();
  void oversizedFileRefused();
  void fuzzedFilesNeverCrash_data();
  void fuzzedFilesNeverCrash();
};

// A sequence goes out as CSV, is read back and stored in a second database, and the two are
// compared as stored. The rows hold values an import might be tempted to tidy: step times of 0,
// 32767 and -5, and a last channel shifted down by 300, which makes it -135 in the first row.
void TestInterchange::csvRoundTripKeepsRows() {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.mdb")), b = dir.filePath(QStringLiteral("b.mdb"));
  MakeSequenceOf(a, {120, 5000, 260, 0, 32767, -5}, [](int i) { return i * 977 - 3; },
                 [](int i, int k) { return (i * 37 + k * 11) % 251 - (k == 15 ? 300 : 0); });
  {
    // The inner scope destroys the recordset and then the database before the export reads the
    // same file by its path.
    CSequenceDatabase db;
    db.Open(a);
    CSequenceRecordset rs;
    rs.Open(db);
    rs.SetEase(1, Ease::InOut);
    rs.SetEase(4, Ease::HoldJump);
  }
  ExportOptions o;
  o.kind = ExportKind::Csv;
  o.channels = Channels();
  const Exported csv = ExportRows(ReadSequenceRows(a), o);
  // The comma in the second channel's name forces quotes around it. The check on the end of the
  // line looks at everything before the line feed, so it also fails if a carriage return comes
  // before that.
  QVERIFY(csv.bytes.startsWith("时间,总时间,ch1,\"jaw, upper\",ch3"));
  QVERIFY(csv.bytes.left(csv.bytes.indexOf('\n')).endsWith(",缓动"));
  // No kind is set in the options, so the reader has to recognise its own CSV from the content.
  const Imported back = ReadInterchange(csv.bytes, Options());
  QCOMPARE(back.kind, FileKind::Csv);
  WriteImportedSequence(b, back);
  QCOMPARE(StoredRows(b), StoredRows(a));  // every column of every row, in order, as SQLite holds it
  QCOMPARE(ReadSequenceRows(b).eases, ReadSequenceRows(a).eases);
}

// The kind strings are compared with FileKindName after the import, so they must match its
// spelling. The frames CSV has an fps of 0 because its times come from its own ms column.
void TestInterchange::knownCurveImports_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<double>("fps");
  QTest::newRow("frames CSV, irregular ms") << "frames" << 0.0;
  QTest::newRow("VSA CSV at 30") << "vsa" << 30.0;
  QTest::newRow("VSA CSV at 24") << "vsa" << 24.0;
  QTest::newRow("VSA BIN at 30") << "vsa-bin" << 30.0;
  QTest::newRow("Blender µs at 25") << "blender" << 25.0;
}

// The same curve is written in each of the formats, imported, and judged twice: by the form of the
// reduced rows and by replaying them on the model of the board.
void TestInterchange::knownCurveImports() {
  QFETCH(QString, kind);
  QFETCH(double, fps);
  const int channels = 3;
  const double spanMs = 8000;
  const ChannelSet ch = Channels();
  QByteArray file;
  ImportOptions o = Options();
  o.fps = fps;
  if (kind == QLatin1String("frames")) {
    file = "ms,a,b,c\n";
    // The step depends on the time reached, which makes the spacing uneven but repeatable: 0, 17,
    // 40, 63, 80, 103 and so on.
    for (double t = 0; t <= spanMs; t += (int(t) % 3 == 0 ? 17 : 23)) {
      file += QByteArray::number(t);
      for (int k = 0; k < channels; ++k) file += ',' + QByteArray::number(Curve(t, k), 'f', 3);
      file += '\n';
    }
  } else {
    // The extra frame is the one at time 0: 8 seconds at 30 fps give 241 frames.
    const int frames = int(spanMs / 1000 * fps) + 1;
    QJsonArray positions;
    for (int i = 0; i < frames; ++i) {
      QJsonObject f;
      for (int k = 0; k < channels; ++k) {
        const ChannelConfig& c = ch[size_t(k)];
        // x is the place within the channel's own limits, from 0 to 1. Position 125 on the second
        // channel is (125 - 50) / 150 = 0.5, written as 127 in a VSA file and as 1500 µs in the
        // Blender one. The curve stays inside the limits of all three channels, so no value needs
        // holding back.
        const double x = (Curve(i * 1000.0 / fps, k) - c.minLimit) / (c.maxLimit - c.minLimit);
        const int vsa = int(std::lround(x * 254));
        if (kind == QLatin1String("vsa")) file += (k ? "," : "") + QByteArray::number(vsa);
        if (kind == QLatin1String("vsa-bin")) file += char(vsa);
        f.insert(QString::number(k), 500 + x * 2000);
      }
      if (kind == QLatin1String("vsa")) file += "\r\n";
      positions.append(f);
    }
    if (kind == QLatin1String("blender"))
      file = QJsonDocument(QJsonObject{{QStringLiteral("fps"), fps}, {QStringLiteral("frames"), frames},
                                       {QStringLiteral("positions"), positions}})
                 .toJson();
    // This file is nothing but one byte per track and frame, so the kind and the number of tracks
    // have to be given.
    if (kind == QLatin1String("vsa-bin")) {
      o.kind = FileKind::VsaBin;
      o.tracks = channels;
    }
  }
  const Imported got = ReadInterchange(file, o);
  QCOMPARE(FileKindName(got.kind), kind);
  QVERIFY(got.reduced);
  QVERIFY(got.rows.size() >= 4);
  // 8000 / 120 gives 66, the number of shortest rows that fit in the span, against 241 frames at
  // 30 fps.
  QVERIFY2(got.rows.size() < size_t(spanMs / 120), "rows are reduced, not one per frame");
  // Reduced rows must lie on the 20 ms grid and last 120 to 5000 ms. Channels the file does not
  // have stay at their centre in each row.
  for (const MotionRecord& r : got.rows) {
    QVERIFY2(r.stepTime % 20 == 0 && r.stepTime >= 120 && r.stepTime <= 5000, qPrintable(QString::number(r.stepTime)));
    for (int k = channels; k < 16; ++k) QCOMPARE(r.positions[size_t(k)], ch[size_t(k)].centre);
  }
  QVERIFY2(got.largestError <= 2.0, qPrintable(QString::number(got.largestError)));
  // The board of the model playing the rows against the curve itself: the
  // reducer's tolerance, plus the file's rounding (VSA's 254 steps).
  const double measured = LargestBoardError(got, [](double t, int k) { return Curve(t, k); }, channels, spanMs - 40);
  // Half a VSA step on a range of 250 is 250 / 254 / 2, about 0.49. Added to the reducer's 2.0
  // that is about 2.5, which leaves a little room below the bound.
  QVERIFY2(measured <= 2.75, qPrintable(QString::number(measured)));
}

// The settings file is written so that each rule shows in a number: a channel with limits of its
// own, one without a name, a target of 0, a target below its minimum, and durations off the grid
// or too short. Frames become rows one for one here.
void TestInterchange::maestroChannelsAndSequence() {
  const QByteArray xml =
      "<!--Pololu Maestro settings file, written by hand from the layout-->\n"
      "<UscSettings version=\"1\">\n"
      "  <NeverSleep>false</NeverSleep>\n"
      "  <SerialMode>UART_FIXED_BAUD_RATE</SerialMode><FixedBaudRate>9600</FixedBaudRate>\n"
      "  <Channels MiniMaestroServoPeriod=\"80000\">\n"
      "    <Channel name=\"Head\" mode=\"Servo\" min=\"4000\" max=\"8000\" homemode=\"Goto\" home=\"6000\" speed=\"0\" acceleration=\"0\" neutral=\"6000\" range=\"1905\" />\n"
      "    <Channel name=\"Jaw\" mode=\"Servo\" min=\"6000\" max=\"10000\" homemode=\"Off\" home=\"6000\" />\n"
      "    <Channel name=\"\" mode=\"Servo\" min=\"2000\" max=\"10000\" homemode=\"Goto\" home=\"2000\" />\n"
      "  </Channels>\n"
      "  <Sequences>\n"
      "    <Sequence name=\"Nod\"><Frame name=\"a\" duration=\"500\">4000 6000 2000</Frame></Sequence>\n"
      "    <Sequence name=\"Talk\">\n"
      "      <Frame name=\"Frame 0\" duration=\"1000\">8000 10000 6000</Frame>\n"
      "      <Frame name=\"Frame 1\" duration=\"333\">6000 0 10000</Frame>\n"
      "      <Frame name=\"Frame 2\" duration=\"50\">4000 8000 1000</Frame>\n"
      "    </Sequence>\n"
      "  </Sequences>\n"
      "  <Script ScriptDone=\"true\"></Script>\n"
      "</UscSettings>\n";
  ImportOptions o = Options();
  o.sequence = QStringLiteral("Talk");
  const Imported got = ReadInterchange(xml, o);
  QCOMPARE(got.kind, FileKind::Maestro);
  QCOMPARE(got.sequences, (QStringList{QStringLiteral("Nod"), QStringLiteral("Talk")}));
  QCOMPARE(int(got.rows.size()), 3);
  QCOMPARE(got.rows[0].stepTime, 1000);
  QCOMPARE(got.rows[1].stepTime, 340);  // 333 on the 20 ms grid
  QCOMPARE(got.rows[2].stepTime, 120);  // 50 raised to the shortest row
  // Targets from each channel's min..max to our limits (ch2: 50..200).
  QCOMPARE(got.rows[0].positions[0], 250);
  // 10000 is the top of this channel's 6000..10000, so it lands on our upper limit of 200 and not
  // on 250.
  QCOMPARE(got.rows[0].positions[1], 200);
  QCOMPARE(got.rows[0].positions[2], 125);   // 6000 in 2000..10000
  QCOMPARE(got.rows[1].positions[0], 125);
  QCOMPARE(got.rows[1].positions[1], 200);   // 0: left as it was
  QCOMPARE(got.rows[2].positions[2], 0);     // 1000 held at min 2000
  QCOMPARE(got.rows[2].positions[3], 125);   // a channel the file lacks stands at its centre
  QCOMPARE(got.notCarried.size(), 2);        // durations moved, a target held
  // The file's channels, for config.ini after agreement: quarter-µs on 500..2500 µs as 0..250.
  QVERIFY(got.fileChannels);
  QCOMPARE((*got.fileChannels)[0].name, QStringLiteral("Head"));
  // Targets are in quarter-µs: 4000 is 1000 µs, and (1000 - 500) / 2000 * 250 = 62.5, rounded up
  // to 63. In the same way 8000 is 2000 µs, 187.5, and becomes 188.
  QCOMPARE((*got.fileChannels)[0].minLimit, 63);   // 1000 µs
  QCOMPARE((*got.fileChannels)[0].maxLimit, 188);  // 2000 µs
  QCOMPARE((*got.fileChannels)[0].centre, 125);    // 1500 µs
  QCOMPARE((*got.fileChannels)[2].name, QStringLiteral("ch3"));  // no name in the file: ours kept
  // The file describes three channels, so the fifth keeps our name.
  QCOMPARE((*got.fileChannels)[4].name, QStringLiteral("ch5"));
  // With the file's channels the targets go to the file's limits.
  o.useFileChannels = true;
  // The target 8000 is the file's maximum for Head, so it now lands on 188 where it was 250 on our
  // limits.
  QCOMPARE(ReadInterchange(xml, o).rows[0].positions[0], 188);
  o.sequence = QStringLiteral("Dance");
  QVERIFY_THROWS_EXCEPTION(InterchangeError, ReadInterchange(xml, o));
  // A sequence name the file lacks is refused, while no name at all takes the first sequence, Nod,
  // which has a single frame.
  o.sequence.clear();
  QCOMPARE(int(ReadInterchange(xml, o).rows.size()), 1);  // the first
}

void TestInterchange::fseqBlocksAndSparseRanges_data() {
  QTest::addColumn<int>("compression");
  QTest::addColumn<bool>("sparse");
  QTest::addColumn<int>("version");
  QTest::newRow("v2 uncompressed") << 0 << false << 2;
  QTest::newRow("v2 uncompressed, sparse") << 0 << true << 2;
  QTest::newRow("v2 zstd blocks, sparse") << 1 << true << 2;
  QTest::newRow("v2 zlib blocks, sparse") << 2 << true << 2;
  QTest::newRow("v2 zstd blocks") << 1 << false << 2;
  QTest::newRow("v1") << 0 << false << 1;
}

// The same frames are packed plain, in compressed blocks or behind a v1 header, with or without
// sparse ranges, and must import alike. The frame data does not depend on the packing, so one
// truth serves all the cases.
void TestInterchange::fseqBlocksAndSparseRanges() {
  QFETCH(int, compression);
  QFETCH(bool, sparse);
  QFETCH(int, version);
  // 200 frames at 25 ms; channels 101..104 and 301..302 in sparse ranges,
  // else 6 channels 1..6. The second channel on (byte j) follows the curve
  // of our channel j-1 on its limits: the one it is taken to.
  const quint32 frames = 200, channels = 6;
  const ChannelSet ch = Channels();
  // Scales a position on the channel's limits to 0..255. Position 125 on the second channel is 75
  // * 255 / 150 = 127.5, stored as 128.
  auto byteOf = [&](double t, int k) {
    const ChannelConfig& c = ch[size_t(k)];
    return int(std::lround((Curve(t, k) - c.minLimit) * 255.0 / (c.maxLimit - c.minLimit)));
  };
  QByteArray raw;
  // Bytes are laid out frame by frame. The first one in each frame is a constant 7 that belongs to
  // no curve, so a reader that starts one channel too early gets a flat line and fails the error
  // bound.
  for (quint32 i = 0; i < frames; ++i)
    for (quint32 j = 0; j < channels; ++j) raw += char(j == 0 ? 7 : byteOf(i * 25.0, int(j) - 1));
  QList<QPair<quint32, quint32>> ranges;
  // Ranges hold a start counted from 0 and a length, so {100, 4} is channels 101..104. The lengths
  // must add up to the 6 channels in the header.
  if (sparse) ranges = {{100, 4}, {300, 2}};
  QList<QPair<quint32, QByteArray>> blocks;
  const quint32 perBlock = 64;
  // With compression 0 the loop never runs, `blocks` stays empty and FseqV2 stores the raw bytes.
  // Otherwise the blocks start at frames 0, 64, 128 and 192, the last holding only 8 frames, which
  // tests a short final block.
  for (quint32 f = 0; compression && f < frames; f += perBlock) {
    const QByteArray part = raw.mid(qsizetype(f * channels), qsizetype(std::min(perBlock, frames - f) * channels));
    blocks.append({f, compression == 1 ? Zstd(part) : Zlib(part)});
  }
  QByteArray file = FseqV2(channels, frames, 25, compression, blocks, ranges, raw, "show/song.mp3");
  if (version == 1) {  // the same frames behind a v1 header: 28 bytes, then the data
    QByteArray h = "PSEQ";
    Le16(h, 28);
    h.append(char(0)).append(char(1));
    Le16(h, 28);
    Le32(h, channels);
    Le32(h, frames);
    h.append(char(25)).append(char(0));
    Le16(h, 1);
    Le16(h, 512);
    h.append(char(1)).append(char(2)).append(char(0)).append(char(0));
    file = h + raw;
  }
  ImportOptions o = Options();
  // The first and last channel are numbers in the show, not places in the stored frame. The gap
  // between 104 and 301 takes up none of our channels, so both cases select the same five bytes of
  // each frame.
  if (sparse) {
    o.firstChannel = 102;
    o.lastChannel = 400;  // 102..104, 301, 302
  } else {
    o.firstChannel = 2;
  }
  const Imported got = ReadInterchange(file, o);
  QCOMPARE(got.kind, FileKind::Fseq);
  QCOMPARE(got.sourceFrames, int(frames));
  if (version == 2) QCOMPARE(got.song, QStringLiteral("show/song.mp3"));
  QVERIFY2(got.largestError <= 2.0, qPrintable(QString::number(got.largestError)));
  // Our channel k is the file's byte k + 1, its 0..255 on our limits.
  const int taken = 5;
  // The truth goes through the rounded byte, so the loss made by writing the file is not charged
  // to the importer: a stored 128 on 0..250 counts as 125.49.
  auto truth = [&](double t, int k) {
    const ChannelConfig& c = ch[size_t(k)];
    return c.minLimit + byteOf(t, k) * (c.maxLimit - c.minLimit) / 255.0;
  };
  const double measured = LargestBoardError(got, truth, taken, (frames - 1) * 25.0 - 40);
  QVERIFY2(measured <= 3.0, qPrintable(QString::number(measured)));
  // Five channels are taken from the file, so our sixth has no source and stands at its centre.
  for (const MotionRecord& r : got.rows) QCOMPARE(r.positions[5], ch[5].centre);
}

// The exported bytes are checked at fixed offsets and not with the program's own reader, so a
// mistake shared by writer and reader cannot hide. The frames are then compared with a path
// computed here from the same rows.
void TestInterchange::exportedFseqReadsBack() {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.mdb"));
  // The second channel gets 50, 80, 110, 140 and 170, which lie within its limits of 50..200. The
  // others use the remainder by 251, which keeps them in 0..250.
  MakeSequenceOf(a, {400, 1000, 240, 2000, 120}, [](int i) { return i; },
                 [](int i, int k) { return k == 1 ? 50 + 30 * i : (i * 61 + k * 17) % 251; });
  {
    CSequenceDatabase db;
    db.Open(a);
    CSequenceRecordset rs;
    rs.Open(db);
    rs.SetEase(3, Ease::InOut);
  }
  const SequenceRows seq = ReadSequenceRows(a);
  ExportOptions o;
  o.kind = ExportKind::Fseq;
  o.stepMs = 20;
  o.channels = Channels();
  o.song = QStringLiteral("music.ogg");
  const QByteArray f = ExportRows(seq, o).bytes;
  // The layout: PSEQ, data offset, minor 0, major 2, header length, channels, frames, step.
  const auto* b = reinterpret_cast<const unsigned char*>(f.constData());
  // Reads through unsigned bytes, low byte first; with plain char a value above 127 could turn
  // negative and spoil the sum.
  auto u16 = [&](int at) { return int(b[at] | b[at + 1] << 8); };
  auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
  QCOMPARE(f.left(4), QByteArray("PSEQ"));
  QCOMPARE(int(b[6]), 0);
  QCOMPARE(int(b[7]), 2);
  QCOMPARE(u16(8), 32);
  QCOMPARE(u32(10), 16u);
  QCOMPARE(int(b[18]), 20);
  QCOMPARE(int(b[20]), 0);  // uncompressed
  QCOMPARE(int(b[22]), 0);  // no sparse ranges
  QCOMPARE(u16(32), 4 + 10);
  QCOMPARE(f.mid(34, 2), QByteArray("mf"));
  // The length of 10 is given so that the closing zero byte is part of the comparison; a plain
  // literal would stop before it.
  QCOMPARE(f.mid(36, 10), QByteArray("music.ogg\0", 10));
  const int data = u16(4);
  QCOMPARE(data, 32 + 14);
  const quint32 frames = u32(14);
  // The size must match exactly: 16 bytes for each frame and nothing after the last one.
  QCOMPARE(qint64(f.size()), qint64(data) + qint64(frames) * 16);
  // The board's path every 20 ms: the rows as the data file's board moves
  // them (the eased row baked), from 125 on every channel.
  std::vector<EasedRow> eased;
  // Easing is turned into plain sub-moves first, since BoardPath rows carry only a time and a
  // pose. The total length is then summed from RowSpanMs over the baked rows, not from the step
  // times.
  for (size_t i = 0; i < seq.rows.size(); ++i) eased.push_back({seq.rows[i].stepTime, seq.rows[i].positions, seq.eases[i]});
  std::vector<BoardPath::Row> baked;
  int span = 0;
  for (const BakedRow& r : Bake(DataFileStartPose(), eased).rows) {
    baked.push_back({r.stepTime, r.pose});
    span += BoardPath::RowSpanMs(r.stepTime);
  }
  QVERIFY(baked.size() > seq.rows.size());  // the eased row became sub-moves
  // The extra frame is the start pose at time 0: a span of 4000 ms would give 201 frames.
  QCOMPARE(frames, quint32(span / 20 + 1));
  const ChannelSet ch = Channels();
  for (int k = 0; k < 16; ++k) {
    const std::vector<double> trace = BoardPath::Trace(DataFileStartPose(), baked, k, int(frames));
    for (quint32 i = 0; i < frames; ++i) {
      const ChannelConfig& c = ch[size_t(k)];
      // The path is scaled from the channel's limits to 0..255, and the clamp keeps a point
      // outside those limits within one byte.
      const int want = std::clamp(int(std::lround((trace[i] - c.minLimit) * 255.0 / (c.maxLimit - c.minLimit))), 0, 255);
      QCOMPARE(int(b[data + int(i) * 16 + k]), want);
    }
  }
}

void TestInterchange::badInputRefused_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("where");
  QByteArray raw(4 * 10, '\x40');
  const QByteArray good = FseqV2(4, 10, 25, 0, {}, {}, raw, {});
  QTest::newRow("fseq truncated header") << good.left(20) << "" << "第 20 字节";
  // The file is 32 + 40 = 72 bytes and one is cut off. The message points at byte 14, where the
  // frame count that no longer fits is stored.
  QTest::newRow("fseq frames beyond size") << good.left(good.size() - 1) << "" << "第 14 字节";
  QByteArray v9 = good;
  v9[7] = 9;
  QTest::newRow("fseq version") << v9 << "" << "第 7 字节";
  const QByteArray z = Zstd(raw);
  // The table entry at byte 32 still states the full size of the block after three bytes are cut
  // from its end.
  QByteArray past = FseqV2(4, 10, 25, 1, {{0, z}}, {}, {}, {});
  past.chop(3);
  QTest::newRow("fseq block past the end") << past << "" << "第 32 字节";
  // The header states 11 frames of 4 bytes, but the block unpacks to 10 frames, 40 bytes in place
  // of 44.
  QByteArray wrongBlock = FseqV2(4, 11, 25, 1, {{0, z}}, {}, {}, {});
  QTest::newRow("fseq block size") << wrongBlock << "" << "第 40 字节";  // where the block's data starts
  QTest::newRow("fseq sparse sum") << FseqV2(4, 10, 25, 0, {}, {{0, 3}}, raw, {}) << "" << "第 32 字节";
  QTest::newRow("vsa value out of range") << QByteArray("1,2\n3,255\n") << "" << "第 2 行";
  QTest::newRow("vsa ragged") << QByteArray("1,2\n3\n") << "" << "第 2 行";
  QTest::newRow("vsa bin 255") << QByteArray("\x01\x02\x03\xff") << "vsa-bin" << "第 3 字节";
  // Three bytes do not divide into frames of two tracks; the incomplete frame starts at byte 2.
  QTest::newRow("vsa bin size") << QByteArray("\x01\x02\x03") << "vsa-bin" << "第 2 字节";
  QTest::newRow("frames time backwards") << QByteArray("ms,a\n0,1\n20,2\n10,3\n") << "" << "第 4 行";
  QTest::newRow("csv not a number") << QByteArray("时间,总时间,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,x,17,18\n") << "" << "第 2 行";
  QTest::newRow("json broken") << QByteArray("{\"fps\": 30, \"positions\": [ {\"0\": 1500}, ]}") << "" << "第 41 字节";
  QTest::newRow("json µs out of range") << QByteArray("{\"fps\": 30, \"positions\": [{\"0\": 1500}, {\"0\": 9000}]}") << "" << "第 1 帧";
  QTest::newRow("maestro broken") << QByteArray("<UscSettings>\n<Channels>\n<Channel name='a'>\n</Sequences>\n") << "" << "第 4 行";
  QTest::newRow("unknown") << QByteArray("hello world\n") << "" << "看不出";
  QTest::newRow("forced kind disagrees") << QByteArray("1,2\n") << "fseq" << "不是 fseq";
}

// Reading and writing stand in one try block, so a refusal may come from either step. Another
// exception type is not caught and fails the test.
void TestInterchange::badInputRefused() {
  QFETCH(QByteArray, file);
  QFETCH(QString, kind);
  QFETCH(QString, where);
  ImportOptions o = Options();
  if (!kind.isEmpty()) o.kind = FileKindFromName(kind);
  // Two tracks per frame, which the VSA BIN cases rely on for their expected offsets.
  o.tracks = 2;
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("new.mdb"));
  try {
    WriteImportedSequence(out, ReadInterchange(file, o));
    QFAIL("accepted");
  } catch (const InterchangeError& e) {
    QVERIFY2(e.description.contains(where), qPrintable(e.description));
  }
  QVERIFY(!QFileInfo::exists(out));
  // The directory must be completely empty, so a temporary or partly written file left behind
  // fails the test too.
  QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestInterchange::oversizedFileRefused() {
  QTemporaryDir dir;
  QFile big(dir.filePath(QStringLiteral("big.fseq")));
  QVERIFY(big.open(QIODevice::WriteOnly));
  big.write("PSEQ");
  // One byte over the limit is enough. The content after the first four bytes is zeros and would
  // be a bad file anyway, so the message is checked for the size to show that this was the reason.
  QVERIFY(big.resize(kMaxInterchangeBytes + 1));  // sparse on disk
  big.close();
  try {
    ImportFile(big.fileName(), Options());
    QFAIL("accepted");
  } catch (const InterchangeError& e) {
    QVERIFY2(e.description.contains(QStringLiteral("256 MB")), qPrintable(e.description));
  }
}

// Each row is a well-formed file for the mutations to start from, so that many changes reach past
// the first checks of a reader.
void TestInterchange::fuzzedFilesNeverCrash_data() {
  QTest::addColumn<QByteArray>("good");
  QTest::addColumn<QString>("kind");
  QByteArray raw;
  for (int i = 0; i < 40 * 8; ++i) raw += char((i * 7) % 256);
  // 40 frames of 8 bytes are split into two blocks of 160 bytes, so the second starts at frame 20.
  // The two ranges of 4 add up to the 8 channels.
  QTest::newRow("fseq v2 zstd sparse") << FseqV2(8, 40, 25, 1, {{0, Zstd(raw.left(160))}, {20, Zstd(raw.mid(160))}}, {{0, 4}, {10, 4}}, {}, "a.mp3") << "";
  QTest::newRow("fseq v2 zlib") << FseqV2(8, 40, 25, 2, {{0, Zlib(raw)}}, {}, {}, {}) << "";
  QTest::newRow("fseq v2 plain") << FseqV2(8, 40, 25, 0, {}, {}, raw, "b") << "";
  QByteArray vsa, bin, frames = "ms,a,b\n", json = "{\"fps\":30,\"positions\":[";
  for (int i = 0; i < 40; ++i) {
    vsa += QByteArray::number(i * 5) + ',' + QByteArray::number(200 - i * 5) + '\n';
    bin += char(i * 5) + QByteArray(1, char(200 - i * 5));
    frames += QByteArray::number(i * 33) + ',' + QByteArray::number(i * 5) + ",7\n";
    json += (i ? "," : "") + QByteArray("{\"0\":") + QByteArray::number(1000 + i * 20) + ",\"3\":1500}";
  }
  json += "]}";
  QTest::newRow("vsa csv") << vsa << "";
  QTest::newRow("vsa bin") << bin << "vsa-bin";
  QTest::newRow("frames csv") << frames << "";
  QTest::newRow("blender json") << json << "";
  QTest::newRow("maestro xml")
      << QByteArray("<UscSettings version=\"1\"><Channels><Channel name=\"a\" min=\"4000\" max=\"8000\" home=\"6000\"/>"
                    "<Channel name=\"b\" min=\"4000\" max=\"8000\" home=\"6000\"/></Channels><Sequences>"
                    "<Sequence name=\"s\"><Frame duration=\"500\">4000 8000</Frame><Frame duration=\"200\">6000 6000</Frame>"
                    "</Sequence></Sequences></UscSettings>")
      << "";
  QTest::newRow("our csv")
      << QByteArray("时间,总时间,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,缓动\n200,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,3\n"
                    "300,1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,0\n")
      << "";
}

// Each file is damaged 1000 times and must either import or be refused with an InterchangeError
// that has a description. Any other exception leaves the test as a failure.
void TestInterchange::fuzzedFilesNeverCrash() {
  QFETCH(QByteArray, good);
  QFETCH(QString, kind);
  ImportOptions o = Options();
  if (!kind.isEmpty()) o.kind = FileKindFromName(kind);
  o.tracks = 2;
  // The seed is fixed for a file of a given size, so a failing mutation comes up again on the next
  // run.
  QRandomGenerator rng(20240611u + quint32(good.size()));
  QElapsedTimer clock;
  clock.start();
  int accepted = 0, refused = 0;
  for (int n = 0; n < 1000; ++n) {
    QByteArray m = good;
    // One to four edits build on each other, each at a position within the current length.
    const int edits = 1 + int(rng.bounded(4));
    for (int e = 0; e < edits; ++e) {
      const int at = int(rng.bounded(quint32(m.size())));
      switch (rng.bounded(4)) {
        case 0: m[at] = char(rng.bounded(256)); break;               // a byte changed
        case 1: m[at] = char(m[at] ^ (1 << rng.bounded(8))); break;  // a bit flipped
        case 2: m.truncate(at); break;                               // cut short
        default: m.insert(at, QByteArray(1 + int(rng.bounded(8)), char(rng.bounded(256)))); break;
      }
      // A cut at position 0 empties the data, and the next edit needs at least one byte to pick a
      // position from.
      if (m.isEmpty()) m = "x";
    }
    try {
      const Imported got = ReadInterchange(m, o);
      ++accepted;
      // The grid and the 120 to 5000 ms range are promised only for reduced rows; rows imported
      // one for one may keep other step times.
      for (const MotionRecord& r : got.rows)
        if (got.reduced) QVERIFY(r.stepTime >= 120 && r.stepTime <= 5000 && r.stepTime % 20 == 0);
    } catch (const InterchangeError& e) {
      ++refused;
      QVERIFY(!e.description.isEmpty());
    }
  }
  qInfo("%s: 1000 mutations, %d accepted, %d refused, %lld ms", QTest::currentDataTag(), accepted, refused,
        qint64(clock.elapsed()));
  QCOMPARE(accepted + refused, 1000);
}

QTEST_GUILESS_MAIN(TestInterchange)
#include "tst_interchange.moc"
