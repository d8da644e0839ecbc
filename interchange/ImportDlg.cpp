/*
 * Asks for the options that one file's kind needs and turns them into an ImportOptions. AddFields
 * creates just the fields of that kind and leaves the other pointers null, and Accept tests those
 * pointers to know what to check. Accept fills m_options only when every check has passed, and
 * Options hands that copy out. For a Maestro file, a table compares our channels with the file's,
 * and it is built again from the kept bytes whenever a pulse width has been edited.
 */
#include "interchange/ImportDlg.h"

#include "app/UiSeam.h"
#include "interchange/OptionFields.h"
#include "interchange/Readers.h"
#include "lang/Language.h"
#include "res/StringsInterchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QString FileKindCaption(FileKind kind) {
  switch (kind) {
    case FileKind::Csv: return Str::T(Str::kIxKindCsv);
    case FileKind::Frames: return Str::T(Str::kIxKindFrames);
    case FileKind::VsaCsv: return Str::T(Str::kIxKindVsaCsv);
    case FileKind::VsaBin: return Str::T(Str::kIxKindVsaBin);
    case FileKind::Blender: return Str::T(Str::kIxKindBlender);
    case FileKind::Maestro: return Str::T(Str::kIxKindMaestro);
    case FileKind::Fseq: return Str::T(Str::kIxKindFseq);
  }
  return QString();
}

namespace {
// A default name ("通道k") in the language of the run, as the window shows it.
QString ChannelCell(int k, const ChannelConfig& c) {
  return Str::T(Str::kIxChannelCell).arg(ShownChannelName(k, c.name)).arg(c.minLimit).arg(c.maxLimit).arg(c.centre);
}
// Compares the same four values that ChannelCell puts into its text.
bool Same(const ChannelConfig& a, const ChannelConfig& b) {
  return a.name == b.name && a.minLimit == b.minLimit && a.maxLimit == b.maxLimit && a.centre == b.centre;
}
}  // namespace

// An undetected kind becomes VsaBin in m_kind, so the rest of the dialog treats it like a detected
// one; only the note below still looks at `detected`.
CImportDlg::CImportDlg(const QString& sourcePath, const QByteArray& bytes, std::optional<FileKind> detected,
                       const ChannelSet& ours, QWidget* parent)
    : QDialog(parent), m_bytes(bytes), m_kind(detected.value_or(FileKind::VsaBin)), m_ours(ours) {
  setWindowTitle(Str::T(Str::kIxImportTitle));
  setWindowIcon(QIcon(QStringLiteral(":/pelmora.png")));
  auto* layout = new QVBoxLayout(this);
  auto* file = new QLabel(Str::T(Str::kIxFileLabel).arg(QFileInfo(sourcePath).fileName()));
  file->setToolTip(sourcePath);
  layout->addWidget(file);
  layout->addWidget(new QLabel(Str::T(Str::kIxKindLabel).arg(FileKindCaption(m_kind))));
  if (!detected) {
    auto* why = new QLabel(Str::T(Str::kIxUnknownAsBin));
    why->setWordWrap(true);
    layout->addWidget(why);
  }
  auto* form = new QFormLayout;
  AddFields(form);
  // True for our CSV and for frames, for which AddFields adds nothing.
  if (form->rowCount() == 0) layout->addWidget(new QLabel(Str::T(Str::kIxNoOptions)));
  layout->addLayout(form);
  // Needs AddFields to have run, because the comparison reads m_usLow and m_usHigh.
  if (m_kind == FileKind::Maestro) {
    m_table = new QTableWidget(0, 3);
    m_table->setAccessibleName(Str::T(Str::kIxChannelsName));
    m_table->setAccessibleDescription(Str::T(Str::kIxChannelsTip));
    m_table->setToolTip(Str::T(Str::kIxChannelsTip));
    m_table->setHorizontalHeaderLabels(
        {Str::T(Str::kIxColumnChannel), Str::T(Str::kIxColumnNow), Str::T(Str::kIxColumnFile)});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setTabKeyNavigation(false);  // Tab leaves the table for the next control
    m_table->setMinimumWidth(520);
    m_table->setMaximumHeight(240);
    layout->addWidget(m_table);
    m_apply = new QCheckBox(Str::T(Str::kIxApplyChannels));
    m_apply->setToolTip(Str::T(Str::kIxApplyTip));
    m_apply->setAccessibleDescription(Str::T(Str::kIxApplyTip));
    layout->addWidget(m_apply);
    // Fills the table for the default widths. It comes after the table and the check box are made,
    // since it writes to both.
    ShowChannelsBeforeAfter();
    // editingFinished comes on Enter or when the field loses focus, so the file is not parsed
    // again at every keystroke.
    for (QLineEdit* e : {m_usLow, m_usHigh})
      connect(e, &QLineEdit::editingFinished, this, &CImportDlg::ShowChannelsBeforeAfter);
  }

  auto* import = new QPushButton(Str::T(Str::kIxImportButton));
  auto* cancel = new QPushButton(Str::T(Str::kIxCancel));
  import->setDefault(true);  // Enter in any field imports
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(import);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Wide enough for its title.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
  // Goes to our Accept rather than QDialog::accept, so a bad field keeps the dialog open.
  connect(import, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Each case sets the pointers of its own fields. A new field needs its check in Accept as well, or
// its value never reaches the options.
void CImportDlg::AddFields(QFormLayout* form) {
  auto add = [&](const char* caption, QLineEdit* field) { form->addRow(OptionLabel(caption, field), field); };
  switch (m_kind) {
    case FileKind::VsaBin:
    case FileKind::VsaCsv:
      m_fps = OptionField(Str::kIxFpsName, Str::kIxFpsTip, QStringLiteral("30"));
      add(Str::kIxFpsLabel, m_fps);
      // Only BIN frames lack a header that could tell how many tracks a frame has, so the CSV kind
      // gets no such field.
      if (m_kind == FileKind::VsaBin) {
        m_tracks = OptionField(Str::kIxTracksName, Str::kIxTracksTip, QString());
        add(Str::kIxTracksLabel, m_tracks);
      }
      break;
    case FileKind::Blender:
    case FileKind::Maestro: {
      const char* tip = m_kind == FileKind::Blender ? Str::kIxUsTip : Str::kIxUsTipMaestro;
      if (m_kind == FileKind::Maestro) {
        m_sequence = new QComboBox;
        m_sequence->setAccessibleName(Str::T(Str::kIxSequenceName));
        m_sequence->setAccessibleDescription(Str::T(Str::kIxSequenceTip));
        m_sequence->setToolTip(Str::T(Str::kIxSequenceTip));
        // Parses the file only for the names of its sequences, so the pulse widths can stay at
        // their defaults here. After a refusal the list stays empty and the dialog still opens.
        try {
          ImportOptions o;
          o.channels = m_ours;
          m_sequence->addItems(ReadMaestroXml(m_bytes, o).sequences);
        } catch (const InterchangeError&) {
          // The window reads the file before it asks; a refusal is told there.
        }
        form->addRow(OptionLabel(Str::kIxSequenceLabel, m_sequence), m_sequence);
      }
      m_usLow = OptionField(Str::kIxUsLowName, tip, QStringLiteral("500"));
      m_usHigh = OptionField(Str::kIxUsHighName, tip, QStringLiteral("2500"));
      add(Str::kIxUsLowLabel, m_usLow);
      add(Str::kIxUsHighLabel, m_usHigh);
      break;
    }
    case FileKind::Fseq:
      m_first = OptionField(Str::kIxFirstName, Str::kIxFirstTip, QStringLiteral("1"));
      // Starts empty, which Accept allows for this field: the import then runs to the file's last
      // channel.
      m_last = OptionField(Str::kIxLastName, Str::kIxLastTip, QString());
      add(Str::kIxFirstLabel, m_first);
      add(Str::kIxLastLabel, m_last);
      break;
    case FileKind::Csv:
    case FileKind::Frames: break;
  }
}

// Reads the whole file again, because the channels it yields depend on the pulse widths in the
// fields.
void CImportDlg::ShowChannelsBeforeAfter() {
  ImportOptions o;
  o.channels = m_ours;
  // toInt gives 0 for text that is no number. An unreadable upper width therefore fails the test
  // below, and the last table stays in view.
  o.usLow = m_usLow->text().toInt();
  o.usHigh = m_usHigh->text().toInt();
  if (o.usLow < 0 || o.usHigh <= o.usLow) return;  // refused by Accept; the table stays
  std::optional<ChannelSet> after;
  try {
    after = ReadMaestroXml(m_bytes, o).fileChannels;
  } catch (const InterchangeError&) {
  }
  // Emptied even when the read failed or gave no channels, so that no rows for earlier widths
  // remain.
  m_table->setRowCount(0);
  if (!after) {
    // The tick itself is left alone here; WriteChannels ignores it while the box is disabled.
    m_apply->setEnabled(false);
    return;
  }
  for (int k = 0; k < kChannelCount; ++k) {
    const ChannelConfig &now = m_ours[size_t(k)], &file = (*after)[size_t(k)];
    if (Same(now, file)) continue;  // only the channels the file changes
    // Rows and channels do not match by index, because equal channels are skipped. If only channel
    // 3 differs, it is in row 0, and the first column tells its number.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(QString::number(k + 1)));
    m_table->setItem(row, 1, new QTableWidgetItem(ChannelCell(k + 1, now)));
    m_table->setItem(row, 2, new QTableWidgetItem(ChannelCell(k + 1, file)));
  }
  // With no differing channel there is nothing to write, so the box is disabled and its tick
  // cleared. The tick then does not come back by itself when other widths bring differences.
  m_apply->setEnabled(m_table->rowCount() > 0);
  if (!m_apply->isEnabled()) m_apply->setChecked(false);
}

// m_apply is null for every kind but Maestro, which makes the answer false there.
bool CImportDlg::WriteChannels() const { return m_apply && m_apply->isEnabled() && m_apply->isChecked(); }

// Holds default values until Accept has succeeded.
ImportOptions CImportDlg::Options() const { return m_options; }

// Collects into a local copy and returns at the first failed check, so a failed attempt leaves
// m_options as it was.
bool CImportDlg::Accept() {
  ImportOptions o;
  o.kind = m_kind;
  o.channels = m_ours;
  if (m_fps) {
    const auto fps = CheckedNumber(this, m_fps, Str::kIxFpsName, 1, 1000);
    if (!fps) return false;
    o.fps = *fps;
  }
  if (m_tracks) {
    const auto tracks = CheckedNumber(this, m_tracks, Str::kIxTracksName, 1, 4096);
    if (!tracks) return false;
    o.tracks = *tracks;
  }
  // The two width fields are always created together, so testing one is enough; the same holds for
  // m_first and m_last.
  if (m_usLow) {
    const auto low = CheckedNumber(this, m_usLow, Str::kIxUsLowName, 0, 100000);
    if (!low) return false;
    const auto high = CheckedNumber(this, m_usHigh, Str::kIxUsHighName, 0, 100000);
    if (!high) return false;
    // Equal widths are refused too, since they would leave no span to map onto the limits: 500 and
    // 501 pass, 1500 and 1500 do not.
    if (*low >= *high) {
      Ui().MessageBox(this, Str::T(Str::kIxUsOrder), MsgButtons::Ok, MsgIcon::Warning);
      m_usLow->setFocus(Qt::OtherFocusReason);
      return false;
    }
    o.usLow = *low;
    o.usHigh = *high;
  }
  if (m_sequence) o.sequence = m_sequence->currentText();
  if (m_first) {
    const auto first = CheckedNumber(this, m_first, Str::kIxFirstName, 1, 16777216);
    if (!first) return false;
    // The closing 0 is outside the range 1..16777216, so it cannot be mistaken for a typed
    // channel. ReadFseq takes a last channel of 0 as no upper end.
    const auto last = CheckedNumber(this, m_last, Str::kIxLastName, 1, 16777216, 0);
    if (!last) return false;
    // Equal numbers are allowed and take a single channel.
    if (*last != 0 && *last < *first) {
      Ui().MessageBox(this, Str::T(Str::kIxChannelOrder), MsgButtons::Ok, MsgIcon::Warning);
      m_last->setFocus(Qt::OtherFocusReason);
      return false;
    }
    o.firstChannel = *first;
    o.lastChannel = *last;
  }
  o.useFileChannels = WriteChannels();
  // Stored before accept(), which emits its signals at once, so that a slot connected to them
  // already gets these values from Options.
  m_options = o;
  accept();
  return true;
}
