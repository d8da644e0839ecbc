// Small pieces the sequence handlers share.
#pragma once

#include "link/RateCode.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"

#include <QString>

class QWidget;

// Whether a sequence is open; when none is, tells the operator so.
bool SequenceOpenOrTell(QWidget* parent);

class CSequenceDocument;
// Names once what the file just opened holds amiss in its channels 17..128
// (rows another program changed, odd entries); says nothing when nothing is.
void TellExtraFindings(QWidget* parent, const CSequenceDocument& doc);

// The record list's line for a row: its step time, then its 16 positions.
RecordLine LineOf(int stepTime, const Pose& pose);
// The line of row n of the open row set (the row set moves there).
RecordLine LineOfRow(int n);

// The media time stored with a new row, as add stores it: the media slider's
// position (20 ms steps) in ms. Throws CEngineError when it does not fit
// "总时间".
int MediaTimeMs(int mediaPos);

class CPelmoraDlg;
// The row add and insert make: the window's pose (linked channels derived) and
// interval, at the media slider's time. The window's fields are read first.
MotionRecord WindowPoseRow(CPelmoraDlg& dlg);

// Shows the sequence file dialog (save or open, "mdb", starting at `current`).
// Returns the chosen absolute path, or an empty text when cancelled. The
// process's current folder moves to the chosen file's folder, as the export
// writes there.
QString ChooseSequenceFile(QWidget* parent, bool save, const QString& current);
