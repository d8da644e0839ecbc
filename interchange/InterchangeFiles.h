// Files on disk for the readers and writers: reading a source (a regular
// file of at most 256 MiB), making the new sequence file of an import
// (whole or not at all, never over an existing file), reading a sequence's
// rows for export, and writing an export (whole or not at all).
#pragma once

#include "interchange/Exporters.h"
#include "interchange/Interchange.h"

// The file's bytes, or InterchangeError (not regular, too large, unreadable).
QByteArray ReadSourceFile(const QString& path);
// Reads and imports the file at `path`.
Imported ImportFile(const QString& path, const ImportOptions& o);
// Makes the sequence file `path` (which must not exist) holding the rows and
// their eases; throws CEngineError with the reason otherwise, leaving no file.
void WriteImportedSequence(const QString& path, const Imported& imported);
// The rows and eases of the sequence file at `path` (throws CEngineError).
// With `extraCentres` (ExtraChannelsOfConfig's centres), each row's channels
// 17.. as the file keeps them (sequence/ExtraChannels.h).
SequenceRows ReadSequenceRows(const QString& path, const std::vector<int>& extraCentres = {});
// Writes `bytes` to `path` in one replacement; the reason when it failed.
QString WriteExportFile(const QString& path, const QByteArray& bytes);
// The 16 channels of the config.ini at `path` (the defaults when it is
// absent or unusable).
ChannelSet ChannelsOfConfig(const QString& path);
// Channels 17.. of the boards config.ini defines at `path`, as
// ImportOptions::extraChannels takes them (empty: board 1 alone).
std::vector<std::optional<ChannelConfig>> ExtraChannelsOfConfig(const QString& path);
// The same for an export: a channel of a board not defined at its defaults.
std::vector<ChannelConfig> ExtraChannelConfigs(const QString& path);
std::vector<int> CentresOf(const std::vector<ChannelConfig>& channels);
// Writes the 16 channels into the config.ini at `path` through the store, in
// one replacement of the file; the reason when it failed, empty otherwise.
QString WriteChannelsToConfig(const QString& path, const ChannelSet& channels);
// Whether the file at `path` is one of the kinds read here (or too large to
// tell), told from its content.
bool IsInterchangeFile(const QString& path);
