// One virtual board: what arrives on its line is decoded and moves its
// channels, a data file can be played from memory, and every decoded message,
// played record and protocol error becomes a log entry stamped with the
// milliseconds since the board started. Time comes from an injected clock.
// With a line rate set, bytes arrive no faster than the line carries them and
// a message is decoded, acted on and logged when its end byte arrives.
#pragma once

#include "tools/vboard/BoardLine.h"
#include "tools/vboard/BoardMotion.h"
#include "tools/vboard/DataFile.h"
#include "tools/vboard/DataPlayer.h"

#include <QString>
#include <functional>

struct BoardLogEntry {
  qint64 ms = 0;  // since the board started
  QString text;
  bool error = false;
};

// "01 06 5A FF"
QString HexBytes(const QByteArray& bytes);
// "direct ch7 -> 90 [01 06 5A FF]", "error: position 251 above 250 [...]"...
QString DescribeEvent(const BoardEvent& event);
// One line of the log: "<ms> ms  <text>".
QString FormatLogLine(const BoardLogEntry& entry);

class CBoardSession {
 public:
  using Clock = std::function<qint64()>;  // steady milliseconds
  using Sink = std::function<void(const BoardLogEntry&)>;

  explicit CBoardSession(Clock clock, Sink sink = {});
  void SetSink(Sink sink) { m_sink = std::move(sink); }

  // The line's rate in baud (10 bits a byte); 0 (the start): bytes are
  // taken the moment they are written.
  void SetLineRate(qint32 baud) { m_line.SetBaud(baud); }

  // Bytes written to the line now.
  void Receive(const QByteArray& bytes);
  // The line is closing: bytes still on it are taken at once, and a message
  // begun and not ended is reported.
  void FinishLine();

  // Logs the file's format errors and plays its well-formed records from the
  // first, every channel back at 125 first. Returns whether anything plays.
  bool Play(const DataFileCheck& file, bool loop);
  void StopPlay();
  // Takes the bytes that have arrived and plays the records now due; logs
  // the end of a single pass.
  void Tick();
  bool Playing() const { return m_player.Playing(); }
  qint64 NextDueMs() const { return m_player.NextDueMs(); }  // on the clock; -1 when none
  // When the next byte on the line arrives, on the clock; -1 when none is on its way.
  qint64 NextLineMs() const;
  // The sooner of the two; -1 when nothing is to come.
  qint64 NextWakeMs() const;

  const CBoardMotion& Motion() const { return m_motion; }
  qint64 Now() const { return m_clock(); }
  void Log(const QString& text, bool error = false);

 private:
  void LogAt(qint64 clockMs, const QString& text, bool error);
  // Decodes the bytes that have arrived by `clockMs`: each message is acted
  // on and logged at the moment its last byte arrived.
  void TakeArrived(qint64 clockMs);
  void Decode(const std::vector<CBoardLine::Arrived>& bytes, qint64 latestMs);

  Clock m_clock;
  Sink m_sink;
  qint64 m_startMs;
  CBoardLine m_line;
  CBoardDecoder m_decoder;
  CBoardMotion m_motion;
  CDataPlayer m_player;
};
