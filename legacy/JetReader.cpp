// glib before mdbtools: mdbtools.h includes it inside extern "C".
#include <glib.h>
#include <mdbtools.h>

#include "legacy/JetReader.h"

#include "res/Strings.h"
#include "sequence/CellCheck.h"
#include "res/StringsJet.h"
#include "res/StringsRobust.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

using Str::T;  // texts in the language of the run

[[noreturn]] void Refuse(const QString& path, const QString& why) {
  throw CEngineError{JetRefusal(path, why)};
}

// The environment libmdb reads when it opens a file: Jet 3 names are GBK
// bytes (the old program handed the engine its code page 936 strings while
// the header says 1252), and every text comes back as UTF-8. Set only for
// the length of mdb_open, which is where libmdb reads them (it builds its
// converters there), and restored after; one open at a time.
class CScopedMdbEnvironment {
 public:
  CScopedMdbEnvironment() : m_lock(Mutex()) {
    Set("MDB_JET3_CHARSET", "CP936", m_charset);
    Set("MDBICONV", "UTF-8", m_iconv);
  }
  ~CScopedMdbEnvironment() {
    Restore("MDB_JET3_CHARSET", m_charset);
    Restore("MDBICONV", m_iconv);
  }
  CScopedMdbEnvironment(const CScopedMdbEnvironment&) = delete;
  CScopedMdbEnvironment& operator=(const CScopedMdbEnvironment&) = delete;

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static void Set(const char* name, const char* value, std::optional<std::string>& saved) {
    if (const char* old = std::getenv(name)) saved = std::string(old);
    ::setenv(name, value, 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& saved) {
    if (saved) ::setenv(name, saved->c_str(), 1);
    else ::unsetenv(name);
  }
  std::lock_guard<std::mutex> m_lock;
  std::optional<std::string> m_charset, m_iconv;
};

struct MdbCloser {
  void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
  void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Integer column types a sequence value can come from.
bool IsIntegerType(int type) { return type == MDB_BYTE || type == MDB_INT || type == MDB_LONGINT; }

// A bound column: libmdb writes the current row's value there as text, and
// its length (0 for NULL).
constexpr size_t kBindSize = 64;  // the longest integer text is 11 bytes
struct Bound {
  int sequenceColumn = 0;
  char text[kBindSize] = {};
  int length = 0;
};

}  // namespace

JetSequence ReadJetSequenceHere(const QString& path) {
  const JetSniff sniff = SniffJetFile(path);
  {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Refuse(path, T(Str::kJetCannotRead).arg(f.errorString()));
  }
  if (sniff.kind == JetKind::NotJet) Refuse(path, T(Str::kJetNotJet));
  if (sniff.kind == JetKind::Unsupported) Refuse(path, T(Str::kJetUnknownVersion).arg(sniff.version));

  // Every page is whole: a file cut short is damaged, whatever libmdb would
  // make of its last page.
  const qint64 page = sniff.kind == JetKind::Jet3 ? 2048 : 4096;
  const qint64 size = QFileInfo(path).size();
  if (size < 2 * page || size % page != 0) Refuse(path, T(Str::kJetDamaged).arg(T(Str::kJetDamagedSize)));

  std::unique_ptr<MdbHandle, MdbCloser> mdb;
  {
    CScopedMdbEnvironment env;
    mdb.reset(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
  }
  if (!mdb) Refuse(path, T(Str::kJetDamaged).arg(T(Str::kJetDamagedHeader)));
  // A database key other than 0 means every page after the header is
  // encrypted; the old program never made such files.
  if (mdb->f->db_key != 0) Refuse(path, T(Str::kJetEncrypted));
  if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) Refuse(path, T(Str::kJetDamaged).arg(T(Str::kJetDamagedCatalog)));

  MdbCatalogEntry* entry = nullptr;
  for (guint i = 0; i < mdb->num_catalog; ++i) {
    auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (e->object_type == MDB_TABLE && g_ascii_strcasecmp(e->object_name, "DataTable") == 0) entry = e;
  }
  if (!entry) Refuse(path, T(Str::kJetNoTable));
  std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
  if (!table || !mdb_read_columns(table.get()))
    Refuse(path, T(Str::kJetDamaged).arg(T(Str::kJetDamagedTable)));

  // Columns by name, as for SQLite files; columns this program does not know
  // are not read.
  std::vector<Bound> bound(kSequenceColumnCount);
  mdb_set_bind_size(mdb.get(), kBindSize);
  for (int c = 0; c < kSequenceColumnCount; ++c) {
    const QString& name = SequenceColumns()[size_t(c)];
    int found = -1;
    for (guint i = 0; i < table->num_cols; ++i) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
      if (QString::fromUtf8(col->name) == name) {
        if (!IsIntegerType(col->col_type)) Refuse(path, T(Str::kJetColumnType).arg(name));
        found = int(i);
      }
    }
    if (found < 0) Refuse(path, T(Str::kJetNoColumn).arg(name));
    bound[size_t(c)].sequenceColumn = c;
    mdb_bind_column(table.get(), found + 1, bound[size_t(c)].text, &bound[size_t(c)].length);
  }

  JetSequence out;
  out.kind = sniff.kind;
  out.rows.reserve(qMin<guint>(table->num_rows, 100000));  // the count may be damaged too
  mdb_rewind_table(table.get());
  while (mdb_fetch_row(table.get())) {
    const qint64 line = qint64(out.rows.size()) + 1;  // the record list's line number
    MotionRecord r;
    for (const Bound& b : bound) {
      const QString& name = SequenceColumns()[size_t(b.sequenceColumn)];
      const ColumnBounds bounds = SequenceColumnBounds(b.sequenceColumn);
      const qint64 lo = bounds.lower, hi = bounds.upper;
      const QByteArray text(b.text, qMax(0, qMin(b.length, int(kBindSize) - 1)));
      bool ok = false;
      const qint64 v = text.toLongLong(&ok);
      if (!ok || v < lo || v > hi) {
        // Empty (NULL), a number out of range, or (from an unusual reader) text.
        const QString held = text.isEmpty() ? T(Str::kCellNull)
                             : ok           ? QString::number(v)
                                            : T(Str::kCellText).arg(QString::fromUtf8(text));
        Refuse(path, T(Str::kJetBadCell).arg(line).arg(name, held).arg(lo).arg(hi));
      }
      if (b.sequenceColumn == kColStepTime) r.stepTime = int(v);
      else if (b.sequenceColumn == kColTotalTime) r.totalTime = int(v);
      else r.positions[size_t(b.sequenceColumn - kColChannel1)] = int(v);
    }
    out.rows.push_back(r);
  }
  // libmdb ends a table at an unreadable page as at its end: fewer rows than
  // the definition counts means pages were lost.
  if (out.rows.size() < table->num_rows)
    Refuse(path, T(Str::kJetDamaged).arg(T(Str::kJetDamagedRows).arg(table->num_rows).arg(out.rows.size())));
  return out;
}
