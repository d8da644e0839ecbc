// The export dialog "导出为其他工具的文件": the format (our CSV, frames CSV,
// VSA CSV, FSEQ, Blender JSON), the frames per second of frames, VSA and
// Blender files (empty: the format's default), the ms per frame of FSEQ
// (20, 25 or 50), and the song an FSEQ names in its "mf" (the medium open,
// or none). Fields the format does not use are disabled. "导出" (or Enter)
// checks the fields; "取消", Esc and the close box export nothing.
#pragma once

#include "interchange/Exporters.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

class CExportDlg : public QDialog {
  Q_OBJECT

 public:
  // `song`: the name the FSEQ takes for its "mf", empty when no medium is open.
  explicit CExportDlg(const QString& song, QWidget* parent = nullptr);

  ExportKind Kind() const;
  // The format, fps and step the fields say (after Accept() found them good).
  ExportOptions Options() const { return m_options; }
  // "导出": true when the fields are good (the dialog then ends with OK).
  bool Accept();

  QComboBox* FormatBox() const { return m_format; }
  QLineEdit* FpsField() const { return m_fps; }
  QComboBox* StepBox() const { return m_step; }

 private:
  void EnableForFormat();

  QString m_song;
  ExportOptions m_options;
  QComboBox* m_format = nullptr;
  QLineEdit* m_fps = nullptr;
  QComboBox* m_step = nullptr;
  QLabel* m_songLine = nullptr;
};
