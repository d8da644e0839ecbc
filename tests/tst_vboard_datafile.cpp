// Reading and checking the board's data files: "data_H.bin" and the
// "data_D.txt" beside it.
#include "sequence/BoardData.h"
#include "tools/vboard/BoardMotion.h"
#include "tools/vboard/DataFile.h"

#include <QTemporaryDir>
#include <QtTest>
#include <random>

namespace {
// QByteArray::fromHex() skips characters that are not hex digits instead of failing, so a typing
// slip in a literal changes the bytes without a warning.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }
// Start byte 0, then three records each closed by 255: duration 50 with index 0 to 130 at rate
// code 201, duration 25 with index 1 to 100 at 219, duration 25 with no channel. The end byte 254
// closes the file.
const char kBin[] = "0032C90082FF19DB0164FF19FFFE";
// The 13 bytes of kBin after its start byte, in decimal; the text form leaves the leading 0 out.
// Change the two together.
const char kText[] = "50,201,0,130,255,25,219,1,100,255,25,255,254";

// QVERIFY returns from this helper alone, so a calling test is marked failed but runs on. The
// QFile destructor closes the file, which puts the bytes on disk before LoadDataFile() reads them.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
}  // namespace

// Qt Test runs the slot with the suffix _data first to fill the rows, then the plain slot once per
// row. The pairing is by name alone, so rename both together.
class TestVboardDataFile : public QObject {
  Q_OBJECT
 private slots:
  void goodFiles_data();
  void goodFiles();
  void badBinary_data();
  void badBinary();
  void textDiffers_data();
  void textDiffers();
  void loadsTheTextBeside_data();
  void loadsTheTextBeside();
  void unreadableFile();
  void programsExportPlaysItsRows();
};

void TestVboardDataFile::goodFiles_data() {
  QTest::addColumn<QByteArray>("bin");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QList<int>>("durations");
  QTest::newRow("three rows") << H(kBin) << QByteArray(kText) << QList<int>{50, 25, 25};
  // A sequence without rows is still a valid file of two bytes, and its text is the end byte
  // alone.
  QTest::newRow("empty sequence") << H("00FE") << QByteArray("254") << QList<int>{};
  // After duration 6 comes 1, which is read as a channel index and not as a rate code, so the item
  // is index 1 to position 25.
  QTest::newRow("fast step without code") << H("00060119FFFE") << QByteArray("6,1,25,255,254") << QList<int>{6};
}

void TestVboardDataFile::goodFiles() {
  QFETCH(QByteArray, bin);
  QFETCH(QByteArray, text);
  QFETCH(QList<int>, durations);
  const DataFileContent c = ParseDataFile(bin);
  QCOMPARE(c.errors, QStringList());
  QList<int> got;
  // Comparing the durations in order checks both the number of records and where each one begins.
  for (const BoardEvent& r : c.records) got << r.duration;
  QCOMPARE(got, durations);
  QCOMPARE(CompareDataText(bin, text), QStringList());
}

void TestVboardDataFile::badBinary_data() {
  QTest::addColumn<QByteArray>("bin");
  QTest::addColumn<QStringList>("errors");
  QTest::addColumn<int>("records");
  QTest::newRow("empty") << QByteArray() << QStringList{"data_H.bin is empty: no start byte 0, no end byte 254"} << 0;
  // A missing start byte is reported, but the bytes are still read as records: 32 C9 00 82 FF
  // counts as one.
  QTest::newRow("no start byte") << H("32C90082FFFE")
      << QStringList{"data_H.bin does not begin with the start byte 0 (it begins with 50)"} << 1;
  QTest::newRow("no end byte") << H("0032C90082FF") << QStringList{"data_H.bin has no end byte 254"} << 1;
  // Offsets count from 0 and include the start byte, so the second record begins at 1 + 5 = 6. The
  // first record is complete and is kept.
  QTest::newRow("last record cut short") << H("0032C90082FF19DB01")
      << QStringList{"data_H.bin offset 6: message cut short: input ended before its end byte 255 [19 DB 01]",
                     "data_H.bin has no end byte 254"} << 1;
  QTest::newRow("bytes after the end") << H("0019FFFE0102") << QStringList{"data_H.bin has 2 bytes after the end byte 254"} << 1;
  QTest::newRow("channel index 16") << H("0019DB1064FF19FFFE")
      << QStringList{"data_H.bin offset 1: channel index 16 above 15 [19 DB 10 64 FF]"} << 1;
  // The 254 ends both the record and the file, so there is no second error about a missing end
  // byte.
  QTest::newRow("record cut by the end byte") << H("0032C900FE")
      << QStringList{"data_H.bin offset 1: record cut short by the end of data file 254 [32 C9 00]"} << 0;
  // Reading goes on after a bad record: the good one at offset 2 is kept between the faults at 1
  // and 7.
  QTest::newRow("two faults") << H("00FF32C90082FF3201FCFFFE")
      << QStringList{"data_H.bin offset 1: record without a duration [FF]",
                     "data_H.bin offset 7: position 252 above 250 [32 01 FC FF]"} << 1;
}

void TestVboardDataFile::badBinary() {
  QFETCH(QByteArray, bin);
  QFETCH(QStringList, errors);
  QFETCH(int, records);
  const DataFileContent c = ParseDataFile(bin);
  QCOMPARE(c.errors, errors);
  QCOMPARE(int(c.records.size()), records);
}

void TestVboardDataFile::textDiffers_data() {
  QTest::addColumn<QByteArray>("bin");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("errors");
  QTest::newRow("one number differs") << H(kBin) << QByteArray("50,202,0,130,255,25,219,1,100,255,25,255,254")
      << QStringList{"number 2: data_D.txt has 202, data_H.bin has 201"};
  // The 255 before the end is left out, so the first 11 numbers agree, number 12 differs, and the
  // unequal counts are reported on top.
  QTest::newRow("a number missing") << H(kBin) << QByteArray("50,201,0,130,255,25,219,1,100,255,25,254")
      << QStringList{"number 12: data_D.txt has 254, data_H.bin has 255", "data_D.txt has 12 numbers, data_H.bin 13 bytes after its start byte"};
  // A leading 0 shifts every number by one place. Only the three places both sides have are
  // compared; the count covers the fourth.
  QTest::newRow("start byte written") << H("0019FFFE") << QByteArray("0,25,255,254")
      << QStringList{"number 1: data_D.txt has 0, data_H.bin has 25", "number 2: data_D.txt has 25, data_H.bin has 255",
                     "number 3: data_D.txt has 255, data_H.bin has 254", "data_D.txt has 4 numbers, data_H.bin 3 bytes after its start byte"};
  // A fault in the form of the text is reported alone, without a list of differing numbers.
  QTest::newRow("trailing comma") << H("0019FFFE") << QByteArray("25,255,254,")
      << QStringList{"data_D.txt ends with a comma, not with 254"};
  QTest::newRow("line break at the end") << H("0019FFFE") << QByteArray("25,255,254\n")
      << QStringList{"data_D.txt: character 0x0a at offset 10 is neither a digit nor a comma"};
  QTest::newRow("space") << H("0019FFFE") << QByteArray("25, 255,254")
      << QStringList{"data_D.txt: character 0x20 at offset 3 is neither a digit nor a comma"};
  QTest::newRow("empty number") << H("0019FFFE") << QByteArray("25,,255,254")
      << QStringList{"data_D.txt: number 2 is empty"};
  QTest::newRow("not ended by 254") << H("0019FFFE") << QByteArray("25,255")
      << QStringList{"data_D.txt does not end with 254", "data_D.txt has 2 numbers, data_H.bin 3 bytes after its start byte"};
  QTest::newRow("empty text") << H("00FE") << QByteArray() << QStringList{"data_D.txt is empty"};
  // 300 is 256 + 44, and the binary holds 44 (2C). The number therefore gets the message about its
  // size, not the one about differing values.
  QTest::newRow("duration beyond a byte") << H("002CFFFE") << QByteArray("300,255,254")
      << QStringList{"number 1: 300 does not fit in a byte; data_H.bin holds its low 8 bits, 44"};
  QTest::newRow("huge number") << H("00FE") << QByteArray("12345678901,254")
      << QStringList{"data_D.txt: number 1 (12345678901) is too long"};
  // Thirty ones and the closing 254 make 31 numbers, as many as the bytes after the start byte, so
  // the count is not reported as well.
  QByteArray many;
  for (int i = 0; i < 30; ++i) many += "1,";
  QTest::newRow("many differences") << H("00" "0AFF0AFF0AFF0AFF0AFF0AFF0AFF0AFF0AFF0AFF0AFF0AFF0AFF0AFF0AFF" "FE") << many + "254"
      << [] {
           QStringList e;
           // The bytes alternate 10 and 255, so odd places expect 10 and even places 255. Ten of
           // the 30 differences are listed and the other 20 only counted.
           for (int i = 1; i <= 10; ++i)
             e << QStringLiteral("number %1: data_D.txt has 1, data_H.bin has %2").arg(i).arg(i % 2 ? 10 : 255);
           return e << QStringLiteral("and 20 more differences");
         }();
}

void TestVboardDataFile::textDiffers() {
  QFETCH(QByteArray, bin);
  QFETCH(QByteArray, text);
  QFETCH(QStringList, errors);
  QCOMPARE(CompareDataText(bin, text), errors);
}

void TestVboardDataFile::loadsTheTextBeside_data() {
  QTest::addColumn<QString>("binName");
  QTest::addColumn<QString>("textName");  // written beside it; empty: none
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("found");
  QTest::addColumn<bool>("clean");
  QTest::newRow("data_H.bin and data_D.txt") << "data_H.bin" << "data_D.txt" << QByteArray(kText) << true << true;
  QTest::newRow("other name pair") << "dance_H.bin" << "dance_D.txt" << QByteArray(kText) << true << true;
  QTest::newRow("any .bin takes data_D.txt") << "show.bin" << "data_D.txt" << QByteArray(kText) << true << true;
  QTest::newRow("text disagrees") << "data_H.bin" << "data_D.txt" << QByteArray("50,255,254") << true << false;
  QTest::newRow("no text") << "data_H.bin" << "" << QByteArray() << false << true;
  // The 1,254 would not match kBin, so a clean result shows that the text of the other pair was
  // not compared.
  QTest::newRow("text of another pair is not taken") << "dance_H.bin" << "data_D.txt" << QByteArray("1,254") << false << true;
}

void TestVboardDataFile::loadsTheTextBeside() {
  QFETCH(QString, binName);
  QFETCH(QString, textName);
  QFETCH(QByteArray, text);
  QFETCH(bool, found);
  QFETCH(bool, clean);
  QTemporaryDir dir;
  Write(dir.filePath(binName), H(kBin));
  if (!textName.isEmpty()) Write(dir.filePath(textName), text);
  const DataFileCheck check = LoadDataFile(dir.filePath(binName));
  QVERIFY(check.binRead);
  QCOMPARE(check.textFound, found);
  QCOMPARE(check.Clean(), clean);
  // The text has no influence on what is read from the binary: three records come out even where
  // it disagrees or is absent.
  QCOMPARE(int(check.content.records.size()), 3);
  // The path looked for is given even when no text exists there. Taking off the 6 characters of
  // "_H.bin" turns dance_H.bin into dance_D.txt; other names fall back to data_D.txt.
  QCOMPARE(check.textPath, dir.filePath(binName.endsWith("_H.bin") ? binName.left(binName.size() - 6) + "_D.txt"
                                                                   : QStringLiteral("data_D.txt")));
}

void TestVboardDataFile::unreadableFile() {
  QTemporaryDir dir;
  // The folder is empty, so the read fails. That must show up as an error in the content and as
  // not clean, not as an empty file.
  const DataFileCheck check = LoadDataFile(dir.filePath("data_H.bin"));
  QVERIFY(!check.binRead);
  QVERIFY(!check.Clean());
  QCOMPARE(check.content.errors.size(), 1);
  QVERIFY(check.content.errors[0].startsWith("cannot read " + dir.filePath("data_H.bin")));
}

// What the program exports is a clean file for the board, and played record
// by record it puts every channel where each row had it.
void TestVboardDataFile::programsExportPlaysItsRows() {
  // The fixed seed gives the same sequences on every run, so a failure can be repeated.
  std::mt19937 rng(4501);
  for (int file = 0; file < 50; ++file) {
    CBoardDataEncoder encoder;
    std::vector<Pose> rows;
    Pose pose;
    // Channels that no row has moved yet stay at 125 in the expected rows, so the board model must
    // also have them at 125 after Reset().
    pose.fill(125);
    // From 0 to 39 rows, so an empty export can occur too.
    const int count = int(rng() % 40);
    for (int r = 0; r < count; ++r) {
      for (int& p : pose)
        if (rng() % 4 == 0) p = int(rng() % 251);
      encoder.AddRow(120 + int(rng() % 4881), pose);
      rows.push_back(pose);
    }
    encoder.Finish();
    const DataFileContent c = ParseDataFile(encoder.Bin());
    QCOMPARE(c.errors, QStringList());
    QCOMPARE(CompareDataText(encoder.Bin(), encoder.Text()), QStringList());
    // Each row needs its own record, even one in which no channel changed, or the times of the
    // later rows would shift.
    QCOMPARE(c.records.size(), rows.size());
    CBoardMotion motion;
    motion.Reset(0);
    qint64 t = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      motion.Apply(c.records[r], t);
      // Position() is asked at the moment the record's time is up, when the moves must be
      // complete. The same moment is the start of the next record.
      t += c.records[r].duration * kDurationUnitMs;
      for (int ch = 0; ch < kBoardChannels; ++ch) QCOMPARE(motion.Position(ch, t), rows[r][size_t(ch)]);
    }
  }
}

QTEST_GUILESS_MAIN(TestVboardDataFile)
#include "tst_vboard_datafile.moc"
