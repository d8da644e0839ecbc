/*
 * Collects the export format and its settings into an ExportOptions. The format box drives the
 * rest: each change runs EnableForFormat, and Accept trusts the enabled state it leaves to decide
 * whether the fps field counts. Options() holds the operator's choices only once Accept has
 * returned true; until then it is a default set.
 */
#include "interchange/ExportDlg.h"

#include "interchange/ImportDlg.h"
#include "interchange/OptionFields.h"
#include "res/StringsInterchange.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct Format {
  ExportKind kind;
  FileKind shownAs;  // the same caption as the import's kind
};
// The order here is the order in the format box, and the first entry is the one selected when the
// dialog opens.
constexpr Format kFormats[] = {{ExportKind::Csv, FileKind::Csv},
                               {ExportKind::Frames, FileKind::Frames},
                               {ExportKind::Vsa, FileKind::VsaCsv},
                               {ExportKind::Fseq, FileKind::Fseq},
                               {ExportKind::Blender, FileKind::Blender}};
constexpr int kSteps[] = {20, 25, 50};

// Made without a parent; the dialog becomes its owner when the form joins the dialog's layout.
QComboBox* Choice(const char* name, const char* tip) {
  auto* box = new QComboBox;
  box->setAccessibleName(Str::T(name));
  box->setAccessibleDescription(Str::T(tip));
  box->setToolTip(Str::T(tip));
  return box;
}
}  // namespace

CExportDlg::CExportDlg(const QString& song, QWidget* parent) : QDialog(parent), m_song(song) {
  setWindowTitle(Str::T(Str::kIxExportTitle));
  setWindowIcon(QIcon(QStringLiteral(":/pelmora.png")));
  m_format = Choice(Str::kIxFormatName, Str::kIxFormatTip);
  for (const Format& f : kFormats) m_format->addItem(FileKindCaption(f.shownAs), int(f.kind));
  m_fps = OptionField(Str::kIxFpsName, Str::kIxExportFpsTip, QString());
  m_step = Choice(Str::kIxStepName, Str::kIxStepTip);
  for (int ms : kSteps) m_step->addItem(QString::number(ms), ms);
  // An index into kSteps, so it has to follow any change to that list.
  m_step->setCurrentIndex(1);  // 25 ms
  m_songLine = new QLabel(song.isEmpty() ? Str::T(Str::kIxExportNoSong) : Str::T(Str::kIxExportSong).arg(song));

  auto* form = new QFormLayout;
  form->addRow(OptionLabel(Str::kIxFormatLabel, m_format), m_format);
  form->addRow(OptionLabel(Str::kIxFpsLabel, m_fps), m_fps);
  form->addRow(OptionLabel(Str::kIxStepLabel, m_step), m_step);
  auto* exportButton = new QPushButton(Str::T(Str::kIxExportButton));
  auto* cancel = new QPushButton(Str::T(Str::kIxCancel));
  exportButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exportButton);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_songLine);
  layout->addLayout(buttons);
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);  // wide enough for its title
  // Connected after the box is filled: its first item already changes the index, at a time when
  // m_fps, m_step and m_songLine are still null. The call at the end of the constructor sets the
  // first state instead.
  connect(m_format, &QComboBox::currentIndexChanged, this, &CExportDlg::EnableForFormat);
  connect(exportButton, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  EnableForFormat();
}

ExportKind CExportDlg::Kind() const { return ExportKind(m_format->currentData().toInt()); }

// A disabled field keeps its text, so going back to the earlier format finds it again.
void CExportDlg::EnableForFormat() {
  const ExportKind k = Kind();
  m_fps->setEnabled(k == ExportKind::Frames || k == ExportKind::Vsa || k == ExportKind::Blender);
  m_step->setEnabled(k == ExportKind::Fseq);
  m_songLine->setEnabled(k == ExportKind::Fseq);
}

bool CExportDlg::Accept() {
  ExportOptions o;
  o.kind = Kind();
  // A bad fps left over from another format does not block an export that has no use for it; o.fps
  // then keeps its default.
  if (m_fps->isEnabled()) {
    const auto fps = CheckedNumber(this, m_fps, Str::kIxFpsName, 1, 1000, 0);
    if (!fps) return false;
    o.fps = *fps;
  }
  // Step and song are passed on for every format, but the exporter reads them only for FSEQ.
  o.stepMs = m_step->currentData().toInt();
  o.song = m_song;
  // Stored before accept(), so whoever reacts to the dialog's end already finds the new options.
  m_options = o;
  accept();
  return true;
}
