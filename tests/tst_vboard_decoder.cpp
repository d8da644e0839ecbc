// The virtual board's decoder: the messages the program sends, data files,
// malformed input with recovery, and streams of random bytes.
#include "link/RateCode.h"
#include "tools/vboard/BoardProtocol.h"
#include "tools/vboard/BoardSession.h"

#include <QtTest>
#include <random>

namespace {
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// The description holds the kind, the fields and the raw bytes of an event, so comparing texts
// checks them together and a failure can be read directly.
QStringList Describe(const std::vector<BoardEvent>& events) {
  QStringList out;
  for (const BoardEvent& e : events) out << DescribeEvent(e);
  return out;
}

// A new decoder per call keeps a message left open in one input from running into the next.
// Finish() turns such a rest into an error event; without it the bytes would go unreported.
std::vector<BoardEvent> Decode(const QByteArray& bytes) {
  CBoardDecoder d;
  std::vector<BoardEvent> out;
  d.Feed(bytes, out);
  d.Finish(out);
  return out;
}

// The bytes an event stands for, built from its fields alone.
QByteArray Encode(const BoardEvent& e) {
  QByteArray b;
  // Working from the fields and not from e.bytes is what gives the comparison in randomBytes() its
  // worth: a field decoded wrongly yields other bytes.
  switch (e.kind) {
    case BoardEventKind::Direct:
      return BuildDirect(e.items.at(0).index, e.items.at(0).position);
    case BoardEventKind::FileStart:
      return QByteArray(1, char(kStartOfDataFile));
    case BoardEventKind::FileEnd:
      return QByteArray(1, char(kEndOfDataFile));
    case BoardEventKind::TimedMove:
      b.append(char(kMsgTimedMove));
      // A timed move is its type byte followed by the same layout as a data file record, so both
      // share the code below.
      [[fallthrough]];
    case BoardEventKind::FileRecord:
      b.append(char(e.duration));
      for (const BoardItem& it : e.items) {
        // A rate code of 0 means that the item had none. Written out, the 0 would be read back as
        // channel index 0.
        if (it.rateCode) b.append(char(it.rateCode));
        b.append(char(it.index));
        b.append(char(it.position));
      }
      b.append(char(kEndOfMessage));
      return b;
    // An error has no fields to build bytes from. randomBytes() leaves such events out before it
    // calls this.
    case BoardEventKind::Error:
      break;
  }
  return b;
}

// Every field of a decoded message inside the board's vocabulary.
bool InVocabulary(const BoardEvent& e) {
  if (e.duration < 0 || e.duration > kMaxDuration) return false;
  // Starting at -1 lets index 0 through, while the test against last demands strictly rising
  // indexes and so refuses a repeated channel as well.
  int last = -1;
  for (const BoardItem& it : e.items) {
    if (it.index <= last || it.index >= kBoardChannels) return false;
    if (it.position < 0 || it.position > kMaxPosition) return false;
    if (it.rateCode != 0 && (it.rateCode < kFirstRateCode || it.rateCode > kLastRateCode)) return false;
    last = it.index;
  }
  return true;
}

// The good message that follows most of the malformed ones. Index 6 is shown as ch7, since
// descriptions count channels from 1, and 5A is 90.
const char kDirect7[] = "direct ch7 -> 90 [01 06 5A FF]";
}  // namespace

class TestVboardDecoder : public QObject {
  Q_OBJECT
 private slots:
  void workedExamples_data();
  void workedExamples();
  void splitAnywhere();
  void sendersMessagesDecode();
  void malformed_data();
  void malformed();
  void neverEndedIsReportedInPieces();
  void randomBytes_data();
  void randomBytes();
};

void TestVboardDecoder::workedExamples_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("expected");
  // 0A is 10 units of 20 ms, D5 is rate code 213, 02 is the index of ch3 and C8 is position 200.
  QTest::newRow("single-channel test") << H("020AD502C8FF")
      << QStringList{"timed move 10 (200 ms): ch3 -> 200 rate 213 [02 0A D5 02 C8 FF]"};
  // Channels that do not move are left out, so the indexes jump from 0 to 4 to 15, each with its
  // own rate code before it.
  QTest::newRow("pose with ramp") << H("0232C90082DC0419D00FFAFF")
      << QStringList{"timed move 50 (1000 ms): ch1 -> 130 rate 201, ch5 -> 25 rate 220, "
                     "ch16 -> 250 rate 208 [02 32 C9 00 82 DC 04 19 D0 0F FA FF]"};
  QTest::newRow("fast step, no code") << H("02060119FF")
      << QStringList{"timed move 6 (120 ms): ch2 -> 25 no rate [02 06 01 19 FF]"};
  // A duration followed directly by the end byte is valid: the time passes and no channel moves.
  QTest::newRow("same pose again") << H("0232FF") << QStringList{"timed move 50 (1000 ms): no change [02 32 FF]"};
  QTest::newRow("direct") << H("01065AFF") << QStringList{kDirect7};
  QTest::newRow("data file") << H("0032C90082FF19DB0164FF19FFFE")
      << QStringList{"data file start [00]", "record 50 (1000 ms): ch1 -> 130 rate 201 [32 C9 00 82 FF]",
                     "record 25 (500 ms): ch2 -> 100 rate 219 [19 DB 01 64 FF]",
                     "record 25 (500 ms): no change [19 FF]", "data file end [FE]"};
  // The 254 brings the decoder back to messages, so the next 01 is again the type of a direct
  // message and not a duration.
  QTest::newRow("messages after a data file") << H("0019FFFE01065AFF")
      << QStringList{"data file start [00]", "record 25 (500 ms): no change [19 FF]", "data file end [FE]", kDirect7};
  // Inside a data file 1 and 2 are durations, not message types.
  QTest::newRow("records of duration 1 and 2") << H("0001FF020264FFFE")
      << QStringList{"data file start [00]", "record 1 (20 ms): no change [01 FF]",
                     "record 2 (40 ms): ch3 -> 100 no rate [02 02 64 FF]", "data file end [FE]"};
}

void TestVboardDecoder::workedExamples() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, expected);
  QCOMPARE(Describe(Decode(bytes)), expected);
}

// The same events whatever the line does to the stream: split at every
// point, and byte by byte.
void TestVboardDecoder::splitAnywhere() {
  // Holds each kind of message, a data file and a bad message, so the cuts also fall inside a
  // record and inside the part being skipped.
  const QByteArray all = H("020AD502C8FF" "0232C90082DC0419D00FFAFF" "02060119FF" "0232FF" "01065AFF"
                           "0032C90082FF19DB0164FF19FFFE" "01100000FF" "01065AFF");
  const QStringList whole = Describe(Decode(all));
  // Four timed moves, one direct, five events of the data file, one error and one more direct. The
  // fixed count keeps a decoder that returns nothing from passing the comparisons below.
  QCOMPARE(whole.size(), 12);
  // From 1 to size - 1, so neither piece is empty.
  for (int k = 1; k < all.size(); ++k) {
    CBoardDecoder d;
    std::vector<BoardEvent> out;
    d.Feed(all.left(k), out);
    d.Feed(all.mid(k), out);
    d.Finish(out);
    QCOMPARE(Describe(out), whole);
  }
  CBoardDecoder d;
  std::vector<BoardEvent> out;
  // A plain char may be signed; the cast hands over 255 as 255. Finish() is not needed here,
  // because the stream ends with a complete message and events come out at their end byte.
  for (char c : all) d.Feed(static_cast<unsigned char>(c), out);
  QCOMPARE(Describe(out), whole);
}

// What the program's own senders build decodes to the pose that was sent.
void TestVboardDecoder::sendersMessagesDecode() {
  std::mt19937 rng(7);
  Pose last;
  last.fill(125);
  for (int round = 0; round < 2000; ++round) {
    Pose pose = last;
    for (int& p : pose)
      if (rng() % 3 == 0) p = int(rng() % 251);
    const int stepTime = 120 + int(rng() % 4881);
    // Copied before BuildTimedMove() is given last, so the checks below compare with the pose the
    // message was built from, whatever the call does to last.
    Pose before = last;
    const QByteArray msg = BuildTimedMove(pose, last, stepTime);
    const std::vector<BoardEvent> events = Decode(msg);
    QCOMPARE(int(events.size()), 1);
    const BoardEvent& e = events[0];
    QCOMPARE(e.kind, BoardEventKind::TimedMove);
    // The step time is cut to whole units of 20 ms: 4999 gives 249. The range of 120 to 5000 ms
    // gives 6 to 250, which stays within the highest duration.
    QCOMPARE(e.duration, stepTime / 20);
    Pose decoded = before;
    for (const BoardItem& it : e.items) {
      // A channel that keeps its position must not be sent at all.
      QVERIFY(before[size_t(it.index)] != it.position);
      decoded[size_t(it.index)] = it.position;
      // The rate follows from the distance and the step time, and the direction picks the up or
      // the down code. An item sent without a code has rateCode 0, so 0 must be the expected value
      // there too.
      const int rate = RateOf(std::abs(it.position - before[size_t(it.index)]), stepTime);
      QCOMPARE(it.rateCode, it.position > before[size_t(it.index)] ? UpRateCode(rate) : DownRateCode(rate));
    }
    // Catches what the loop cannot see: a channel that changed but was left out of the message.
    QCOMPARE(decoded, pose);

    const int index = int(rng() % 16), position = int(rng() % 251);
    const std::vector<BoardEvent> direct = Decode(BuildDirect(index, position));
    QCOMPARE(int(direct.size()), 1);
    QCOMPARE(direct[0].kind, BoardEventKind::Direct);
    QCOMPARE(direct[0].items.at(0).index, index);
    QCOMPARE(direct[0].items.at(0).position, position);
  }
}

void TestVboardDecoder::malformed_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("expected");
  // Each bad message is followed by a good one, which must come through.
  const QByteArray good = H("01065AFF");
  // The error takes in everything up to the next 255, so the tail of a bad message is not read as
  // new messages.
  QTest::newRow("direct: channel index 16") << H("01105AFF") + good
      << QStringList{"error: channel index 16 above 15 [01 10 5A FF]", kDirect7};
  QTest::newRow("direct: position 251") << H("0103FBFF") + good
      << QStringList{"error: position 251 above 250 [01 03 FB FF]", kDirect7};
  // The 255 found where the index belongs already ends the message, so nothing more is skipped and
  // the good message survives.
  QTest::newRow("direct: cut before index") << H("01FF") + good
      << QStringList{"error: direct message cut short before its channel index [01 FF]", kDirect7};
  QTest::newRow("direct: cut before position") << H("0103FF") + good
      << QStringList{"error: direct message cut short before its position [01 03 FF]", kDirect7};
  QTest::newRow("direct: not ended") << H("01035000FF") + good
      << QStringList{"error: direct message not ended: 0 where 255 belongs [01 03 50 00 FF]", kDirect7};
  // With no 255 of its own, the bad message runs on to the end byte of the next one. Only the
  // second good message comes through, which is why two are sent.
  QTest::newRow("direct: unended swallows the next message") << H("010350") + good + good
      << QStringList{"error: direct message not ended: 1 where 255 belongs [01 03 50 01 06 5A FF]", kDirect7};
  QTest::newRow("timed: cut before duration") << H("02FF") + good
      << QStringList{"error: timed move cut short before its duration [02 FF]", kDirect7};
  QTest::newRow("timed: duration 251") << H("02FB0119FF") + good
      << QStringList{"error: duration 251 above 250 [02 FB 01 19 FF]", kDirect7};
  QTest::newRow("timed: cut after rate code") << H("020AD5FF") + good
      << QStringList{"error: item cut short after rate code 213 [02 0A D5 FF]", kDirect7};
  QTest::newRow("timed: cut before position") << H("020AD502FF") + good
      << QStringList{"error: item cut short before its position [02 0A D5 02 FF]", kDirect7};
  QTest::newRow("timed: position 253") << H("020AD502FDFF") + good
      << QStringList{"error: position 253 above 250 [02 0A D5 02 FD FF]", kDirect7};
  QTest::newRow("timed: index 16 after a rate code") << H("020AD510C8FF") + good
      << QStringList{"error: channel index 16 above 15 [02 0A D5 10 C8 FF]", kDirect7};
  // 200 lies just below the rate code 201, so it is taken for a channel index and refused as too
  // high. 227 in the row below is refused as being neither.
  QTest::newRow("timed: index 200 without a code") << H("020AC8C8FF") + good
      << QStringList{"error: channel index 200 above 15 [02 0A C8 C8 FF]", kDirect7};
  QTest::newRow("timed: 227 is no rate code") << H("020AE302C8FF") + good
      << QStringList{"error: 227 is neither a rate code nor a channel index [02 0A E3 02 C8 FF]", kDirect7};
  QTest::newRow("timed: channels out of order") << H("020A05100320FF") + good
      << QStringList{"error: channel index 3 out of order after 5 [02 0A 05 10 03 20 FF]", kDirect7};
  // The same index again breaks the rising order, so a repeat gets the message about order.
  QTest::newRow("timed: a channel twice") << H("020AC90510C90520FF") + good
      << QStringList{"error: channel index 5 out of order after 5 [02 0A C9 05 10 C9 05 20 FF]", kDirect7};
  // Here the good message is lost: the stray 7 is skipped together with everything up to the next
  // 255, and that one belongs to the good message.
  QTest::newRow("stray byte") << H("07") + good
      << QStringList{"error: 7 is not a message type [07 01 06 5A FF]"};
  QTest::newRow("stray bytes before an end byte") << H("0708FF") + good
      << QStringList{"error: 7 is not a message type [07 08 FF]", kDirect7};
  // The 255 is its own end, so only this single byte is reported.
  QTest::newRow("lone end byte") << H("FF") + good << QStringList{"error: end byte 255 outside a message [FF]", kDirect7};
  QTest::newRow("254 outside a data file") << H("FEFF") + good
      << QStringList{"error: end of data file 254 outside a data file [FE FF]", kDirect7};
  QTest::newRow("input ends inside a message") << H("0103")
      << QStringList{"error: message cut short: input ended before its end byte 255 [01 03]"};
  // The fault is known at the second byte, but its event waits for an end byte. When the input
  // ends first, Finish() reports the reason and the missing end together.
  QTest::newRow("input ends while skipping") << H("0110")
      << QStringList{"error: channel index 16 above 15; the input ended before an end byte 255 [01 10]"};
  // A bad record does not end the data file: the next byte is read as the duration of a new
  // record.
  QTest::newRow("file: record without duration") << H("00FF19FFFE") + good
      << QStringList{"data file start [00]", "error: record without a duration [FF]",
                     "record 25 (500 ms): no change [19 FF]", "data file end [FE]", kDirect7};
  QTest::newRow("file: duration 252") << H("00FC0119FF19FFFE") + good
      << QStringList{"data file start [00]", "error: duration 252 above 250 [FC 01 19 FF]",
                     "record 25 (500 ms): no change [19 FF]", "data file end [FE]", kDirect7};
  // Values go up to 250, so 254 inside a record can only be the end of the file. It closes the
  // file and is left out of the bytes of the error.
  QTest::newRow("file: record cut by the end byte 254") << H("0032C900FE") + good
      << QStringList{"data file start [00]", "error: record cut short by the end of data file 254 [32 C9 00]",
                     "data file end [FE]", kDirect7};
  // The end byte 254 also stops the skipping after a fault, so the file is closed although the bad
  // record never got its 255.
  QTest::newRow("file: bad record, then the end byte 254") << H("0032C900FBFE") + good
      << QStringList{"data file start [00]", "error: position 251 above 250 [32 C9 00 FB]",
                     "data file end [FE]", kDirect7};
}

void TestVboardDecoder::malformed() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, expected);
  QCOMPARE(Describe(Decode(bytes)), expected);
}

// A message that never ends is reported in pieces of bounded size, and the
// board is back in step after the next 255.
void TestVboardDecoder::neverEndedIsReportedInPieces() {
  QByteArray bytes = H("0110");
  // None of these bytes can end the message. With the two before and the 255 after, 153 bytes are
  // skipped, reported as 64 + 64 + 25.
  bytes += QByteArray(150, char(0x07));
  bytes += H("FF01065AFF");
  const std::vector<BoardEvent> events = Decode(bytes);
  QCOMPARE(int(events.size()), 4);
  QCOMPARE(events[0].error, QStringLiteral("channel index 16 above 15; no end byte 255 in 64 bytes"));
  QCOMPARE(events[1].error, QStringLiteral("still no end byte 255"));
  QCOMPARE(events[2].error, QStringLiteral("skipped up to the end byte 255"));
  QCOMPARE(events[0].bytes.size(), CBoardDecoder::kMaxErrorBytes);
  QCOMPARE(events[1].bytes.size(), CBoardDecoder::kMaxErrorBytes);
  // The pieces joined give the input without the final 4-byte message, so cutting the report up
  // loses and repeats nothing.
  QCOMPARE(events[0].bytes + events[1].bytes + events[2].bytes, bytes.left(bytes.size() - 4));
  QCOMPARE(DescribeEvent(events[3]), QString::fromLatin1(kDirect7));
}

void TestVboardDecoder::randomBytes_data() {
  QTest::addColumn<bool>("vocabularyOnly");
  QTest::newRow("any byte") << false;
  QTest::newRow("bytes of the vocabulary") << true;
}

// Random input never crashes or stalls the decoder: every byte comes out in
// exactly one event, every message it accepts is well formed and means
// exactly its bytes, and a good message afterwards decodes.
void TestVboardDecoder::randomBytes() {
  QFETCH(bool, vocabularyOnly);
  std::mt19937 rng(20261215);
  // 0 and 255 stand in twice so that files and messages begin and end more often. 16 and 251 are
  // the first values past the channel and position ranges, so faults turn up too.
  static const unsigned char kVocabulary[] = {0, 1, 2, 254, 255, 255, 0, 3, 9, 15, 16, 125, 250, 251, 201, 213, 226};
  QByteArray input;
  input.reserve(200000);
  for (int i = 0; i < 200000; ++i)
    input.append(char(vocabularyOnly ? kVocabulary[rng() % sizeof kVocabulary] : (rng() & 0xFF)));

  CBoardDecoder d;
  std::vector<BoardEvent> events;
  // Pieces of 1 to 64 bytes cut messages at random places. mid() returns what is left when the
  // last piece would reach past the end.
  for (int at = 0; at < input.size();) {
    const int n = 1 + int(rng() % 64);
    d.Feed(input.mid(at, n), events);
    at += n;
    // What the decoder holds back stays bounded however long an end byte fails to come.
    QVERIFY(d.PendingBytes() <= CBoardDecoder::kMaxErrorBytes);
  }
  d.Finish(events);

  QByteArray again;
  int messages = 0;
  for (const BoardEvent& e : events) {
    // An event without bytes would not show in the joined comparison below, so it is refused here.
    QVERIFY(!e.bytes.isEmpty());
    again += e.bytes;
    if (e.kind == BoardEventKind::Error) {
      QVERIFY(!e.error.isEmpty());
      QVERIFY(e.bytes.size() <= CBoardDecoder::kMaxErrorBytes);
      continue;
    }
    ++messages;
    QVERIFY2(InVocabulary(e), qPrintable(DescribeEvent(e)));
    // Being in range is not enough: the fields must give back exactly the bytes they were read
    // from, so swapped or dropped values fail.
    QCOMPARE(Encode(e), e.bytes);
  }
  QCOMPARE(again, input);
  if (vocabularyOnly) QVERIFY(messages > 0);  // the stream did reach the message paths

  // Back in step after an end byte (and the end of a data file left open).
  std::vector<BoardEvent> after;
  d.Feed(H("FF"), after);
  // Inside a data file, 01 06 5A FF would be a valid record of duration 1 moving ch7 to 90, so the
  // file has to be closed first.
  if (d.InDataFile()) d.Feed(H("FE"), after);
  d.Feed(H("01065AFF"), after);
  // Only the last event counts, because the 255 and the 254 may bring out events of their own.
  QCOMPARE(DescribeEvent(after.back()), QString::fromLatin1(kDirect7));
}

QTEST_GUILESS_MAIN(TestVboardDecoder)
#include "tst_vboard_decoder.moc"
