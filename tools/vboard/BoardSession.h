// One virtual board: what arrives on its line is decoded and moves its
// channels, a data file can be played from memory, and every decoded message,
// played record and protocol error becomes a log entry stamped with the
// milliseconds since the board started. Time comes from an injected clock.
#pragma once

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

  // Bytes from the line.
  void Receive(const QByteArray& bytes);
  // The line is closing: a message begun and not ended is reported.
  void FinishLine();

  // Logs the file's format errors and plays its well-formed records from the
  // first, every channel back at 125 first. Returns whether anything plays.
  bool Play(const DataFileCheck& file, bool loop);
  void StopPlay();
  // Plays the records now due; logs the end of a single pass.
  void Tick();
  bool Playing() const { return m_player.Playing(); }
  qint64 NextDueMs() const { return m_player.NextDueMs(); }  // on the clock; -1 when none

  const CBoardMotion& Motion() const { return m_motion; }
  qint64 Now() const { return m_clock(); }
  void Log(const QString& text, bool error = false);

 private:
  void LogAt(qint64 clockMs, const QString& text, bool error);

  Clock m_clock;
  Sink m_sink;
  qint64 m_startMs;
  CBoardDecoder m_decoder;
  CBoardMotion m_motion;
  CDataPlayer m_player;
};
