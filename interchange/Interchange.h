// Other tools' files in and out: the kinds of file, what an import gives and
// why a file is refused. Plain data, no window.
//
// An import never writes into its source. Dense frames (VSA, frames CSV,
// the Blender add-on, FSEQ) are resampled on the 20 ms grid and cut into
// rows by the one reducer (sequence/MotionReducer.h); our own CSV and a
// Maestro sequence are taken row for row.
#pragma once

#include "config/ChannelConfig.h"
#include "sequence/EasedRows.h"
#include "sequence/SequenceDb.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

enum class FileKind { Csv, Frames, VsaCsv, VsaBin, Blender, Maestro, Fseq };

// The name of a kind for --format ("csv", "frames", "vsa", "vsa-bin",
// "blender", "maestro", "fseq"), and back.
QString FileKindName(FileKind kind);
std::optional<FileKind> FileKindFromName(const QString& name);

// The largest file read or written: 256 MiB.
inline constexpr qint64 kMaxInterchangeBytes = 256LL * 1024 * 1024;

// Why a file was refused: where (a byte offset, or a line) and the reason.
struct InterchangeError {
  QString description;
};
[[noreturn]] void RefuseAtByte(qint64 offset, const QString& reason);
[[noreturn]] void RefuseAtLine(qint64 line, const QString& reason);
[[noreturn]] void Refuse(const QString& reason);

using ChannelSet = std::array<ChannelConfig, kChannelCount>;

struct ImportOptions {
  std::optional<FileKind> kind;  // --format: must agree with the content (vsa-bin: taken as said)
  double fps = 30;               // VSA frames per second
  int tracks = 0;                // VSA BIN tracks per frame
  int usLow = 500, usHigh = 2500;  // Blender pulse widths (and Maestro's) to the board's 0..250
  QString sequence;              // Maestro: the sequence taken, empty for the first
  int firstChannel = 1;          // FSEQ: channels first..last (1-based) to ours
  int lastChannel = 0;           // 0: as many as there are
  bool useFileChannels = false;  // Maestro: map targets to the file's channels (--apply-channels)
  ChannelSet channels{};         // ours: names, limits and centres (config.ini)
  // Channels 17, 18, ... up to the last of the highest board config.ini
  // defines ("[板k]", config/BoardConfig.h); none for a channel of a board
  // it does not define (that channel is not carried). Empty: board 1 alone.
  std::vector<std::optional<ChannelConfig>> extraChannels;
};

// Channel index k (0 is channel 1) as an import carries it: its settings, or
// nullptr when no board defined in config.ini takes it.
const ChannelConfig* CarriedChannel(const ImportOptions& o, int k);
// How many of the source's channels 0..n-1 are carried.
int CarriedCount(const ImportOptions& o, int n);

struct Imported {
  FileKind kind = FileKind::Csv;
  std::vector<MotionRecord> rows;  // with `extra` for channels 17.. when any is carried
  std::vector<Ease> eases;      // per row
  int sourceFrames = 0;         // frames (or lines) read
  bool reduced = false;         // dense frames went through the reducer
  double largestError = 0;      // position steps, board model against the source
  QStringList notCarried;       // what could not be carried, one sentence each
  QString song;                 // FSEQ: the media file named in the header
  QStringList sequences;        // Maestro: the sequences in the file
  std::optional<ChannelSet> fileChannels;  // Maestro: the channels the file defines
};
