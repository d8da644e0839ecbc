// Lip-sync files read instead of the sound: small Rhubarb TSV and JSON files
// and Papagayo MOHO switch files, good ones giving their cues and their
// per-20 ms openings, bad or cut ones refused with the wrong line; the
// bounds of what a file may give (no cue after the medium's end or the
// ceiling, no file larger than a lip-sync file is), a reading that can be
// stopped, on its own thread too; the mouth table kept in config.ini in its
// own section, every other byte kept.
#include "res/StringsSound.h"
#include "sound/CuesReading.h"
#include "sound/MouthCues.h"
#include "support/Files.h"
#include "support/UnusualFiles.h"

#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace MouthCues;

// Fixed bytes go through Parse, which either gives cues with start times and an end, or an error
// with its line and no cues at all. Targets then turns the cues and a mouth table into one opening
// per 20 ms frame. The later tests wrap that path: BoundsFor sets the latest time a cue may start,
// ReadFile checks size and kind before the text counts, and CCuesReading runs a whole job in the
// background and hands back a finished curve. The table's test stands apart and takes a config
// file through a read, a change, a write and a second read.
class TestSoundCues : public QObject {
  Q_OBJECT

 private slots:
  // The formats end differently. In TSV the closing X has no length, so the end is that X's own
  // start; in JSON the last cue brings its own end; in a MOHO file the last frame lasts one frame
  // more.
  void goodFiles_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shapes");  // the cues' shapes, joined by spaces
    QTest::addColumn<QString>("starts");  // their start times in ms
    QTest::addColumn<int>("endMs");
    QTest::newRow("tsv") << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n0.10\tD\n0.25\tB\n0.40\tX\n") << "X D B X"
                         << "0 100 250 400" << 400;
    // The last X has no line break after it and still counts, because its line is complete. Its
    // start, 180 ms, is the end of the whole.
    QTest::newRow("tsv, CRLF and no last line break")
        << int(Format::RhubarbTsv) << QByteArray("0.00\tA\r\n0.06\tC\r\n0.18\tX") << "A C X" << "0 60 180" << 180;
    // The last X starts at 300 ms and ends at 500, so here the end lies after the last start,
    // unlike in the TSV rows.
    QTest::newRow("json") << int(Format::RhubarbJson)
                          << QByteArray("{\n \"metadata\": {\"duration\": 0.5},\n \"mouthCues\": [\n"
                                        "  { \"start\": 0.00, \"end\": 0.10, \"value\": \"X\" },\n"
                                        "  { \"start\": 0.10, \"end\": 0.30, \"value\": \"D\" },\n"
                                        "  { \"start\": 0.30, \"end\": 0.50, \"value\": \"X\" }\n ]\n}\n")
                          << "X D X" << "0 100 300" << 500;
    // Frames count from 1, so frame n starts at (n - 1) / 24 s: frame 4 at 3 / 24 s = 125 ms and
    // frame 13 at 500 ms. The last cue holds for one frame, to 13 / 24 s = 541.67 ms, rounded to
    // 542.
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
    // No frame rate is passed, so the MOHO row also relies on Parse taking 24 frames per second by
    // default.
    const Cues c = Parse(Format(format), bytes);
    QVERIFY2(c.Ok(), qPrintable(QStringLiteral("line %1: %2").arg(c.errorLine).arg(c.error)));
    QStringList gotShapes, gotStarts;
    for (const Cue& cue : c.cues) {
      gotShapes << cue.shape;
      gotStarts << QString::number(cue.startMs);
    }
    // Comparing the joined lists checks number, order and content at once, and a failure prints
    // both lists whole.
    QCOMPARE(gotShapes.join(' '), shapes);
    QCOMPARE(gotStarts.join(' '), starts);
    QCOMPARE(c.endMs, endMs);
    // Each 20 ms frame takes the opening of the cue in force at its start.
    const Table table = DefaultTable();
    const std::vector<double> t = Targets(c, Format(format), table);
    // A part frame at the end counts as a whole one: 542 ms gives (542 + 19) / 20 = 28 frames,
    // while 400 ms gives exactly 20.
    QCOMPARE(int(t.size()), (endMs + 19) / 20);
    for (size_t i = 0; i < t.size(); ++i) {
      const int ms = int(i) * 20;
      // Finds the last cue that starts at or before the frame. In the first TSV row B starts at
      // 250 ms, so the frame at 240 ms still has D and the one at 260 ms is the first with B.
      size_t k = 0;
      while (k + 1 < c.cues.size() && c.cues[k + 1].startMs <= ms) ++k;
      // The table holds percentages under a key made of format and shape, while Targets gives
      // shares from 0 to 1, hence the division.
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
    // The cut leaves 0.2, which reads as a number and does not go back in time; the line is
    // refused because its shape is gone.
    QTest::newRow("tsv: cut inside a line") << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n0.10\tD\n0.2") << 3;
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
    // The good cues before the wrong line are given up too, so a caller never gets half a file.
    QVERIFY(c.cues.empty());
  }

  // No cue starts after the bounds (the medium's end in the file's own time,
  // or the ceiling without a medium); the last cue's end is held there, and
  // so are the frames made of it.
  void cuesBoundedByTheMedium_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lastMs");
    QTest::addColumn<bool>("byMedium");
    QTest::addColumn<int>("line");  // the line refused, 0: read
    QTest::addColumn<QString>("said");  // the cue's seconds and the limit's, for a refusal
    QTest::addColumn<int>("endMs");
    const int hour = 3600 * 1000;
    // Frame 10,000,000 starts at 9,999,999 / 24 s = 416,666.625 s, which the message gives as
    // 416666.63. The limit is the hour that holds without a medium.
    QTest::newRow("dat: frame 10,000,000 without a medium")
        << int(Format::Papagayo) << QByteArray("MohoSwitch1\n1 rest\n10000000 AI\n") << hour << false << 3
        << "416666.63 3600.00" << 0;
    // Frame 122 starts at 121 / 24 s = 5.04 s, just past the end. The next row's frame 121 starts
    // at exactly 5.00 s and is accepted, so the limit itself is still allowed.
    QTest::newRow("dat: a frame after a 5 s medium")
        << int(Format::Papagayo) << QByteArray("MohoSwitch1\n1 rest\n122 AI\n") << 5000 << true << 3 << "5.04 5.00" << 0;
    // The frame would last until 5042 ms; the end is held at 5000 and the cue is left with no
    // length.
    QTest::newRow("dat: the last frame at the end, its length cut")
        << int(Format::Papagayo) << QByteArray("MohoSwitch1\n1 rest\n121 AI\n") << 5000 << true << 0 << "" << 5000;
    QTest::newRow("tsv: a cue after the medium")
        << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n5.01\tD\n5.20\tX\n") << 5000 << true << 2 << "5.01 5.00" << 0;
    QTest::newRow("tsv: the closing X at the end")
        << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n2.00\tD\n5.00\tX\n") << 5000 << true << 0 << "" << 5000;
    QTest::newRow("tsv: ten hours without a medium")
        << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n36000\tX\n") << hour << false << 2 << "36000.00 3600.00" << 0;
    // Two of the medium's five seconds lie before the file's start, so 3000 ms are left in the
    // file's own time, and the message speaks in that time too.
    QTest::newRow("tsv: placed 2 s into a 5 s medium")
        << int(Format::RhubarbTsv) << QByteArray("0.00\tX\n3.50\tX\n") << 3000 << true << 2 << "3.50 3.00" << 0;
    QTest::newRow("json: a start after the medium")
        << int(Format::RhubarbJson)
        << QByteArray("{\"mouthCues\": [\n{\"start\": 0, \"end\": 1, \"value\": \"A\"},\n"
                      "{\"start\": 7.5, \"end\": 8, \"value\": \"X\"}\n]}")
        << 5000 << true << 3 << "7.50 5.00" << 0;
    // Only a start past the limit is refused; an end past it is cut. 1e300 is far beyond what an
    // int can hold, so the value must be limited before it is converted.
    QTest::newRow("json: an end after the medium, cut")
        << int(Format::RhubarbJson) << QByteArray("{\"mouthCues\": [\n{\"start\": 4.5, \"end\": 1e300, \"value\": \"D\"}\n]}")
        << 5000 << true << 0 << "" << 5000;
  }
  void cuesBoundedByTheMedium() {
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QFETCH(int, lastMs);
    QFETCH(bool, byMedium);
    QFETCH(int, line);
    QFETCH(QString, said);
    QFETCH(int, endMs);
    Bounds bounds;
    bounds.lastMs = lastMs;
    bounds.byMedium = byMedium;
    const Cues c = Parse(Format(format), bytes, 24, bounds);
    if (line > 0) {
      QVERIFY(!c.Ok());
      QCOMPARE(c.errorLine, line);
      const QStringList numbers = said.split(' ');
      // The wording depends on where the limit came from, the medium or the ceiling, so byMedium
      // has to be right as well as lastMs.
      QCOMPARE(c.error, Str::T(byMedium ? Str::kCueAfterMedium : Str::kCueAfterCeiling).arg(numbers[0], numbers[1]));
      QVERIFY(c.cues.empty());
      // A refused result may be passed to Targets without a check: it gives no frames.
      QVERIFY(Targets(c, Format(format), DefaultTable()).empty());
      return;
    }
    QVERIFY2(c.Ok(), qPrintable(c.error));
    QCOMPARE(c.endMs, endMs);
    QCOMPARE(int(Targets(c, Format(format), DefaultTable()).size()), (endMs + 19) / 20);
  }

  // The limit is the medium's length, or an hour if that is 0, less the offset. It stops at 0 when
  // the file is placed after the medium's end, and a medium longer than an hour is not cut to the
  // hour.
  void boundsOfAFilePlacedOnTheMedium_data() {
    QTest::addColumn<qint64>("mediumMs");
    QTest::addColumn<qint64>("offsetMs");
    QTest::addColumn<int>("lastMs");
    QTest::addColumn<bool>("byMedium");
    QTest::newRow("a 5 s medium") << qint64(5000) << qint64(0) << 5000 << true;
    QTest::newRow("placed 2 s in") << qint64(5000) << qint64(2000) << 3000 << true;
    QTest::newRow("placed after its end") << qint64(5000) << qint64(6000) << 0 << true;
    QTest::newRow("a three-hour medium") << qint64(3 * 3600000) << qint64(0) << 3 * 3600000 << true;
    QTest::newRow("no medium: an hour") << qint64(0) << qint64(0) << 3600000 << false;
    QTest::newRow("no medium, placed 10 min in") << qint64(0) << qint64(600000) << 3000000 << false;
  }
  void boundsOfAFilePlacedOnTheMedium() {
    QFETCH(qint64, mediumMs);
    QFETCH(qint64, offsetMs);
    QFETCH(int, lastMs);
    QFETCH(bool, byMedium);
    const Bounds b = BoundsFor(mediumMs, offsetMs);
    QCOMPARE(b.lastMs, lastMs);
    QCOMPARE(b.byMedium, byMedium);
  }

  // At most 1 MiB is read: a larger file is refused as a whole, naming its
  // size and the limit; what is not a plain file is refused without waiting.
  void fileSizeAndKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("1 MiB") << "file" << qint64(1024 * 1024);
    QTest::newRow("1 MiB and a byte") << "file" << qint64(1024 * 1024 + 1);
    QTest::newRow("2 MiB") << "file" << qint64(2 * 1024 * 1024);
    QTest::newRow("a folder") << "folder" << qint64(0);
    QTest::newRow("a pipe") << "pipe" << qint64(0);
  }
  void fileSizeAndKind() {
    QFETCH(QString, kind);
    QFETCH(qint64, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("cues.tsv");
    if (kind == "file") {
      // Good cues, padded with empty lines to the size.
      QByteArray text("0.00\tX\n0.50\tD\n1.00\tX\n");
      // The three lines take 21 bytes and line breaks fill the rest, so the file has exactly the
      // size asked for. The empty lines after the closing X must not count as cues or errors.
      text += QByteArray(bytes - text.size(), '\n');
      WriteRaw(path, text);
    } else if (kind == "folder") {
      QVERIFY(QDir(dir.path()).mkdir("cues.tsv"));
    } else {
      // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
      // here does, so a reader that opens it without care would hang.
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // Has to exist before ReadFile is called, since it is what tells afterwards whether the read
    // got stuck on the pipe.
    CPipeWatch watch(path, 10);
    const Cues c = ReadFile(path, 24, Bounds());
    QVERIFY2(!watch.End(), "the reader waited on the pipe");
    if (kind == "file" && bytes <= 1024 * 1024) {
      QVERIFY2(c.Ok(), qPrintable(c.error));
      QCOMPARE(int(c.cues.size()), 3);
      return;
    }
    QVERIFY(!c.Ok());
    QCOMPARE(c.errorLine, 0);
    QVERIFY(c.cues.empty());
    // The size is rounded up to whole KiB: 1 MiB and a byte gives 1025 against the limit of 1024.
    // Rounded down, the message would name the same number twice.
    if (kind == "file")
      QCOMPARE(c.error, Str::T(Str::kCueTooLarge).arg(path).arg((bytes + 1023) / 1024).arg(1024));
    else
      QCOMPARE(c.error, Str::T(Str::kSoundUnreadable).arg(path));
  }

  // A reading tells how far it has come and stops when told to.
  void readingToldAndStopped() {
    QByteArray text("0.00\tX\n");
    // All of these cues start at the same time, which is accepted: only a time earlier than the
    // one before is refused.
    for (int i = 0; i < 5000; ++i) text += "0.50\tD\n";
    text += "1.00\tX\n";
    QList<int> told;
    const Cues whole = Parse(Format::RhubarbTsv, text, 24, Bounds(), [&](int percent) {
      told << percent;
      return true;
    });
    QVERIFY(whole.Ok());
    QVERIFY(told.size() >= 4);
    QVERIFY(std::is_sorted(told.begin(), told.end()));
    // The last report need not be 100, so a caller must take the end from the result, not from the
    // percentage.
    QVERIFY(told.last() > 50 && told.last() <= 100);
    int asked = 0;
    // The first call answers true and the second false. The count of 2 checked below shows that
    // Parse does not ask again once it has been told to stop.
    const Cues stopped = Parse(Format::RhubarbTsv, text, 24, Bounds(), [&](int) { return ++asked < 2; });
    QVERIFY(stopped.stopped);
    QVERIFY(!stopped.Ok());
    QVERIFY(stopped.cues.empty());
    QCOMPARE(asked, 2);
  }

  // On its own thread: the curve comes from the event loop; stopped at once,
  // nothing comes.
  void readingOnItsOwnThread() {
    QTemporaryDir dir;
    CuesJob job;
    job.path = dir.filePath("cues.tsv");
    WriteRaw(job.path, "0.00\tX\n0.50\tD\n1.00\tX\n");
    job.table = DefaultTable();
    job.options.closed = 100;
    job.options.open = 200;
    CCuesReading reading;
    QSignalSpy finished(&reading, &CCuesReading::Finished);
    reading.Start(job);
    QVERIFY(reading.Busy());
    // Cancel frees the object at once. The wait that follows runs the event loop, so a Finished
    // still on its way would be delivered and counted.
    reading.Cancel();
    QVERIFY(!reading.Busy());
    QTest::qWait(200);
    QCOMPARE(finished.count(), 0);
    // The same object takes a new job straight after a cancelled one, and the cancelled reading
    // must not show up as this one's result.
    reading.Start(job);
    QCOMPARE(finished.count(), 0);  // never on the spot
    QVERIFY(finished.wait(5000));
    QVERIFY(!reading.Busy());
    QVERIFY(reading.Job() == job);
    const CuesCurve c = reading.Take();
    QVERIFY2(c.Ok(), qPrintable(c.error));
    // D (100 %) from 0.5 s: the mouth, shut at first, opens fully.
    QVERIFY(!c.curve.positions.empty());
    // The first cue, X, is shut, which is the closed position of 100; D is fully open, which is
    // the open position of 200.
    QCOMPARE(c.curve.positions.front(), 100);
    QCOMPARE(*std::max_element(c.curve.positions.begin(), c.curve.positions.end()), 200);
    // A file refused gives its line, in the window's words.
    WriteRaw(job.path, "0.00\tX\n9.00\tD\n9.50\tX\n");
    // The signal spy still holds the first Finished, but its wait returns true only for a new one,
    // so the second reading is really waited for.
    job.bounds = BoundsFor(5000, 0);
    reading.Start(job);
    QVERIFY(finished.wait(5000));
    QCOMPARE(reading.Take().error,
             Str::T(Str::kCueLine).arg(2).arg(Str::T(Str::kCueAfterMedium).arg("9.00", "5.00")));
  }

  void tableKeptInItsOwnSection() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("config.ini");
    // config.ini is GBK text.
    const QByteArray head = QStringEncoder("GBK")(QStringLiteral("[通道1]\r\n名称=颌\r\n中位=125\r\n\r\n[口型]\r\n"));
    // Only two entries are written, so every other shape has to come from the defaults when the
    // table is read.
    WriteRaw(ini, head + "Rhubarb-D=80\r\nPapagayo-O=abc\r\n");
    Table t = ReadTable(ini);
    QCOMPARE(t.at("Rhubarb-D"), 80);
    QCOMPARE(t.at("Papagayo-O"), DefaultTable().at("Papagayo-O"));  // not a number: the default
    t["Rhubarb-C"] = 140;                                            // held within 0..100
    // An empty text means that the file was written; otherwise the text is the error.
    QVERIFY(WriteTable(ini, t).isEmpty());
    const QByteArray after = ReadRaw(ini);
    // Compared as bytes, so rewriting the names in another encoding or changing the CRLF line ends
    // would fail here.
    QVERIFY(after.startsWith(head));
    const Table back = ReadTable(ini);
    QCOMPARE(back.at("Rhubarb-C"), 100);
    QCOMPARE(back.at("Rhubarb-D"), 80);
    // The same number of entries as the defaults: none was lost on the way and no unknown key was
    // taken in.
    QCOMPARE(back.size(), DefaultTable().size());
  }
};

QTEST_MAIN(TestSoundCues)
#include "tst_sound_cues.moc"
