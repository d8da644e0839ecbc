// What the servo board understands on its line: the direct position message
// (1, index, position, 255), the timed move message (2, duration, items, 255)
// and the data file (0, records of duration, items, 255, then 254). The
// decoder takes bytes as they come, split anywhere, and turns them into
// events; anything outside that vocabulary becomes an error event carrying
// its bytes, after which decoding picks up again behind the next end byte 255.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

inline constexpr int kBoardChannels = 16;
inline constexpr int kMaxPosition = 250;
inline constexpr int kMaxDuration = 250;
inline constexpr int kFirstRateCode = 201;
inline constexpr int kLastRateCode = 226;
inline constexpr int kDurationUnitMs = 20;

struct BoardItem {
  int rateCode = 0;  // 201..226; 0 when the item carried none
  int index = 0;     // channel index 0..15 (channel index + 1 in the window)
  int position = 0;  // 0..250
};

enum class BoardEventKind {
  Direct,      // one item, no rate code
  TimedMove,   // duration and 0..16 items
  FileStart,   // byte 0: a data file follows, record by record
  FileRecord,  // one record of a data file: duration and items
  FileEnd,     // byte 254 at a record boundary
  Error        // bytes outside the vocabulary; `error` says why
};

struct BoardEvent {
  BoardEventKind kind = BoardEventKind::Error;
  int duration = 0;              // TimedMove, FileRecord: in 20 ms units
  std::vector<BoardItem> items;  // in the order received (ascending index)
  QByteArray bytes;              // exactly the bytes this event consumed
  QString error;                 // Error only
};

// Every byte fed ends up in exactly one event's `bytes` (once Finish has been
// called), so the events laid end to end give back the input.
class CBoardDecoder {
 public:
  enum class Mode { Line, DataFile };
  explicit CBoardDecoder(Mode start = Mode::Line);

  void Feed(const QByteArray& bytes, std::vector<BoardEvent>& out);
  void Feed(unsigned char byte, std::vector<BoardEvent>& out);
  // End of input: a message begun and not ended is reported as cut short.
  void Finish(std::vector<BoardEvent>& out);

  bool InDataFile() const { return m_inFile; }
  int PendingBytes() const { return int(m_bytes.size()); }

  // Bytes an unended error may hold before it is reported in pieces: more
  // than the longest message (2, duration, 16 three-byte items, 255).
  static constexpr int kMaxErrorBytes = 64;

 private:
  enum class State { Start, DirectIndex, DirectPos, DirectEnd, Duration, Item, ItemIndex, ItemPos, Skip };

  void StartByte(unsigned char b, std::vector<BoardEvent>& out);
  void ItemByte(unsigned char b, std::vector<BoardEvent>& out);
  void Emit(BoardEventKind kind, std::vector<BoardEvent>& out);
  // The bytes so far are wrong: report them when the next 255 comes.
  void Fail(const QString& why);
  // The byte just taken (a 255) ended a message that was not complete.
  void FailHere(const QString& why, std::vector<BoardEvent>& out);
  void EmitError(std::vector<BoardEvent>& out);
  void Reset();

  State m_state = State::Start;
  bool m_inFile = false;
  QByteArray m_bytes;  // of the message under way
  int m_duration = 0;
  int m_rate = 0;
  int m_index = 0;
  int m_lastIndex = -1;
  std::vector<BoardItem> m_items;
  QString m_error;
  bool m_skipped = false;  // part of this error has been reported already
};
