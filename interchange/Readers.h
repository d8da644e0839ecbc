// The readers of other tools' files. Each takes the file's bytes and the
// options and gives the rows, or throws InterchangeError (nothing is written
// by a reader). None allocates more than its input allows for.
#pragma once

#include "interchange/Interchange.h"

#include <QByteArray>

// The kind of file from its bytes: a header or a shape of its own
// (vsa-bin, which has neither, only when `forced` says so). Throws when the
// content matches no kind or not the one forced.
FileKind DetectFileKind(const QByteArray& bytes, std::optional<FileKind> forced);

Imported ReadOurCsv(const QByteArray& bytes, const ImportOptions& o);
Imported ReadFramesCsv(const QByteArray& bytes, const ImportOptions& o);
Imported ReadVsaCsv(const QByteArray& bytes, const ImportOptions& o);
Imported ReadVsaBin(const QByteArray& bytes, const ImportOptions& o);
Imported ReadBlenderJson(const QByteArray& bytes, const ImportOptions& o);
Imported ReadMaestroXml(const QByteArray& bytes, const ImportOptions& o);
Imported ReadFseq(const QByteArray& bytes, const ImportOptions& o);

// Detects and reads.
Imported ReadInterchange(const QByteArray& bytes, const ImportOptions& o);
