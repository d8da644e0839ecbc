#include "support/JetWriter.h"

#include "app/Gbk.h"
#include "sequence/SequenceDb.h"

#include <QFile>
#include <QtTest>

#include <cstring>

namespace {

// Column types and flags as the engine stores them.
constexpr int kTypeDateTime = 8;
constexpr int kTypeBinary = 9;
constexpr int kTypeText = 10;
constexpr int kTypeOle = 11;
constexpr int kTypeMemo = 12;
constexpr quint8 kFlagsFixed = 0x03;     // fixed length, nullable
constexpr quint8 kFlagsVariable = 0x02;  // variable length

// Where the format's fields are (page offsets).
struct Layout {
  bool jet3;
  int page;             // page size
  int dataRowCountAt;   // data page: u16 row count, the row offsets follow
  int tdefRowsAt;       // table definition: row count
  int tdefTypeAt;       // table type, then max, variable and total column counts
  int tdefIndexesAt;    // two u32 index counts
  int tdefMapsAt;       // used-pages and free-pages map pointers
  int tdefColumnsAt;    // the column entries
  int columnEntry;      // bytes per column entry
  int mapBitmap;        // bytes of a page map's bitmap
  int maskedHeader;     // bytes of the header masked with RC4
};

Layout LayoutOf(JetFormat f) {
  if (f == JetFormat::Jet3) return {true, 2048, 8, 12, 20, 27, 35, 43, 18, 128, 126};
  return {false, 4096, 12, 16, 40, 47, 55, 63, 25, 64, 128};
}

void Put8(QByteArray& b, int at, quint8 v) { b[at] = char(v); }
void Put16(QByteArray& b, int at, quint16 v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}
void Put32(QByteArray& b, int at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Append16(QByteArray& b, quint16 v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
void AppendSized(QByteArray& b, quint32 v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// A column of a table definition. `fixedAt` is the offset among the fixed
// values (fixed columns), `slot` the variable-length slot (the others).
struct ColumnDef {
  QString name;
  int type;
  int length;  // bytes of a fixed value; the maximum (or 0) for a variable one
  bool fixed;
  int fixedAt = 0;
  int slot = 0;
};

// The catalog's 17 columns, numbered 0..16 in this order.
std::vector<ColumnDef> CatalogColumns(const Layout& l) {
  const int text = l.jet3 ? 255 : 510;
  std::vector<ColumnDef> c = {
      {"Id", kJetLong, 4, true},          {"ParentId", kJetLong, 4, true},
      {"Name", kTypeText, text, false},   {"Type", kJetInteger, 2, true},
      {"DateCreate", kTypeDateTime, 8, true}, {"DateUpdate", kTypeDateTime, 8, true},
      {"Owner", kTypeBinary, 255, false}, {"Flags", kJetLong, 4, true},
      {"Database", kTypeMemo, 0, false},  {"Connect", kTypeMemo, 0, false},
      {"ForeignName", kTypeText, text, false}, {"RmtInfoShort", kTypeBinary, 255, false},
      {"RmtInfoLong", kTypeOle, 0, false}, {"Lv", kTypeOle, 0, false},
      {"LvProp", kTypeOle, 0, false},     {"LvModule", kTypeOle, 0, false},
      {"LvExtra", kTypeOle, 0, false}};
  int fixedAt = 0, slot = 0;
  for (ColumnDef& d : c) {
    if (d.fixed) {
      d.fixedAt = fixedAt;
      fixedAt += d.length;
    } else {
      d.slot = slot++;
    }
  }
  return c;
}

std::vector<ColumnDef> UserColumns(const std::vector<JetColumnShape>& shapes) {
  std::vector<ColumnDef> c;
  int fixedAt = 0;
  for (const JetColumnShape& s : shapes) {
    const int len = s.type == kJetLong ? 4 : 2;
    c.push_back({s.name, s.type, len, true, fixedAt, 0});
    fixedAt += len;
  }
  return c;
}

QByteArray NameBytes(const Layout& l, const QString& name) {
  if (l.jet3) return ToGbk(name);  // the old program handed its GBK bytes to the engine
  QByteArray utf16;
  for (QChar ch : name) Append16(utf16, ch.unicode());
  return utf16;
}

// A table definition page.
QByteArray TableDefinition(const Layout& l, const std::vector<ColumnDef>& cols, bool system,
                           quint32 rows, quint32 usedMap, quint32 freeMap) {
  QByteArray p(l.page, '\0');
  Put8(p, 0, 0x02);
  Put8(p, 1, 0x01);
  if (l.jet3) {
    p[2] = 'V';
    p[3] = 'C';
  }
  Put32(p, 4, 0);  // no next definition page
  Put32(p, l.tdefRowsAt, rows);
  if (!l.jet3) Put8(p, 24, 1);  // autonumber flag
  int variable = 0;
  for (const ColumnDef& c : cols) variable += c.fixed ? 0 : 1;
  Put8(p, l.tdefTypeAt, system ? 0x53 : 0x4E);
  Put16(p, l.tdefTypeAt + 1, quint16(cols.size()));
  Put16(p, l.tdefTypeAt + 3, quint16(variable));
  Put16(p, l.tdefTypeAt + 5, quint16(cols.size()));
  Put32(p, l.tdefIndexesAt, 0);
  Put32(p, l.tdefIndexesAt + 4, 0);
  Put32(p, l.tdefMapsAt, usedMap);
  Put32(p, l.tdefMapsAt + 4, freeMap);

  int at = l.tdefColumnsAt;
  for (size_t i = 0; i < cols.size(); ++i) {
    const ColumnDef& c = cols[i];
    const quint8 flags = c.fixed ? kFlagsFixed : kFlagsVariable;
    if (l.jet3) {
      Put8(p, at + 0, quint8(c.type));
      Put16(p, at + 1, quint16(i));       // column number
      Put16(p, at + 3, quint16(c.slot));  // variable-length slot
      Put16(p, at + 5, quint16(i));       // column index
      Put16(p, at + 7, 0);
      Put16(p, at + 9, 0x409);   // sort order
      Put16(p, at + 11, 0x4E4);  // code page 1252
      Put8(p, at + 13, flags);
      Put16(p, at + 14, quint16(c.fixedAt));
      Put16(p, at + 16, quint16(c.length));
    } else {
      Put8(p, at + 0, quint8(c.type));
      Put32(p, at + 1, 0);
      Put16(p, at + 5, quint16(i));
      Put16(p, at + 7, quint16(c.slot));
      Put16(p, at + 9, quint16(i));
      Put16(p, at + 11, 0x409);
      Put16(p, at + 13, 0);
      Put8(p, at + 15, flags);
      Put8(p, at + 16, 0);
      Put32(p, at + 17, 0);
      Put16(p, at + 21, quint16(c.fixedAt));
      Put16(p, at + 23, quint16(c.length));
    }
    at += l.columnEntry;
  }
  for (const ColumnDef& c : cols) {
    const QByteArray name = NameBytes(l, c.name);
    if (l.jet3) {
      Put8(p, at, quint8(name.size()));
      at += 1;
    } else {
      Put16(p, at, quint16(name.size()));
      at += 2;
    }
    std::memcpy(p.data() + at, name.constData(), size_t(name.size()));
    at += int(name.size());
  }
  Put16(p, at, 0xFFFF);  // no variable-column page maps
  at += 2;
  Put32(p, 8, quint32(at));  // the definition's length, header included
  if (!l.jet3) Put16(p, 2, quint16(l.page - at - 8));
  return p;
}

// One row: column count, fixed values, the variable-length part, NULL mask.
// `values[i]` is the bytes of column i, empty for NULL.
QByteArray Row(const Layout& l, const std::vector<ColumnDef>& cols, const std::vector<QByteArray>& values,
               const std::vector<bool>& present) {
  const int countSize = l.jet3 ? 1 : 2;
  int fixedSize = 0, variable = 0;
  for (const ColumnDef& c : cols) {
    if (c.fixed) fixedSize = std::max(fixedSize, c.fixedAt + c.length);
    else ++variable;
  }
  QByteArray r;
  AppendSized(r, quint32(cols.size()), countSize);
  r.append(QByteArray(fixedSize, '\0'));
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].fixed && present[i])
      std::memcpy(r.data() + countSize + cols[i].fixedAt, values[i].constData(), size_t(cols[i].length));
  if (variable > 0) {
    std::vector<int> starts(size_t(variable), 0);
    for (int slot = 0; slot < variable; ++slot) {
      starts[size_t(slot)] = int(r.size());
      for (size_t i = 0; i < cols.size(); ++i)
        if (!cols[i].fixed && cols[i].slot == slot && present[i]) r.append(values[i]);
    }
    const int eod = int(r.size());
    AppendSized(r, quint32(eod), countSize);
    for (int slot = variable - 1; slot >= 0; --slot) AppendSized(r, quint32(starts[size_t(slot)]), countSize);
    AppendSized(r, quint32(variable), countSize);
  }
  QByteArray mask((int(cols.size()) + 7) / 8, '\0');
  for (size_t i = 0; i < cols.size(); ++i)
    if (present[i]) mask[int(i / 8)] = char(quint8(mask[int(i / 8)]) | (1u << (i % 8)));
  r.append(mask);
  return r;
}

// A data page holding `rows` for the table whose definition is on `owner`.
QByteArray DataPage(const Layout& l, quint32 owner, const std::vector<QByteArray>& rows) {
  QByteArray p(l.page, '\0');
  Put8(p, 0, 0x01);
  Put8(p, 1, 0x01);
  Put32(p, 4, owner);
  Put16(p, l.dataRowCountAt, quint16(rows.size()));
  int end = l.page;  // rows are packed from the end of the page downwards
  int used = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    end -= int(rows[i].size());
    std::memcpy(p.data() + end, rows[i].constData(), size_t(rows[i].size()));
    Put16(p, l.dataRowCountAt + 2 + int(2 * i), quint16(end));
    used += int(rows[i].size());
  }
  const int header = l.dataRowCountAt + 2;
  Put16(p, 2, quint16(l.page - header - 2 * int(rows.size()) - used));
  return p;
}

// A page map row: type 0, start page 0, one bit per page (low bit first).
QByteArray PageMap(const Layout& l, const std::vector<int>& pages) {
  QByteArray m(5 + l.mapBitmap, '\0');
  for (int pg : pages) {
    if (pg >= 8 * l.mapBitmap) qFatal("JetWriter: more pages than a simple page map covers");
    m[5 + pg / 8] = char(quint8(m[5 + pg / 8]) | (1u << (pg % 8)));
  }
  return m;
}

void Rc4(QByteArray& bytes, int from, int length, const quint8* key, int keyLength) {
  quint8 s[256];
  for (int i = 0; i < 256; ++i) s[i] = quint8(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % keyLength]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  for (int n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    bytes[from + n] = char(quint8(bytes[from + n]) ^ s[(s[i] + s[j]) & 0xFF]);
  }
}

QByteArray HeaderPage(const Layout& l, quint32 databaseKey) {
  QByteArray p(l.page, '\0');
  Put8(p, 1, 0x01);
  std::memcpy(p.data() + 4, "Standard Jet DB", 16);  // with its NUL
  Put32(p, 0x14, l.jet3 ? 0 : 1);
  if (l.jet3) Put16(p, 0x3A, 0x409);
  Put16(p, 0x3C, 0x4E4);
  Put32(p, 0x3E, databaseKey);
  if (!l.jet3) {
    Put32(p, 0x6E, 0x409);
    const double created = 45000.5;  // a date in 2023, as a day count
    std::memcpy(p.data() + 0x72, &created, sizeof created);
  }
  static const quint8 key[4] = {0xC7, 0xDA, 0x39, 0x6B};
  Rc4(p, 0x18, l.maskedHeader, key, 4);
  return p;
}

QByteArray IntegerBytes(qint32 v, int length) {
  QByteArray b;
  AppendSized(b, quint32(v), length);
  return b;
}

}  // namespace

JetFixture::JetFixture() : columns(SequenceJetColumns()) {}

std::vector<JetColumnShape> SequenceJetColumns() {
  std::vector<JetColumnShape> c;
  for (int i = 0; i < kSequenceColumnCount; ++i)
    c.push_back({SequenceColumns()[size_t(i)], i == kColTotalTime ? kJetLong : kJetInteger});
  return c;
}

JetRow SequenceJetRow(const MotionRecord& r) {
  JetRow row{r.stepTime, r.totalTime};
  for (int p : r.positions) row.push_back(p);
  return row;
}

MotionRecord SampleRecord(int i) {
  MotionRecord r;
  r.stepTime = 120 + (i * 37) % 4881;
  r.totalTime = i * 20;
  for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = (i * 7 + k * 13) % 251;
  return r;
}

std::vector<MotionRecord> SampleRecords(int n) {
  std::vector<MotionRecord> rows;
  for (int i = 0; i < n; ++i) rows.push_back(SampleRecord(i));
  return rows;
}

JetFixture SequenceFixture(JetFormat format, const std::vector<MotionRecord>& rows) {
  JetFixture fx{format};
  for (const MotionRecord& r : rows) fx.rows.push_back(SequenceJetRow(r));
  return fx;
}

QByteArray JetFileBytes(const JetFixture& fx) {
  const Layout l = LayoutOf(fx.format);
  constexpr quint32 kCatalogDef = 2, kCatalogRows = 3, kTableDef = 4, kFirstData = 5;
  auto pointer = [](quint32 page, quint32 row) { return page << 8 | row; };

  // The user table's rows, as many to a page as fit.
  const std::vector<ColumnDef> userCols = UserColumns(fx.columns);
  std::vector<QByteArray> pages;
  std::vector<QByteArray> onPage;
  int pageBytes = l.dataRowCountAt + 2;
  for (const JetRow& row : fx.rows) {
    std::vector<QByteArray> values;
    std::vector<bool> present;
    for (size_t i = 0; i < userCols.size(); ++i) {
      const JetCell cell = i < row.size() ? row[i] : JetCell{};
      present.push_back(cell.has_value());
      values.push_back(cell ? IntegerBytes(*cell, userCols[i].length) : QByteArray());
    }
    const QByteArray r = Row(l, userCols, values, present);
    if (pageBytes + 2 + r.size() > l.page) {
      pages.push_back(DataPage(l, kTableDef, onPage));
      onPage.clear();
      pageBytes = l.dataRowCountAt + 2;
    }
    onPage.push_back(r);
    pageBytes += 2 + int(r.size());
  }
  if (!onPage.empty()) pages.push_back(DataPage(l, kTableDef, onPage));
  std::vector<int> dataPages;
  for (size_t i = 0; i < pages.size(); ++i) dataPages.push_back(int(kFirstData + i));

  // The catalog: the three containers, itself and the user table.
  const std::vector<ColumnDef> catCols = CatalogColumns(l);
  struct Entry {
    quint32 id, parent;
    QString name;
    quint16 type;
    quint32 flags;
  };
  const std::vector<Entry> entries = {{0x0F000001, 0x0F000000, "Tables", 3, 0x80000000},
                                      {0x0F000002, 0x0F000000, "Databases", 3, 0x80000000},
                                      {0x0F000003, 0x0F000000, "Relationships", 3, 0x80000000},
                                      {2, 0x0F000001, "MSysObjects", 1, 0x80000002},
                                      {kTableDef, 0x0F000001, fx.tableName, 1, 0}};
  std::vector<QByteArray> catalogRows;
  for (const Entry& e : entries) {
    std::vector<QByteArray> values(catCols.size());
    std::vector<bool> present(catCols.size(), false);
    auto set = [&](const char* name, const QByteArray& v) {
      for (size_t i = 0; i < catCols.size(); ++i)
        if (catCols[i].name == QLatin1String(name)) {
          values[i] = v;
          present[i] = true;
        }
    };
    set("Id", IntegerBytes(qint32(e.id), 4));
    set("ParentId", IntegerBytes(qint32(e.parent), 4));
    set("Name", NameBytes(l, e.name));
    set("Type", IntegerBytes(e.type, 2));
    set("Flags", IntegerBytes(qint32(e.flags), 4));
    catalogRows.push_back(Row(l, catCols, values, present));
  }

  // Page 1: the file's free-page map, then the used and free maps of the
  // catalog and of the user table.
  const std::vector<QByteArray> maps = {PageMap(l, {}), PageMap(l, {int(kCatalogRows)}), PageMap(l, {}),
                                        PageMap(l, dataPages), PageMap(l, {})};

  QByteArray file = HeaderPage(l, fx.databaseKey);
  file += DataPage(l, 0, maps);
  file += TableDefinition(l, catCols, true, quint32(entries.size()), pointer(1, 1), pointer(1, 2));
  file += DataPage(l, kCatalogDef, catalogRows);
  file += TableDefinition(l, userCols, false, quint32(fx.rows.size()), pointer(1, 3), pointer(1, 4));
  for (const QByteArray& p : pages) file += p;
  return file;
}

void WriteJetFile(const QString& path, const JetFixture& fixture) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  const QByteArray bytes = JetFileBytes(fixture);
  QCOMPARE(f.write(bytes), bytes.size());
}
