// The board's data file, built in memory: "data_H.bin" holds byte 0, one
// record per sequence row (T div 20, the items of the channels that changed
// since the row before, 255) and byte 254; "data_D.txt" holds the same numbers
// in decimal, each followed by a comma, ending with "254" (the start byte has
// no counterpart there). Rows are encoded against the rows before them,
// starting from 125 on every channel, never against what the board was sent.
#pragma once

#include "link/RateCode.h"
#include "safety/SpeedLimit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class CBoardDataEncoder {
 public:
  CBoardDataEncoder();  // the start byte; every previous position 125
  // Each record's limited channels carry no faster a rate code than their
  // limit allows (safety/SpeedLimit.h), against the rows before it; none set:
  // every byte as without limits.
  void SetLimits(const SpeedLimit::Limits& limits) { m_limits = limits; }
  void AddRow(int stepTimeMs, const Pose& pose);
  void Finish();  // the end byte and "254"; no row may follow

  const QByteArray& Bin() const { return m_bin; }
  const QByteArray& Text() const { return m_text; }

 private:
  Pose m_previous;
  QByteArray m_bin;
  QByteArray m_text;
  QByteArray m_items;  // scratch for one row
  SpeedLimit::Limits m_limits{};
};

inline constexpr char kBoardBinName[] = "data_H.bin";
inline constexpr char kBoardTextName[] = "data_D.txt";

// The files of board k: board 1's "data_H.bin" and "data_D.txt", board k of
// 2..8 "data_H_k.bin" and "data_D_k.txt" beside them.
QString BoardBinName(int board);
QString BoardTextName(int board);

// One board's finished encoder, to be written as that board's files.
struct BoardDataFiles {
  int board = 1;
  const CBoardDataEncoder* encoder = nullptr;
};

// What went wrong while writing the two files: the file's name and why. An
// empty name means both were written.
struct BoardDataWriteResult {
  QString file;
  QString why;
  bool Ok() const { return file.isEmpty(); }
};

// Writes "data_D.txt" and "data_H.bin" into `dir`. Each is written to a new
// file beside the old one, synced, and renamed over it only when both are
// complete, so a failure (cannot create, disk full) leaves the old files as
// they were.
BoardDataWriteResult WriteBoardDataFiles(const QString& dir, const CBoardDataEncoder& encoder);
// The same for several boards at once: every file of every board is written
// out before any replaces its old one. Returns the names written, in order
// (each board's text file, then its binary), in `written` when given.
BoardDataWriteResult WriteBoardDataFiles(const QString& dir, const std::vector<BoardDataFiles>& boards,
                                         QStringList* written = nullptr);
