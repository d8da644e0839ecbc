// Small pieces the sequence handlers share.
#pragma once

#include <QString>

class QWidget;

// Whether a sequence is open; when none is, tells the operator so.
bool SequenceOpenOrTell(QWidget* parent);

// Shows the sequence file dialog (save or open, "mdb", starting at `current`).
// Returns the chosen absolute path, or an empty text when cancelled. The
// process's current folder moves to the chosen file's folder, as the export
// writes there.
QString ChooseSequenceFile(QWidget* parent, bool save, const QString& current);
