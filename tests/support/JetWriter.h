// A small writer of legacy Jet (.mdb) files, Jet 3 (2 KB pages, names in a
// code page) and Jet 4 (4 KB pages, names in UTF-16), for tests and
// benchmarks: what the old program's engine made, one user table of 16- and
// 32-bit integer columns beside the catalog. Layout (one page each): 0 the
// header, 1 the page maps, 2 the catalog's definition, 3 the catalog's rows,
// 4 the user table's definition, 5... its rows. Real readers (mdbtools) read
// these files; tests check that with mdb-export.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct MotionRecord;

enum class JetFormat { Jet3, Jet4 };

inline constexpr int kJetInteger = 3;  // 16-bit, "Integer"
inline constexpr int kJetLong = 4;     // 32-bit, "Long Integer"

struct JetColumnShape {
  QString name;
  int type = kJetInteger;
};

using JetCell = std::optional<qint32>;  // nullopt: NULL
using JetRow = std::vector<JetCell>;    // one cell per column, in column order

struct JetFixture {
  JetFormat format = JetFormat::Jet4;
  QString tableName = QStringLiteral("DataTable");
  std::vector<JetColumnShape> columns;  // default: the sequence table's 18 columns
  std::vector<JetRow> rows;
  quint32 databaseKey = 0;  // not 0: the header says every page is encrypted

  JetFixture();
  explicit JetFixture(JetFormat f) : JetFixture() { format = f; }
};

// "时间" Integer, "总时间" Long, "通道1".."通道16" Integer, in that order.
std::vector<JetColumnShape> SequenceJetColumns();
// One row of the sequence table's columns from a record.
JetRow SequenceJetRow(const MotionRecord& r);
// A record whose values are a function of `i` (positions 0..250, step times
// 120..5000, total times growing by 20).
MotionRecord SampleRecord(int i);
std::vector<MotionRecord> SampleRecords(int n);  // SampleRecord(0..n-1)
// A file of the sequence table holding `rows`.
JetFixture SequenceFixture(JetFormat format, const std::vector<MotionRecord>& rows);

QByteArray JetFileBytes(const JetFixture& fixture);
// Writes the file (fails the running test when it cannot).
void WriteJetFile(const QString& path, const JetFixture& fixture);
