// The open sequence as one document, for everyone who reads or changes it:
// the window and its views (record list, timeline), recording, the sound
// tools and show mode hold it by reference. The storage stays the
// process-wide g_database and g_recordset (sequence/SequenceDb.h); the
// document wraps them and owns what belongs to the open file beside its
// rows: the eases (sequence/EaseStore.h), the edit history
// (sequence/EditHistory.h) and the change signal. No widgets.
//
// Invariants:
//   - one open sequence per process: every document wraps the same storage,
//     so all of them read and change the same file and row set. Nothing but
//     the document and the storage's own operations (create, open, close,
//     copy: sequence/SequenceDb.h) reaches g_database or g_recordset;
//   - every change of rows goes through History(), and each command, undo or
//     redo reaches the file as one transaction before it returns;
//   - Changed fires once for each command, undo or redo that changed rows,
//     after the file and the row set hold the change, with the RowChange it
//     returns; one that changes nothing (Kind::None) or fails fires nothing.
//     Opening or creating a file is no change of rows: whoever opens one
//     reads its rows anew (the window refills its record list);
//   - the history and the eases belong to the file open now: once another
//     file is open (whoever opened it), the history forgets every command at
//     its next use, and the eases are read from the open file at every ask,
//     never held here;
//   - a read of one row moves the row set's current row there, as GoToRow
//     does; Records() leaves it where it was.
#pragma once

#include "sequence/EasedRows.h"
#include "sequence/SequenceDb.h"

#include <QObject>
#include <memory>
#include <vector>

class CEditHistory;
struct RowChange;

class CSequenceDocument : public QObject {
  Q_OBJECT
 public:
  explicit CSequenceDocument(QObject* parent = nullptr);
  ~CSequenceDocument() override;

  bool IsOpen() const;   // a row set is open
  int RowCount() const;  // rows of the open row set
  // The serial of the open file (CSequenceDatabase::Serial), 0 when closed.
  quint64 FileSerial() const;
  // Each row's ease (Linear for rows without one), read from the open file.
  std::vector<Ease> Eases() const;
  // Every row with "总时间" too, in row order; empty when nothing is open.
  // The current row stays where it was. With boards beyond board 1 in use
  // (SetExtraCentres), each row carries their channels (MotionRecord::extra).
  std::vector<MotionRecord> Records();

  // The boards beyond board 1 in use: the 中位 of channels 17, 18, ... in
  // order (none: board 1 alone, and no row carries more).
  void SetExtraCentres(std::vector<int> centres) { m_extraCentres = std::move(centres); }
  const std::vector<int>& ExtraCentres() const { return m_extraCentres; }
  // What the open file's channels 17..128 hold amiss (rows another program
  // changed, entries of no channel or no row), to be named as it opens;
  // empty when nothing is.
  QString ExtraFindingsText() const;

  // The storage itself, for walks with the row set's cursor and for readers
  // of tables kept beside the rows (the beat grid).
  CSequenceRecordset& Rows();
  CSequenceDatabase& Database();

  // The history of changes to the open file's rows: every change goes here.
  CEditHistory& History();

 signals:
  void Changed(const RowChange& change);

 private:
  std::unique_ptr<CEditHistory> m_history;
  std::vector<int> m_extraCentres;
};
