// Lip-sync files read instead of the sound: small Rhubarb TSV and JSON files
// and Papagayo MOHO switch files, good ones giving their cues and their
// per-20 ms openings, bad or cut ones refused with the wrong line; the mouth
// table kept in config.ini in its own section, every other byte kept.
#include "sound/MouthCues.h"
#include "support/Files.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace MouthCues;

// Feeds small in-memory cue files to the parser, then checks the resulting curve and the stored
// mouth table. Qt runs a test slot once for each row its matching _data slot adds, so a new case
// needs only a new row. The format travels as an int column and is cast back before Parse. Parsed
// cues go on through Targets with the default table, while refused input must leave an error, a
// line and no cues. The table test stands apart, working on its own temporary config.ini.
class TestSoundCues : public QObject {
  Q_OBJECT

 private slots:
  void goodFiles_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shapes");  // the cues' shapes, joined by spaces
    QTest::addColumn<QString>("starts");  // their start times in ms
    QTest::addColumn<int>("endMs");
    // A TSV line carries only a start time, so the last cue marks the end: endMs is 400, the start
    // of the closing X, which itself gets no 20 ms frame.
    QTest::newRow("tsv") << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n0.10\tD\n0.25\tB\n0.40\tX\n") << "X D B X"
                         << "0 100 250 400" << 400;
    QTest::newRow("tsv, CRLF and no last line break")
        << int(Format::RhubarbTsv) << QByteArray("0.00\tA\r\n0.06\tC\r\n0.18\tX") << "A C X" << "0 60 180" << 180;
    // JSON cues carry their own end, so the closing X lasts from 300 to 500 ms, unlike in TSV.
    QTest::newRow("json") << int(Format::RhubarbJson)
                          << QByteArray("{\n \"metadata\": {\"duration\": 0.5},\n \"mouthCues\": [\n"
                                        "  { \"start\": 0.00, \"end\": 0.10, \"value\": \"X\" },\n"
                                        "  { \"start\": 0.10, \"end\": 0.30, \"value\": \"D\" },\n"
                                        "  { \"start\": 0.30, \"end\": 0.50, \"value\": \"X\" }\n ]\n}\n")
                          << "X D X" << "0 100 300" << 500;
    // Frames count from 1, so frame n starts at (n - 1) * 1000 / 24 ms: frame 4 gives 125 and
    // frame 13 gives 500. The last switch lasts one frame, and 541.67 rounds to 542.
    QTest::newRow("papagayo at 24 fps") << int(Format::Papagayo)
                                        << QByteArray("MohoSwitch1\n1 rest\n4 AI\n10 MBP\n13 rest\n") << "rest AI MBP rest"
                                        << "0 125 375 500" << 542;
  }
  void goodFiles() {
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shapes);
    QFETCH(QString, starts);
    QFETCH(int, endMs);
    const Cues c = Parse(Format(format), bytes);
    QVERIFY2(c.Ok(), qPrintable(QStringLiteral("line %1: %2").arg(c.errorLine).arg(c.error)));
    QStringList gotShapes, gotStarts;
    for (const Cue& cue : c.cues) {
      gotShapes << cue.shape;
      gotStarts << QString::number(cue.startMs);
    }
    QCOMPARE(gotShapes.join(' '), shapes);
    QCOMPARE(gotStarts.join(' '), starts);
    QCOMPARE(c.endMs, endMs);
    // Each 20 ms frame takes the opening of the cue in force at its start.
    const Table table = DefaultTable();
    const std::vector<double> t = Targets(c, Format(format), table);
    // Rounded up, so a partly covered last frame counts: 542 ms gives 28 frames, the last starting
    // at 540.
    QCOMPARE(int(t.size()), (endMs + 19) / 20);
    for (size_t i = 0; i < t.size(); ++i) {
      const int ms = int(i) * 20;
      // Finds the last cue that has started by ms. With the first TSV row, D at 100 is taken by
      // the frame at 100, but B at 250 waits for the frame at 260. Starting at cue 0 relies on the
      // comparisons above having shown that there are cues.
      size_t k = 0;
      while (k + 1 < c.cues.size() && c.cues[k + 1].startMs <= ms) ++k;
      // The table holds percentages and Targets gives fractions, hence the division by 100.
      QCOMPARE(t[i], table.at(Key(Format(format), c.cues[k].shape)) / 100.0);
    }
  }

  void badFilesNameTheWrongLine_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::newRow("tsv: unknown shape") << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n0.10\tQ\n0.20\tX\n") << 2;
    QTest::newRow("tsv: time not a number") << int(Format::RhubarbTsv) << QByteArray("0.00\tX\nabc\tD\n0.20\tX\n") << 2;
    QTest::newRow("tsv: going back in time") << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n0.30\tD\n0.20\tX\n") << 3;
    QTest::newRow("tsv: cut inside a line") << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n0.10\tD\n0.2") << 3;
    // Both lines are well formed; what is refused is ending on D, and the last line present is the
    // one named.
    QTest::newRow("tsv: cut before the closing X") << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n0.10\tD\n") << 2;
    QTest::newRow("tsv: empty") << int(Format::RhubarbTsv) << QByteArray() << 1;
    QTest::newRow("json: cut off") << int(Format::RhubarbJson)
                                   << QByteArray("{\n \"mouthCues\": [\n  { \"start\": 0.00, \"end\": 0.10, \"value\": \"X\" },\n"
                                                 "  { \"start\": 0.10, \"end\"")
                                   << 4;
    QTest::newRow("json: unknown shape") << int(Format::RhubarbJson)
                                         << QByteArray("{\n \"mouthCues\": [\n  { \"start\": 0.00, \"end\": 0.10, \"value\": \"X\" },\n"
                                                       "  { \"start\": 0.10, \"end\": 0.20, \"value\": \"Z\" }\n ]\n}\n")
                                         << 4;
    QTest::newRow("json: end before start") << int(Format::RhubarbJson)
                                            << QByteArray("{\"mouthCues\": [\n{\"start\": 0.5, \"end\": 0.1, \"value\": \"A\"}\n]}")
                                            << 2;
    QTest::newRow("json: no cue list") << int(Format::RhubarbJson) << QByteArray("{\"metadata\": {}}") << 1;
    QTest::newRow("dat: no header") << int(Format::Papagayo) << QByteArray("1 rest\n4 AI\n") << 1;
    QTest::newRow("dat: frame not a number") << int(Format::Papagayo) << QByteArray("MohoSwitch1\n1 rest\nx AI\n") << 3;
    QTest::newRow("dat: unknown shape") << int(Format::Papagayo) << QByteArray("MohoSwitch1\n1 rest\n4 AA\n") << 3;
    QTest::newRow("dat: frames going back") << int(Format::Papagayo) << QByteArray("MohoSwitch1\n5 rest\n4 AI\n") << 3;
    // The line named is the one where the first switch should have stood, just past the header.
    QTest::newRow("dat: header alone") << int(Format::Papagayo) << QByteArray("MohoSwitch1\n") << 2;
  }
  void badFilesNameTheWrongLine() {
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const Cues c = Parse(Format(format), bytes);
    QVERIFY(!c.Ok());
    QCOMPARE(c.errorLine, line);
    QVERIFY(!c.error.isEmpty());
    // Cues read before the bad line are dropped too, so a caller can't end up with half a file.
    QVERIFY(c.cues.empty());
  }

  void tableKeptInItsOwnSection() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("config.ini");
    // config.ini is GBK text.
    const QByteArray head = QStringEncoder("GBK")(QStringLiteral("[通道1]\r\n名称=颌\r\n中位=125\r\n\r\n[口型]\r\n"));
    // The head ends with the mouth section's header, so these two entries fall inside that
    // section.
    WriteRaw(ini, head + "Rhubarb-D=80\r\nPapagayo-O=abc\r\n");
    Table t = ReadTable(ini);
    QCOMPARE(t.at("Rhubarb-D"), 80);
    QCOMPARE(t.at("Papagayo-O"), DefaultTable().at("Papagayo-O"));  // not a number: the default
    t["Rhubarb-C"] = 140;                                            // held within 0..100
    // An empty return means the table was written.
    QVERIFY(WriteTable(ini, t).isEmpty());
    const QByteArray after = ReadRaw(ini);
    // Compares raw bytes, so re-encoding the GBK text, changing its CRLFs or moving the channel
    // section would fail here.
    QVERIFY(after.startsWith(head));
    const Table back = ReadTable(ini);
    QCOMPARE(back.at("Rhubarb-C"), 100);
    QCOMPARE(back.at("Rhubarb-D"), 80);
    // The file began with just two entries, yet the table read back has as many as the defaults.
    QCOMPARE(back.size(), DefaultTable().size());
  }
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestSoundCues)
#include "tst_sound_cues.moc"
