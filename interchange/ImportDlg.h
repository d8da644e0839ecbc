// The import dialog "导入其他工具的文件": the options the kind of file needs,
// told from its content. VSA: frames per second (and tracks per frame for
// BIN frames, which have no header: a file of no known kind is offered as
// those only); Blender: the pulse widths that span each channel's limits;
// FSEQ: the channels taken as ours; Maestro: the sequence taken, the pulse
// widths of the board's 0..250, the channels before and after as the file
// would have them, and whether config.ini takes them (unchecked: it does
// not). "导入" (or Enter) checks every field and names the first that is out
// of its range; "取消", Esc and the close box import nothing.
#pragma once

#include "interchange/Interchange.h"

#include <QByteArray>
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QTableWidget;

// The kind's name as the window shows it.
QString FileKindCaption(FileKind kind);

class CImportDlg : public QDialog {
  Q_OBJECT

 public:
  // `bytes`: the file's content; `detected`: its kind (none: VSA BIN is all
  // it can be read as); `ours`: the channels of config.ini.
  CImportDlg(const QString& sourcePath, const QByteArray& bytes, std::optional<FileKind> detected,
             const ChannelSet& ours, QWidget* parent = nullptr);

  FileKind Kind() const { return m_kind; }
  // What the fields say (after Accept() found them good).
  ImportOptions Options() const;
  // The operator agreed that config.ini takes the file's channels.
  bool WriteChannels() const;

  // "导入": true when every field is within its range (the dialog then ends
  // with the OK result); otherwise the first bad field is named and focused.
  bool Accept();

  QLineEdit* FpsField() const { return m_fps; }
  QLineEdit* TracksField() const { return m_tracks; }
  QLineEdit* UsLowField() const { return m_usLow; }
  QLineEdit* UsHighField() const { return m_usHigh; }
  QComboBox* SequenceBox() const { return m_sequence; }
  QLineEdit* FirstChannelField() const { return m_first; }
  QLineEdit* LastChannelField() const { return m_last; }
  QCheckBox* ApplyChannelsBox() const { return m_apply; }
  QTableWidget* ChannelTable() const { return m_table; }

 private:
  void AddFields(QFormLayout* form);
  void ShowChannelsBeforeAfter();  // Maestro: for the pulse widths in the fields

  QByteArray m_bytes;
  FileKind m_kind;
  ChannelSet m_ours;
  ImportOptions m_options;
  QLineEdit* m_fps = nullptr;
  QLineEdit* m_tracks = nullptr;
  QLineEdit* m_usLow = nullptr;
  QLineEdit* m_usHigh = nullptr;
  QComboBox* m_sequence = nullptr;
  QLineEdit* m_first = nullptr;
  QLineEdit* m_last = nullptr;
  QCheckBox* m_apply = nullptr;
  QTableWidget* m_table = nullptr;
};
