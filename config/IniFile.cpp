#include "config/IniFile.h"

#include "app/Gbk.h"

#include <QFile>
#include <QSaveFile>
#include <limits>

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

}  // namespace

CIniFile::CIniFile() : m_fileName(QStringLiteral("ini.ini")) {}

CIniFile::~CIniFile() { m_lines.clear(); }

void CIniFile::SetFileName(const QString& path) { m_fileName = path; }

bool CIniFile::LoadFile() {
  QFile file(m_fileName);
  m_opened = file.open(QIODevice::ReadOnly);
  if (!m_opened) return false;  // the lines held stay as they were
  const QByteArray all = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  m_lines = all.split('\n');
  // A carriage return directly before a line feed belongs to the line break;
  // the piece after the last line feed is a line only when it is not empty.
  const QByteArray last = m_lines.takeLast();
  for (QByteArray& line : m_lines)
    if (line.endsWith('\r')) line.chop(1);
  if (!last.isEmpty()) m_lines.append(last);
  return true;
}

bool CIniFile::SaveFile() {
  // The whole file goes to a temporary file beside it that is then renamed
  // over it: a crash or a full disk leaves the old file, never a cut one.
  QSaveFile file(m_fileName);
  m_opened = file.open(QIODevice::WriteOnly);
  if (!m_opened) {
    m_writeError = file.errorString();
    return false;
  }
  QByteArray out;
  for (const QByteArray& line : m_lines) {
    out += line;
    out += "\r\n";
  }
  // commit() flushes too but ignores a failed flush (a full disk there would
  // still rename a cut file into place), so the flush is checked here first.
  if (file.write(out) != out.size() || !file.flush() || file.size() != out.size()) {
    m_writeError = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    m_writeError = file.errorString();
    return false;
  }
  m_writeError.clear();
  return true;
}

void CIniFile::PutValue(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
  const QByteArray line = key + '=' + value;
  const Location loc = Locate(m_lines, section, key);
  if (loc.header < 0) {
    m_lines.append('[' + section + ']');
    m_lines.append(line);
  } else if (loc.key >= 0) {
    m_lines[loc.key] = line;
  } else {
    m_lines.insert(loc.end, line);  // last line of the section
  }
}

QByteArray CIniFile::GetStringBytes(const QByteArray& section, const QByteArray& key,
                                    const QByteArray& def) {
  if (!LoadFile()) return def;
  const Location loc = Locate(m_lines, section, key);
  if (loc.key < 0) return def;
  QByteArray name, value;
  SplitKeyLine(TrimLeft(m_lines[loc.key]), &name, &value);
  return value;
}

void CIniFile::WriteStringBytes(const QByteArray& section, const QByteArray& key,
                                const QByteArray& value) {
  PutValue(section, key, value);
  SaveFile();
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
