#include "config/IniFile.h"

#include "app/Gbk.h"
#include "res/Strings.h"
#include "res/StringsConfig.h"
#include "sequence/FileSteps.h"

#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// All text here is code page 936 bytes. A byte 0x81-0xFE leads a two-byte
// character and takes the next byte with it; the trail byte may be "[" (0x5B),
// "\" or "]" (0x5D), so every search and trim steps through whole characters
// and never matches the second half of one.
namespace {

bool IsLeadByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x81 && u <= 0xFE;
}

// Length in bytes of the character starting at i (a lead byte at the very end
// of the text stands alone).
int CharLen(const QByteArray& s, int i) { return IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1; }

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// White space is single-byte, so a white byte at a character boundary is a
// whole character.
QByteArray TrimLeft(const QByteArray& s) {
  int i = 0;
  while (i < s.size() && IsWhite(s[i])) ++i;
  return s.mid(i);
}

QByteArray Trim(const QByteArray& s) {
  const QByteArray t = TrimLeft(s);
  int end = 0;  // just past the last character that is not white
  for (int i = 0; i < t.size();) {
    const int len = CharLen(t, i);
    if (len == 2 || !IsWhite(t[i])) end = i + len;
    i += len;
  }
  return t.left(end);
}

// Index of the first single-byte character `ch` at or after `from` (a
// character boundary), or -1.
int FindChar(const QByteArray& s, char ch, int from) {
  for (int i = from; i < s.size(); i += CharLen(s, i))
    if (s[i] == ch) return i;
  return -1;
}

// `t` is a line with its leading white space trimmed.
bool IsHeader(const QByteArray& t) { return !t.isEmpty() && t[0] == '['; }

// The text between "[" and the first "]" after it, trimmed; empty without "]".
QByteArray SectionName(const QByteArray& t) {
  const int close = FindChar(t, ']', 1);
  return close < 0 ? QByteArray() : Trim(t.mid(1, close - 1));
}

// Key name before the first "=", value after it, both trimmed. A line
// without "=" has the empty key name and its whole text as value.
void SplitKeyLine(const QByteArray& t, QByteArray* key, QByteArray* value) {
  const int eq = FindChar(t, '=', 0);
  if (eq < 0) {
    key->clear();
    *value = Trim(t);
  } else {
    *key = Trim(t.left(eq));
    *value = Trim(t.mid(eq + 1));
  }
}

// Where a key is: the first header named `section`, the first key line named
// `key` below it, and where the section ends (the next header, or the number
// of lines). -1 where there is none.
struct Location {
  int header = -1;
  int key = -1;
  int end = -1;
};

Location Locate(const QList<QByteArray>& lines, const QByteArray& section, const QByteArray& key) {
  Location loc;
  int i = 0;
  for (; i < lines.size(); ++i) {
    const QByteArray t = TrimLeft(lines[i]);
    if (IsHeader(t) && SectionName(t) == section) {
      loc.header = i;
      break;
    }
  }
  if (loc.header < 0) return loc;
  for (i = loc.header + 1; i < lines.size(); ++i) {
    const QByteArray t = TrimLeft(lines[i]);
    if (IsHeader(t)) break;
    QByteArray name, value;
    SplitKeyLine(t, &name, &value);
    if (name == key) {
      loc.key = i;
      break;
    }
  }
  loc.end = i;
  return loc;
}

// The number at the start of a value: white space, an optional sign, decimal
// digits up to the first other character; 0 without digits. Out-of-range
// numbers stop at the nearer end of the 32-bit range.
int LeadingInt(const QByteArray& s) {
  int i = 0;
  while (i < s.size() && IsWhite(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  qint64 v = 0;
  const qint64 cap = qint64(std::numeric_limits<int>::max()) + 1;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > cap) v = cap;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  return int(v);
}

// A value never carries a line break into the file: it is cut at its first
// carriage return or line feed, whichever path it came by. Trail bytes of
// GBK are 0x40 and up, so neither byte is ever half of a character.
QByteArray OneLine(const QByteArray& value) {
  for (int i = 0; i < value.size(); ++i)
    if (value[i] == '\r' || value[i] == '\n') return value.left(i);
  return value;
}

QString KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return Str::T(Str::kIniKindDirectory);
  if (S_ISFIFO(mode)) return Str::T(Str::kIniKindPipe);
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Str::T(Str::kIniKindDevice);
  if (S_ISSOCK(mode)) return Str::T(Str::kIniKindSocket);
  return Str::T(Str::kIniKindOther);
}

QString TooLarge(qint64 size) {
  return Str::T(Str::kIniTooLarge).arg(size).arg(kMaxIniFileBytes);
}

struct RawRead {
  IniReadStatus status = IniReadStatus::Missing;
  QString error;
  QByteArray bytes;
};

RawRead Unreadable(const QString& why) { return {IniReadStatus::Unreadable, why, {}}; }

// The whole file when it is a regular file of at most kMaxIniFileBytes.
// Its kind is looked at before it is opened, since opening a pipe waits for
// a writer and opening a device can act on it (a serial adapter's lines);
// the open itself never waits, and the kind is checked again on what was
// opened, in case the path changed in between. At most one byte more than
// the limit is ever read, so a file that grows while it is read is refused
// too.
RawRead ReadSmallRegularFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};  // nothing there (a dangling link included)
    return Unreadable(Str::T(Str::kIniCannotOpen).arg(qt_error_string(errno)));
  }
  if (!S_ISREG(st.st_mode)) return Unreadable(Str::T(Str::kIniNotRegular).arg(KindOf(st.st_mode)));
  if (st.st_size > kMaxIniFileBytes) return Unreadable(TooLarge(st.st_size));

  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return Unreadable(Str::T(Str::kIniCannotOpen).arg(qt_error_string(errno)));
  }
  RawRead r;
  if (::fstat(fd, &st) != 0) {
    r = Unreadable(Str::T(Str::kIniReadError).arg(qt_error_string(errno)));
  } else if (!S_ISREG(st.st_mode)) {
    r = Unreadable(Str::T(Str::kIniNotRegular).arg(KindOf(st.st_mode)));
  } else {
    // Room for the size the file has now and one byte more, to see its end;
    // a file that has grown since gets room up to the limit and one byte.
    QByteArray bytes(qsizetype(qMin<qint64>(st.st_size, kMaxIniFileBytes) + 1), Qt::Uninitialized);
    qsizetype total = 0;
    int readErrno = 0;
    for (;;) {
      if (total == bytes.size()) {
        if (total > kMaxIniFileBytes) break;
        bytes.resize(qsizetype(kMaxIniFileBytes + 1));
      }
      const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        readErrno = errno;
        break;
      }
      total += n;
    }
    if (readErrno != 0) {
      r = Unreadable(Str::T(Str::kIniReadError).arg(qt_error_string(readErrno)));
    } else if (total > kMaxIniFileBytes) {
      r = Unreadable(TooLarge(qMax<qint64>(st.st_size, total)));
    } else {
      bytes.truncate(total);
      r.status = IniReadStatus::Read;
      r.bytes = bytes;
    }
  }
  ::close(fd);
  return r;
}

// The file's lines without their line breaks, and each line's break as the
// file has it. A line ends at a line feed; a carriage return directly before
// it belongs to the line break; the piece after the last line feed is a line
// (with no break) only when it is not empty.
void SplitLines(const QByteArray& all, QList<QByteArray>* lines, QList<QByteArray>* breaks) {
  lines->clear();
  breaks->clear();
  qsizetype start = 0;
  for (;;) {
    const qsizetype lf = all.indexOf('\n', start);
    if (lf < 0) break;
    const bool cr = lf > start && all[lf - 1] == '\r';
    lines->append(all.mid(start, lf - start - (cr ? 1 : 0)));
    breaks->append(cr ? QByteArray("\r\n") : QByteArray("\n"));
    start = lf + 1;
  }
  if (start < all.size()) {
    lines->append(all.mid(start));
    breaks->append(QByteArray());
  }
}

// The line break new lines get: the file's first one; CR LF, the program's
// own, when the file has none.
QByteArray NewLineOf(const QList<QByteArray>& breaks) {
  for (const QByteArray& b : breaks)
    if (!b.isEmpty()) return b;
  return QByteArrayLiteral("\r\n");
}

}  // namespace

bool CIniSnapshot::HasSection(const QString& section) const { return m_values.contains(ToGbk(section)); }

QStringList CIniSnapshot::Sections() const {
  QStringList names;
  for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) names << FromGbk(it.key());
  names.sort();
  return names;
}

QByteArray CIniSnapshot::GetStringBytes(const QByteArray& section, const QByteArray& key,
                                        const QByteArray& def) const {
  const auto s = m_values.constFind(section);
  if (s == m_values.constEnd()) return def;
  const auto k = s->constFind(key);
  return k == s->constEnd() ? def : *k;
}

QString CIniSnapshot::GetString(const QString& section, const QString& key, const QString& def) const {
  return FromGbk(GetStringBytes(ToGbk(section), ToGbk(key), ToGbk(def)));
}

int CIniSnapshot::GetInt(const QString& section, const QString& key, int def) const {
  return LeadingInt(GetStringBytes(ToGbk(section), ToGbk(key), QByteArray::number(def)));
}

CIniFile::CIniFile() : m_fileName(QStringLiteral("ini.ini")) {}

CIniFile::~CIniFile() {
  m_lines.clear();
  m_breaks.clear();
}

void CIniFile::SetFileName(const QString& path) { m_fileName = path; }

IniReadStatus CIniFile::LoadFile(QByteArray* bytes, QString* error) {
  RawRead raw = ReadSmallRegularFile(m_fileName);
  m_opened = raw.status == IniReadStatus::Read;
  m_unreadable = raw.error;
  if (error) *error = raw.error;
  if (m_opened) {
    SplitLines(raw.bytes, &m_lines, &m_breaks);
    if (bytes) *bytes = raw.bytes;
  }  // otherwise the lines held stay as they were
  return raw.status;
}

CIniSnapshot CIniFile::Read() {
  CIniSnapshot snap;
  snap.m_status = LoadFile(&snap.m_bytes, &snap.m_error);
  if (!snap.Readable()) return snap;
  // One walk gives every key the lookup can find: a key line belongs to the
  // section of the nearest header above it, only the first header of a name
  // is the section, and within it only the first key line of a name is the
  // key. Lines above the first header and under later headers of a name
  // already seen are never read.
  QByteArray section;
  bool reading = false;
  for (const QByteArray& line : std::as_const(m_lines)) {
    const QByteArray t = TrimLeft(line);
    if (IsHeader(t)) {
      section = SectionName(t);
      reading = !snap.m_values.contains(section);
      if (reading) snap.m_values.insert(section, {});
      continue;
    }
    if (!reading) continue;
    QByteArray name, value;
    SplitKeyLine(t, &name, &value);
    QHash<QByteArray, QByteArray>& keys = snap.m_values[section];
    if (!keys.contains(name)) keys.insert(name, value);
  }
  return snap;
}

bool CIniFile::SaveFile() {
  // The whole file goes to a temporary file beside it that is then renamed
  // over it: a crash or a full disk leaves the old file, never a cut one, and
  // a killed write leaves only a name of the program's own, removed at the
  // next start (sequence/WriteLeftovers.h).
  QByteArray out;
  for (qsizetype i = 0; i < m_lines.size(); ++i) {
    out += m_lines[i];
    out += m_breaks[i];
  }
  m_writeError = ReplaceWholeFile(m_fileName, out, &m_opened);
  return m_writeError.isEmpty();
}

void CIniFile::PutValue(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
  const QByteArray line = key + '=' + OneLine(value);
  const Location loc = Locate(m_lines, section, key);
  // A line replaced keeps its own break; new lines take the file's.
  const QByteArray newline = NewLineOf(m_breaks);
  // A last line without a break that new lines follow gets one, and the new
  // last line goes without, so the file still ends as it did.
  const bool openEnd = !m_breaks.isEmpty() && m_breaks.last().isEmpty();
  if (loc.header < 0) {
    if (openEnd) m_breaks.last() = newline;
    m_lines.append('[' + section + ']');
    m_breaks.append(newline);
    m_lines.append(line);
    m_breaks.append(openEnd ? QByteArray() : newline);
  } else if (loc.key >= 0) {
    m_lines[loc.key] = line;
  } else {
    const bool last = openEnd && loc.end == m_lines.size();  // the section ends the file
    if (last) m_breaks.last() = newline;
    m_lines.insert(loc.end, line);  // the last line of the section
    m_breaks.insert(loc.end, last ? QByteArray() : newline);
  }
}

QByteArray CIniFile::GetStringBytes(const QByteArray& section, const QByteArray& key,
                                    const QByteArray& def) {
  if (LoadFile(nullptr, nullptr) != IniReadStatus::Read) return def;
  const Location loc = Locate(m_lines, section, key);
  if (loc.key < 0) return def;
  QByteArray name, value;
  SplitKeyLine(TrimLeft(m_lines[loc.key]), &name, &value);
  return value;
}

void CIniFile::WriteStringBytes(const QByteArray& section, const QByteArray& key,
                                const QByteArray& value) {
  PutValue(section, key, value);
  // The lines held are not the file's when its last load could not read it:
  // writing them would replace what is there with what little they hold.
  if (!m_unreadable.isEmpty()) {
    m_writeError = Str::T(Str::kIniNotRead).arg(m_unreadable);
    return;
  }
  SaveFile();
}

void CIniFile::SetMissingFileEdits(const QList<IniEdit>& edits) { m_missingFileEdits = edits; }

bool CIniFile::WriteStrings(const QList<IniEdit>& edits) {
  QString unreadable;
  const IniReadStatus status = LoadFile(nullptr, &unreadable);
  if (status == IniReadStatus::Unreadable) {
    m_writeError = Str::T(Str::kIniNotRead).arg(unreadable);
    return false;  // nothing edited, nothing written
  }
  if (status == IniReadStatus::Missing && !m_missingFileEdits.isEmpty()) {
    // The file the program makes when there is none comes first, then the edits.
    m_lines.clear();
    m_breaks.clear();
    for (const IniEdit& e : std::as_const(m_missingFileEdits)) PutValue(ToGbk(e.section), ToGbk(e.key), ToGbk(e.value));
  }
  for (const IniEdit& e : edits) PutValue(ToGbk(e.section), ToGbk(e.key), ToGbk(e.value));
  return SaveFile();
}

QString CIniFile::GetString(const QString& section, const QString& key, const QString& def) {
  return FromGbk(GetStringBytes(ToGbk(section), ToGbk(key), ToGbk(def)));
}

int CIniFile::GetInt(const QString& section, const QString& key, int def) {
  return LeadingInt(GetStringBytes(ToGbk(section), ToGbk(key), QByteArray::number(def)));
}

void CIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  WriteStringBytes(ToGbk(section), ToGbk(key), ToGbk(value));
}

void CIniFile::WriteInt(const QString& section, const QString& key, int value) {
  WriteStringBytes(ToGbk(section), ToGbk(key), QByteArray::number(value));
}
