// FSEQ sequence files (xLights, the Falcon Player): version 1, and version
// 2 uncompressed or in zstd or zlib blocks, with or without sparse ranges.
// Little-endian throughout. Reading streams each block through a picker
// that keeps only the chosen channels, so that memory follows the frames
// taken, never the size a header claims.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A version 2 file, uncompressed, no sparse ranges: `channels` bytes per
// frame in `data` (frames one after another), `stepMs` per frame, and an
// "mf" header naming `media` when it is not empty.
QByteArray BuildFseqV2(quint32 channels, int stepMs, const QByteArray& data, const QString& media,
                       quint64 identifier);
