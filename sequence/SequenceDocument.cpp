/*
 * Gives callers one object over the process-wide row set and database: reads are forwarded to
 * g_recordset, and what the edit history reports goes out as Changed. Records() walks the shared
 * cursor, so it notes the position first and restores it afterwards.
 */
#include "sequence/SequenceDocument.h"

#include "sequence/EditHistory.h"

CSequenceDocument::CSequenceDocument(QObject* parent)
    : QObject(parent), m_history(std::make_unique<CEditHistory>(g_recordset)) {
  m_history->onChanged = [this](const RowChange& change) { emit Changed(change); };
}

// Defined here because the header only forward-declares CEditHistory, and unique_ptr needs the
// complete type to delete it.
CSequenceDocument::~CSequenceDocument() = default;

bool CSequenceDocument::IsOpen() const { return g_recordset.IsOpen(); }

int CSequenceDocument::RowCount() const { return g_recordset.GetRecordCount(); }

quint64 CSequenceDocument::FileSerial() const { return g_recordset.FileSerial(); }

std::vector<Ease> CSequenceDocument::Eases() const { return g_recordset.Eases(); }

std::vector<MotionRecord> CSequenceDocument::Records() {
  std::vector<MotionRecord> out;
  CSequenceRecordset& rows = g_recordset;
  if (!rows.IsOpen()) return out;
  const int current = rows.CurrentIndex();
  for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
    MotionRecord r;
    r.stepTime = rows.GetFieldValue(kColStepTime);
    r.totalTime = rows.GetFieldValue(kColTotalTime);
    for (int k = 0; k < 16; ++k) r.positions[size_t(k)] = rows.GetFieldValue(kColChannel1 + k);
    out.push_back(r);
  }
  if (!m_extraCentres.empty()) {
    std::vector<std::vector<int>> extra = rows.ExtraPositions(m_extraCentres);
    for (size_t i = 0; i < out.size(); ++i) out[i].extra = std::move(extra[i]);
  }
  // Move counts from the current row, so the walk goes back to row 0 first. With 5 rows and the
  // cursor at EOF (5), Move(5) from row 0 reaches EOF again.
  rows.MoveFirst();
  rows.Move(current);
  return out;
}

CSequenceRecordset& CSequenceDocument::Rows() { return g_recordset; }

CSequenceDatabase& CSequenceDocument::Database() { return g_database; }

CEditHistory& CSequenceDocument::History() { return *m_history; }

QString CSequenceDocument::ExtraFindingsText() const { return ExtraStore::FindingsText(g_recordset.ExtraFindings()); }
