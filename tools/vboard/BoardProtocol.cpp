/*
 * Turns a byte stream into board events, one byte at a time, so a message may be split over
 * several calls of Feed. The state says which byte is expected next; a complete message goes out
 * through Emit, a bad one through EmitError with its bytes and a reason, and both return to the
 * start state. After a bad byte the decoder skips to the next 255 to find its footing again.
 * Whether it is inside a data file is kept apart from the state, because there records come
 * without a type byte. Finish reports what is left when the input ends.
 */
#include "tools/vboard/BoardProtocol.h"

#include "link/RateCode.h"

namespace {
bool IsRateCode(unsigned char b) { return b >= kFirstRateCode && b <= kLastRateCode; }
bool IsIndex(unsigned char b) { return b < kBoardChannels; }
}  // namespace

// Starting in a data file, the first byte is read as a record's duration, with no start byte
// before it.
CBoardDecoder::CBoardDecoder(Mode start) : m_inFile(start == Mode::DataFile) {}

void CBoardDecoder::Feed(const QByteArray& bytes, std::vector<BoardEvent>& out) {
  for (char c : bytes) Feed(static_cast<unsigned char>(c), out);
}

void CBoardDecoder::Feed(unsigned char b, std::vector<BoardEvent>& out) {
  // Inside a data file the end byte 254 ends the file wherever it comes: a
  // record under way is cut short by it.
  if (m_inFile && b == kEndOfDataFile && m_state != State::Start) {
    // While skipping, the reason for the first error is already set and is kept.
    if (m_state != State::Skip) m_error = QStringLiteral("record cut short by the end of data file 254");
    // Sent before the 254 is appended, so the error carries only the broken record and the end of
    // file event only its own byte.
    EmitError(out);
    m_bytes.append(char(b));
    m_inFile = false;
    Emit(BoardEventKind::FileEnd, out);
    return;
  }
  // Appended before it is judged, so an event holds its end byte and an error the byte that caused
  // it.
  m_bytes.append(char(b));
  switch (m_state) {
    case State::Start:
      StartByte(b, out);
      break;
    case State::DirectIndex:
      // Here and in the states below, a 255 in the wrong place already ends the message, so the
      // error goes out at once; after another bad byte the rest must be skipped first.
      if (b == kEndOfMessage)
        FailHere(QStringLiteral("direct message cut short before its channel index"), out);
      else if (!IsIndex(b))
        Fail(QStringLiteral("channel index %1 above 15").arg(b));
      else {
        m_index = b;
        m_state = State::DirectPos;
      }
      break;
    case State::DirectPos:
      if (b == kEndOfMessage)
        FailHere(QStringLiteral("direct message cut short before its position"), out);
      else if (b > kMaxPosition)
        Fail(QStringLiteral("position %1 above 250").arg(b));
      else {
        m_items.push_back(BoardItem{0, m_index, b});
        m_state = State::DirectEnd;
      }
      break;
    case State::DirectEnd:
      if (b == kEndOfMessage)
        Emit(BoardEventKind::Direct, out);
      else
        Fail(QStringLiteral("direct message not ended: %1 where 255 belongs").arg(b));
      break;
    case State::Duration:
      if (b == kEndOfMessage)
        FailHere(QStringLiteral("timed move cut short before its duration"), out);
      else if (b > kMaxDuration)
        Fail(QStringLiteral("duration %1 above 250").arg(b));
      else {
        m_duration = b;
        m_state = State::Item;
      }
      break;
    case State::Item:
      ItemByte(b, out);
      break;
    case State::ItemIndex:
      if (b == kEndOfMessage)
        FailHere(QStringLiteral("item cut short after rate code %1").arg(m_rate), out);
      else if (!IsIndex(b))
        Fail(QStringLiteral("channel index %1 above 15").arg(b));
      else if (int(b) <= m_lastIndex)
        Fail(QStringLiteral("channel index %1 out of order after %2").arg(b).arg(m_lastIndex));
      else {
        m_index = b;
        m_state = State::ItemPos;
      }
      break;
    case State::ItemPos:
      if (b == kEndOfMessage)
        FailHere(QStringLiteral("item cut short before its position"), out);
      else if (b > kMaxPosition)
        Fail(QStringLiteral("position %1 above 250").arg(b));
      else {
        m_items.push_back(BoardItem{m_rate, m_index, b});
        // Indexes must rise within a message, so a repeated channel is refused too: after 3,
        // another 3 fails and 4 passes.
        m_lastIndex = m_index;
        // A rate code covers only the item right after it.
        m_rate = 0;
        m_state = State::Item;
      }
      break;
    case State::Skip:
      if (b == kEndOfMessage) {
        EmitError(out);
      } else if (m_bytes.size() >= kMaxErrorBytes) {
        // Never ended: report what has piled up and go on looking for 255.
        m_error = m_skipped ? QStringLiteral("still no end byte 255")
                            : m_error + QStringLiteral("; no end byte 255 in %1 bytes").arg(kMaxErrorBytes);
        EmitError(out);
        // EmitError has gone back to the start state; without this the rest of the broken message
        // would be read as new ones.
        m_state = State::Skip;
        m_skipped = true;
        // The reason for the bytes still to come, if a 255 ends them before the limit is reached
        // again.
        m_error = QStringLiteral("skipped up to the end byte 255");
      }
      break;
  }
}

void CBoardDecoder::StartByte(unsigned char b, std::vector<BoardEvent>& out) {
  // A record begins with its duration: 50, 3, 200, 255 moves channel 3 to position 200 over 50
  // units. The 254 and 255 are tested before the range, as both lie above the highest duration.
  if (m_inFile) {
    if (b == kEndOfDataFile) {
      m_inFile = false;
      Emit(BoardEventKind::FileEnd, out);
    } else if (b == kEndOfMessage) {
      FailHere(QStringLiteral("record without a duration"), out);
    } else if (b > kMaxDuration) {
      Fail(QStringLiteral("duration %1 above 250").arg(b));
    } else {
      m_duration = b;
      m_state = State::Item;
    }
    return;
  }
  if (b == kMsgDirect) {
    m_state = State::DirectIndex;
  } else if (b == kMsgTimedMove) {
    m_state = State::Duration;
  } else if (b == kStartOfDataFile) {
    // The start byte is a whole event by itself; no 255 follows it.
    m_inFile = true;
    Emit(BoardEventKind::FileStart, out);
  } else if (b == kEndOfMessage) {
    FailHere(QStringLiteral("end byte 255 outside a message"), out);
  } else if (b == kEndOfDataFile) {
    // This 254 ends nothing, so what follows is skipped up to a 255.
    Fail(QStringLiteral("end of data file 254 outside a data file"));
  } else {
    Fail(QStringLiteral("%1 is not a message type").arg(b));
  }
}

void CBoardDecoder::ItemByte(unsigned char b, std::vector<BoardEvent>& out) {
  // Accepted before any item as well: a duration followed directly by 255 gives an event with no
  // items.
  if (b == kEndOfMessage) {
    Emit(m_inFile ? BoardEventKind::FileRecord : BoardEventKind::TimedMove, out);
  } else if (IsRateCode(b)) {
    m_rate = b;
    m_state = State::ItemIndex;
  } else if (IsIndex(b)) {
    // The index came without a rate code, but obeys the same rising order as one that follows a
    // code.
    if (int(b) <= m_lastIndex) {
      Fail(QStringLiteral("channel index %1 out of order after %2").arg(b).arg(m_lastIndex));
    } else {
      m_rate = 0;
      m_index = b;
      m_state = State::ItemPos;
    }
  } else if (b < kFirstRateCode) {
    Fail(QStringLiteral("channel index %1 above 15").arg(b));
  } else {
    Fail(QStringLiteral("%1 is neither a rate code nor a channel index").arg(b));
  }
}

void CBoardDecoder::Finish(std::vector<BoardEvent>& out) {
  // Between messages nothing is left to report.
  if (m_state == State::Start) return;
  if (m_state == State::Skip && m_skipped)
    m_error = QStringLiteral("still no end byte 255 when the input ended");
  else if (m_state == State::Skip)
    m_error += QStringLiteral("; the input ended before an end byte 255");
  else
    m_error = QStringLiteral("message cut short: input ended before its end byte 255");
  EmitError(out);
}

void CBoardDecoder::Emit(BoardEventKind kind, std::vector<BoardEvent>& out) {
  BoardEvent e;
  e.kind = kind;
  e.duration = m_duration;
  // The moved-from list is in no defined state until Reset clears it below.
  e.items = std::move(m_items);
  e.bytes = m_bytes;
  out.push_back(std::move(e));
  Reset();
}

// Sends nothing yet: the bytes up to the 255 are gathered first, so that one error event shows the
// whole broken message.
void CBoardDecoder::Fail(const QString& why) {
  m_error = why;
  m_state = State::Skip;
}

void CBoardDecoder::FailHere(const QString& why, std::vector<BoardEvent>& out) {
  m_error = why;
  EmitError(out);
}

void CBoardDecoder::EmitError(std::vector<BoardEvent>& out) {
  // Nothing may be left when a long run has just been reported at the limit and the input or the
  // data file then ends; no empty error is sent.
  if (!m_bytes.isEmpty()) {
    BoardEvent e;
    e.kind = BoardEventKind::Error;
    e.bytes = m_bytes;
    e.error = m_error;
    out.push_back(std::move(e));
  }
  Reset();
}

// Leaves m_inFile alone, so the next byte in a data file begins another record.
void CBoardDecoder::Reset() {
  m_state = State::Start;
  m_bytes.clear();
  m_items.clear();
  m_duration = 0;
  m_rate = 0;
  m_index = 0;
  // Below every index, so channel 0 passes as the first item.
  m_lastIndex = -1;
  m_error.clear();
  m_skipped = false;
}
