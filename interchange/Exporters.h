// Writers of other tools' files from a sequence's rows. Our CSV is the rows
// themselves; every other kind samples the board's path (sequence/
// BoardPath.h) from where the data file starts it, eased rows baked into
// the sub-moves the board is sent (sequence/EasedRows.h), so that the file
// shows the motion as the board makes it.
#pragma once

#include "interchange/Interchange.h"

#include <QByteArray>
#include <optional>

enum class ExportKind { Csv, Frames, Vsa, Fseq, Blender };

QString ExportKindName(ExportKind kind);
std::optional<ExportKind> ExportKindFromName(const QString& name);
// From OUT's extension when --format is not given: .csv our CSV, .fseq, .json Blender.
std::optional<ExportKind> ExportKindFromPath(const QString& path);

struct ExportOptions {
  ExportKind kind = ExportKind::Csv;
  double fps = 0;   // frames, VSA, Blender; 0 for the kind's default (50, 30, 30)
  int stepMs = 25;  // FSEQ: 20, 25 or 50
  int usLow = 500, usHigh = 2500;  // Blender: each channel's limits as pulse widths
  ChannelSet channels{};           // names and limits (config.ini)
  // Channels 17.. of the boards config.ini defines (a channel of a board it
  // does not define at its defaults): our CSV and FSEQ carry them when the
  // rows have any (MotionRecord::extra). Empty: board 1 alone.
  std::vector<ChannelConfig> extraChannels;
  QString song;                    // FSEQ's "mf"
  QString sourceName;              // Blender's "file"
};

struct SequenceRows {
  std::vector<MotionRecord> rows;
  std::vector<Ease> eases;  // per row
};

struct Exported {
  QByteArray bytes;
  int rows = 0;    // rows of the sequence
  int frames = 0;  // frames written (rows for our CSV)
};

// The rate of a kind's frames in ms, for these options.
double ExportPeriodMs(const ExportOptions& o);
// Where every channel stands every `periodMs` from the moment the first row
// is sent until the last row's span has ended.
std::vector<std::array<double, kChannelCount>> BoardSamples(const SequenceRows& seq, double periodMs);

// Throws InterchangeError when the sequence is empty or the file would be
// larger than 256 MiB.
Exported ExportRows(const SequenceRows& seq, const ExportOptions& o);
