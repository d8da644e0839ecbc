/*
 * Works out which kind of file a byte buffer holds and passes it to the reader for that kind.
 * ReadInterchange checks the size, asks DetectFileKind for the kind and calls one reader;
 * DetectFileKind weighs the content against the kind the caller named, if there is one. Refusals
 * raised here leave as a thrown InterchangeError, so a caller gets a finished Imported or an
 * exception. The channel helpers tell which source channels have a configured place.
 */
#include "interchange/Interchange.h"

#include "interchange/Readers.h"
#include "res/Strings.h"
#include "res/StringsInterchange.h"

namespace {
struct KindName {
  FileKind kind;
  const char* name;
};
const KindName kKindNames[] = {{FileKind::Csv, "csv"},         {FileKind::Frames, "frames"},
                               {FileKind::VsaCsv, "vsa"},      {FileKind::VsaBin, "vsa-bin"},
                               {FileKind::Blender, "blender"}, {FileKind::Maestro, "maestro"},
                               {FileKind::Fseq, "fseq"}};

QByteArray FirstLine(const QByteArray& bytes) {
  const qsizetype end = bytes.indexOf('\n');
  QByteArray line = end < 0 ? bytes : bytes.left(end);
  if (line.endsWith('\r')) line.chop(1);
  if (line.startsWith("\xEF\xBB\xBF")) line.remove(0, 3);
  return line;
}

// At least one digit is needed, so an empty file or one of separators alone is not taken for VSA
// CSV. A letter or a plus sign ends the scan: "1e3" fails at the e.
bool OnlyNumbers(const QByteArray& bytes) {
  bool digit = false;
  for (const char c : bytes) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != ',' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '.' && c != '-' && c != ';')
      return false;
  }
  return digit;
}

// The first match wins. Kinds with a mark of their own are tried first, and bare numbers last, the
// one test that needs every byte to pass.
FileKind KindOfContent(const QByteArray& bytes) {
  if (bytes.startsWith("PSEQ")) return FileKind::Fseq;
  QByteArray head = bytes.left(4096);
  if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
  const QByteArray trimmed = head.trimmed();
  if (trimmed.startsWith('{')) return FileKind::Blender;
  if (trimmed.startsWith('<') && head.contains("UscSettings")) return FileKind::Maestro;
  const QByteArray line = FirstLine(bytes);
  if (line.startsWith(QByteArray(Str::kCsvHeaderStart))) return FileKind::Csv;
  const QByteArray first = line.split(',').front().trimmed().toLower();
  if (first == "ms" || first == "\"ms\"") return FileKind::Frames;
  if (OnlyNumbers(bytes)) return FileKind::VsaCsv;
  Refuse(Str::T(Str::kIxUnknownKind));
}
}  // namespace

QString FileKindName(FileKind kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return QString::fromLatin1(k.name);
  return QString();
}

std::optional<FileKind> FileKindFromName(const QString& name) {
  for (const KindName& k : kKindNames)
    if (name == QLatin1String(k.name)) return k.kind;
  return std::nullopt;
}

void RefuseAtByte(qint64 offset, const QString& reason) {
  throw InterchangeError{Str::T(Str::kIxAtByte).arg(offset).arg(reason)};
}
void RefuseAtLine(qint64 line, const QString& reason) {
  throw InterchangeError{Str::T(Str::kIxAtLine).arg(line).arg(reason)};
}
void Refuse(const QString& reason) { throw InterchangeError{reason}; }

// The pointer leads into o, so it is good only while o lives and extraChannels is left alone. With
// 16 channels of our own, k = 18 gives e = 2, which is channel 19.
const ChannelConfig* CarriedChannel(const ImportOptions& o, int k) {
  if (k >= 0 && k < kChannelCount) return &o.channels[size_t(k)];
  const size_t e = size_t(k - kChannelCount);
  if (k < 0 || e >= o.extraChannels.size() || !o.extraChannels[e]) return nullptr;
  return &*o.extraChannels[e];
}

// Gaps are left out of the count: with 32 extra entries of which the first 16 are empty, n = 40
// counts 16 + 8 = 24.
int CarriedCount(const ImportOptions& o, int n) {
  int carried = 0;
  for (int k = 0; k < n && k < kChannelCount + int(o.extraChannels.size()); ++k) carried += CarriedChannel(o, k) ? 1 : 0;
  return carried;
}

FileKind DetectFileKind(const QByteArray& bytes, std::optional<FileKind> forced) {
  // BIN frames have no header and no shape: only taken when said so.
  if (forced == FileKind::VsaBin) return FileKind::VsaBin;
  const FileKind found = KindOfContent(bytes);
  if (forced && *forced != found) Refuse(Str::T(Str::kIxNotKind).arg(FileKindName(*forced)));
  return found;
}

Imported ReadInterchange(const QByteArray& bytes, const ImportOptions& o) {
  if (bytes.size() > kMaxInterchangeBytes) Refuse(Str::T(Str::kIxTooLarge));
  Imported got;
  switch (DetectFileKind(bytes, o.kind)) {
    case FileKind::Csv: got = ReadOurCsv(bytes, o); break;
    case FileKind::Frames: got = ReadFramesCsv(bytes, o); break;
    case FileKind::VsaCsv: got = ReadVsaCsv(bytes, o); break;
    case FileKind::VsaBin: got = ReadVsaBin(bytes, o); break;
    case FileKind::Blender: got = ReadBlenderJson(bytes, o); break;
    case FileKind::Maestro: got = ReadMaestroXml(bytes, o); break;
    case FileKind::Fseq: got = ReadFseq(bytes, o); break;
  }
  // Exactly 2.0 position steps passes without a note; 2.01 adds one. The rows are kept either way.
  if (got.reduced && got.largestError > 2.0) got.notCarried << Str::T(Str::kIxWideError);
  return got;
}
