#include "timeline/TimelineWindow.h"

#include "app/UiSeam.h"
#include "res/StringsRecord.h"
#include "app/FramePlace.h"
#include "app/WindowPlacement.h"
#include "res/StringsEditor.h"
#include "res/StringsTimeline.h"
#include "timeline/FlowLayout.h"
#include "timeline/LoopRangeControl.h"
#include "timeline/TimelineHost.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineSettings.h"
#include "timeline/TimelineView.h"
#include "timeline/WaveformDecoder.h"

#include <QCheckBox>
#include <QEvent>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The tempo box's lowest value stands for "no grid" ("无").
constexpr double kNoBpm = BeatGrid::kMinBpm - 1;
// The size of the window until the operator gives it another.
const QSize kDefaultSize(900, 330);
// A resize is kept once the operator has stopped resizing for this long.
constexpr int kSizeSaveDelayMs = 600;
}  // namespace

CTimelineWindow::CTimelineWindow(std::unique_ptr<CTimelineHost> host, QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(std::move(host)) {
  m_clock.start();
  m_view = new CTimelineView(m_host.get(), this);
  m_decoder = new CWaveformDecoder(this);

  m_zoomOut = new QPushButton(this);
  m_zoomIn = new QPushButton(this);
  m_zoomAll = new QPushButton(this);
  m_bpmLabel = new QLabel(this);
  m_bpm = new QDoubleSpinBox(this);
  m_bpm->setRange(kNoBpm, BeatGrid::kMaxBpm);
  m_bpm->setDecimals(2);
  m_bpm->setKeyboardTracking(false);
  m_bpmLabel->setBuddy(m_bpm);
  m_firstBeatLabel = new QLabel(this);
  m_firstBeat = new QSpinBox(this);
  m_firstBeat->setRange(0, int(BeatGrid::kMaxFirstBeatMs));
  m_firstBeat->setKeyboardTracking(false);
  m_firstBeatLabel->setBuddy(m_firstBeat);
  m_tap = new QPushButton(this);
  m_tap->setAutoRepeat(false);
  m_clearGrid = new QPushButton(this);
  m_record = new QPushButton(this);
  m_addAtPlayhead = new QPushButton(this);
  m_snapBox = new QCheckBox(this);
  m_snapBox->setChecked(true);
  m_latencyLabel = new QLabel(this);
  m_latency = new QSpinBox(this);
  m_latency->setRange(kMinMediaLatencyMs, kMaxMediaLatencyMs);
  m_latency->setSingleStep(10);
  m_latency->setKeyboardTracking(false);
  m_latencyLabel->setBuddy(m_latency);
  m_info = new QLabel(this);
  m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_progress = new QProgressBar(this);
  m_progress->setMaximumWidth(160);
  m_progress->setRange(0, 100);
  m_progress->hide();

  // The bar wraps onto a second row in a narrow window. Label and box stay
  // together, each pair in a row of its own.
  auto* barWidget = new QWidget(this);
  auto* bar = new CFlowLayout(barWidget);
  auto pair = [barWidget](QWidget* a, QWidget* b) {
    auto* box = new QWidget(barWidget);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    a->setParent(box);
    b->setParent(box);
    row->addWidget(a);
    row->addWidget(b);
    return box;
  };
  bar->addWidget(pair(m_zoomOut, m_zoomIn));
  bar->addWidget(m_zoomAll);
  bar->addWidget(pair(m_bpmLabel, m_bpm));
  bar->addWidget(pair(m_firstBeatLabel, m_firstBeat));
  bar->addWidget(pair(m_tap, m_clearGrid));
  bar->addWidget(m_snapBox);
  bar->addWidget(pair(m_latencyLabel, m_latency));
  bar->addWidget(m_record);
  bar->addWidget(m_addAtPlayhead);
  m_loop = new CLoopRangeControl(this, m_view, m_host.get());
  m_loop->Bar()->setParent(barWidget);
  bar->addWidget(m_loop->Bar());
  for (QWidget* w : std::initializer_list<QWidget*>{m_zoomAll, m_snapBox, m_record, m_addAtPlayhead})
    w->setParent(barWidget);
  auto* foot = new QHBoxLayout;
  foot->addWidget(m_info, 1);
  foot->addWidget(m_progress);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(barWidget);
  layout->addWidget(m_view, 1);
  layout->addLayout(foot);

  connect(m_zoomOut, &QPushButton::clicked, this, [this] { m_view->ZoomBy(-1); });
  connect(m_zoomIn, &QPushButton::clicked, this, [this] { m_view->ZoomBy(1); });
  connect(m_zoomAll, &QPushButton::clicked, this, [this] { m_view->ZoomAll(); });
  connect(m_bpm, &QDoubleSpinBox::valueChanged, this, [this] { GridEdited(); });
  connect(m_firstBeat, &QSpinBox::valueChanged, this, [this] { GridEdited(); });
  connect(m_tap, &QPushButton::pressed, this, [this] { Tap(m_clock.elapsed()); });
  connect(m_clearGrid, &QPushButton::clicked, this, [this] { m_bpm->setValue(kNoBpm); });
  connect(m_record, &QPushButton::clicked, this, [this] { m_host->Record(); });
  connect(m_addAtPlayhead, &QPushButton::clicked, this, [this] { AddAtPlayhead(); });
  connect(m_snapBox, &QCheckBox::toggled, this, [this](bool on) { m_view->SetSnap(on); });
  connect(m_latency, &QSpinBox::valueChanged, this, [this](int ms) { LatencyEdited(ms); });
  connect(m_view, &CTimelineView::SelectionTextChanged, m_info, &QLabel::setText);
  connect(m_view, &CTimelineView::TapKey, this, [this] { Tap(m_clock.elapsed()); });
  connect(m_decoder, &CWaveformDecoder::Progress, this, [this] { UpdateWaveNote(); });
  connect(m_decoder, &CWaveformDecoder::Finished, this, [this](bool hasAudio) {
    m_waveState = hasAudio ? WaveState::Done : WaveState::NoAudio;
    UpdateWaveNote();
  });
  // The media player never hears of it: the lane tells, the player plays on.
  connect(m_decoder, &CWaveformDecoder::Failed, this, [this](const QString& why) {
    m_waveState = WaveState::Failed;
    m_waveWhy = why;
    UpdateWaveNote();
  });

  m_poll = new QTimer(this);
  m_poll->setInterval(kPollMs);
  connect(m_poll, &QTimer::timeout, this, &CTimelineWindow::Poll);
  m_sizeSave = new QTimer(this);
  m_sizeSave->setSingleShot(true);
  m_sizeSave->setInterval(kSizeSaveDelayMs);
  connect(m_sizeSave, &QTimer::timeout, this, &CTimelineWindow::SaveSize);

  const std::optional<QSize> saved = ReadTimelineSize(m_host->ConfigPath());
  m_savedSize = saved.value_or(QSize());
  resize(saved.value_or(kDefaultSize));
  {
    const QSignalBlocker block(m_latency);
    m_latency->setValue(m_host->MediaLatency());
  }
  RetranslateUi();
}

CTimelineWindow::~CTimelineWindow() = default;

void CTimelineWindow::RetranslateUi() {
  setWindowTitle(Str::T(Str::kTimelineTitle));
  m_zoomOut->setText(Str::T(Str::kTimelineZoomOut));
  m_zoomIn->setText(Str::T(Str::kTimelineZoomIn));
  m_zoomAll->setText(Str::T(Str::kTimelineZoomAll));
  for (QPushButton* b : {m_zoomOut, m_zoomIn, m_zoomAll}) b->setToolTip(Str::T(Str::kTimelineZoomTip));
  m_bpmLabel->setText(Str::T(Str::kBpmLabel));
  m_bpm->setSpecialValueText(Str::T(Str::kBpmNone));
  m_bpm->setSuffix(Str::T(Str::kBpmSuffix));
  m_bpm->setAccessibleName(Str::T(Str::kBpmName));
  m_firstBeatLabel->setText(Str::T(Str::kFirstBeatLabel));
  m_firstBeat->setSuffix(Str::T(Str::kMsSuffix));
  m_firstBeat->setAccessibleName(Str::T(Str::kFirstBeatName));
  m_tap->setText(Str::T(Str::kTapButton));
  m_tap->setToolTip(Str::T(Str::kTapTip));
  m_tap->setAccessibleDescription(Str::T(Str::kTapTip));
  m_clearGrid->setText(Str::T(Str::kClearGrid));
  m_record->setText(Str::T(Str::kRecordMenu));
  m_record->setAccessibleDescription(Str::T(Str::kRecordArmTip));
  m_addAtPlayhead->setText(Str::T(Str::kAddAtPlayhead));
  m_addAtPlayhead->setToolTip(Str::T(Str::kAddAtPlayheadTip));
  m_addAtPlayhead->setAccessibleDescription(Str::T(Str::kAddAtPlayheadTip));
  m_snapBox->setText(Str::T(Str::kSnapBox));
  m_snapBox->setToolTip(Str::T(Str::kSnapTip));
  m_latencyLabel->setText(Str::T(Str::kLatencyLabel));
  m_latency->setSuffix(Str::T(Str::kMsSuffix));
  m_latency->setAccessibleName(Str::T(Str::kLatencyName));
  m_latency->setToolTip(Str::T(Str::kLatencyTip));
  m_latency->setAccessibleDescription(Str::T(Str::kLatencyTip));
  m_progress->setAccessibleName(Str::T(Str::kWaveNoteReadingUnknown));
  m_view->RetranslateUi();
  UpdateWaveNote();
}

// A language chosen in the main window's menu reaches this window too.
void CTimelineWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(e);
}

// ---- Showing ------------------------------------------------------------------

void CTimelineWindow::ShowBeside() {
  if (!m_placed && parentWidget()) {
    m_placed = true;
    // In the column beside the main window, below the virtual board's place
    // (app/WindowPlacement.h), or where the operator left it; a size the
    // operator gave the window before is kept; never off the screen.
    const QWidget* main = parentWidget()->window();
    const QScreen* screen = main->screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    const std::optional<QPoint> kept = ReadTimelinePlace(m_host->ConfigPath());
    // A size the operator gave is the window's own; a planned one is the frame's.
    auto frameFor = [this, main, avail, kept](const QMargins& margins) {
      QRect want = PlanWindows(avail, main->frameGeometry()).timeline;
      if (m_savedSize.isValid())
        want.setSize(m_savedSize + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
      if (kept) want.moveTopLeft(*kept);
      return want;
    };
    ShowPlacedByFrame(*this, *main, avail, frameFor, [this] { m_placedAt = pos(); });
  }
  show();
  raise();
  activateWindow();
}

void CTimelineWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  m_poll->start();
  Poll();
}

void CTimelineWindow::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  m_poll->stop();
  // Nothing is decoded for a window nobody sees; showing it again starts anew.
  if (m_waveState == WaveState::Reading) {
    m_decoder->Stop();
    m_wavePath.clear();
    m_waveState = WaveState::NoFile;
  }
  if (m_sizeSave->isActive()) {
    m_sizeSave->stop();
    SaveSize();
  }
  // A place the operator moved the window to is kept; an unmoved one writes nothing.
  if (m_placed && pos() != m_placedAt && WriteTimelinePlace(m_host->ConfigPath(), pos()).isEmpty()) m_placedAt = pos();
}

void CTimelineWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (isVisible()) m_sizeSave->start();
}

void CTimelineWindow::SaveSize() {
  if (size() == m_savedSize) return;
  // A size that cannot be kept is no reason to trouble the operator.
  if (WriteTimelineSize(m_host->ConfigPath(), size()).isEmpty()) m_savedSize = size();
}

void CTimelineWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  if (e->key() == Qt::Key_T && e->modifiers() == Qt::NoModifier) {
    Tap(m_clock.elapsed());
    return;
  }
  if (e->key() == Qt::Key_A && e->modifiers() == Qt::NoModifier) {
    AddAtPlayhead();
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---- Looking at the program ------------------------------------------------------

// The record list changes its lines after the rows changed: the rows read
// now are the new ones. A hidden window reads them when shown.
void CTimelineWindow::RowsChanged() {
  m_rowsDirty = true;
  if (isVisible()) ReadRows();
}

void CTimelineWindow::SelectionChanged() {
  if (!isVisible()) {
    m_selectionDirty = true;
    return;
  }
  if (m_rowsDirty) ReadRows();
  ReadSelection();
}

void CTimelineWindow::ReadRows() {
  m_rowsDirty = false;
  m_view->SetRows(m_host->Rows());
  ReadSelection();
}

void CTimelineWindow::ReadSelection() {
  m_view->SetSelectedLines(m_host->SelectedLines());
  m_view->SetSelected(m_host->SelectedLine());
  m_selectionDirty = false;
}

void CTimelineWindow::Poll() {
  const quint64 serial = m_host->FileSerial();
  if (serial != m_fileSerial) {
    m_fileSerial = serial;
    m_rowsDirty = true;
    m_taps.Clear();
    LoadGrid();
  }
  if (m_rowsDirty) ReadRows();
  if (m_selectionDirty) ReadSelection();
  const QString path = m_host->MediaPath();
  if (path != m_wavePath) StartWave(path);
  m_view->SetMediaLength(m_host->MediaLength());
  m_view->SetPlayhead(m_host->MediaPosition(), m_host->MediaPlaying());
  m_view->SetSendingRow(m_host->RowBeingSent());
  if (!m_latency->hasFocus() && m_latency->value() != m_host->MediaLatency()) {
    const QSignalBlocker block(m_latency);
    m_latency->setValue(m_host->MediaLatency());
  }
}

// ---- The waveform --------------------------------------------------------------

void CTimelineWindow::StartWave(const QString& path) {
  m_wavePath = path;
  m_view->SetMediaName(path);
  if (path.isEmpty()) {
    m_decoder->Stop();
    m_waveState = WaveState::NoFile;
  } else {
    m_decoder->Start(path);
    m_waveState = WaveState::Reading;
  }
  UpdateWaveNote();
}

void CTimelineWindow::UpdateWaveNote() {
  QString note;
  switch (m_waveState) {
    case WaveState::NoFile: note = Str::T(Str::kWaveNoteNoFile); break;
    case WaveState::Reading: {
      const std::optional<int> percent = m_decoder->Percent();
      note = percent ? Str::T(Str::kWaveNoteReading).arg(*percent) : Str::T(Str::kWaveNoteReadingUnknown);
      m_progress->setRange(0, percent ? 100 : 0);  // a busy bar while the length is unknown
      if (percent) m_progress->setValue(*percent);
      break;
    }
    case WaveState::Done: break;
    case WaveState::NoAudio: note = Str::T(Str::kWaveNoteNoAudio); break;
    case WaveState::Failed: note = Str::T(Str::kWaveNoteFailed).arg(m_waveWhy); break;
  }
  m_progress->setVisible(m_waveState == WaveState::Reading);
  m_waveNote = note;
  const bool peaks = m_waveState == WaveState::Reading || m_waveState == WaveState::Done;
  m_view->SetWave(peaks ? &m_decoder->Peaks() : nullptr, note);
}

// ---- The beat grid ---------------------------------------------------------------

void CTimelineWindow::LoadGrid() {
  const std::optional<BeatGrid> grid = m_host->ReadGrid();
  ShowGrid(grid);
  m_view->SetGrid(grid);
}

void CTimelineWindow::ShowGrid(const std::optional<BeatGrid>& grid) {
  m_showingGrid = true;
  m_bpm->setValue(grid ? grid->bpm : kNoBpm);
  if (grid) m_firstBeat->setValue(int(grid->firstBeatMs));
  m_showingGrid = false;
}

// The operator changed the tempo or the first beat: the grid is drawn and
// kept in the open sequence file at once.
void CTimelineWindow::GridEdited() {
  if (m_showingGrid) return;
  // A tempo below the grid's bounds is no grid, and shows so ("无").
  if (m_bpm->value() < BeatGrid::kMinBpm && m_bpm->value() != kNoBpm) {
    const QSignalBlocker block(m_bpm);
    m_bpm->setValue(kNoBpm);
  }
  std::optional<BeatGrid> grid;
  if (m_bpm->value() >= BeatGrid::kMinBpm) grid = BeatGrid{m_bpm->value(), m_firstBeat->value()};
  m_view->SetGrid(grid);
  const QString why = m_host->WriteGrid(grid);
  if (!why.isEmpty()) Ui().MessageBox(this, Str::T(Str::kGridNotSaved).arg(why), MsgButtons::Ok, MsgIcon::Warning);
}

void CTimelineWindow::Tap(qint64 wallMs) {
  // A tap means a beat of the music heard: with no music playing it is ignored, and said so.
  if (!m_host->MediaPlaying()) {
    m_info->setText(Str::T(Str::kTapIgnored));
    m_tap->setAccessibleDescription(Str::T(Str::kTapIgnored));
    return;
  }
  m_taps.Tap(wallMs, m_host->MediaPosition());
  m_tap->setAccessibleDescription(Str::T(Str::kTapCount).arg(m_taps.Count()));
  const std::optional<CTapTempo::Result> tempo = m_taps.Tempo();
  if (!tempo) return;
  // Both boxes first, then one grid from them.
  m_showingGrid = true;
  m_bpm->setValue(tempo->bpm);
  if (tempo->firstBeatMs) m_firstBeat->setValue(int(*tempo->firstBeatMs));
  m_showingGrid = false;
  GridEdited();
}

void CTimelineWindow::AddAtPlayhead() {
  const RowEndingAt plan = m_view->AddAtPlayhead();
  const QString at = SecondsText(plan.endMs);
  QString words;
  switch (plan.why) {
    case RowEndingAt::Why::None:
      words = Str::T(Str::kAddDone).arg(plan.line + 1).arg(at);
      if (m_rowsDirty) ReadRows();
      break;
    case RowEndingAt::Why::NoPlayhead: words = Str::T(Str::kAddNoPlayhead); break;
    case RowEndingAt::Why::BeforeStart: words = Str::T(Str::kAddBeforeStart); break;
    case RowEndingAt::Why::TooShort: words = Str::T(Str::kAddTooShort).arg(at); break;
    case RowEndingAt::Why::TooLong: words = Str::T(Str::kAddTooLong).arg(at); break;
    case RowEndingAt::Why::NotWritten: return;  // the program has said why
  }
  m_info->setText(words);
}

void CTimelineWindow::AddToBar(QWidget* w) { m_snapBox->parentWidget()->layout()->addWidget(w); }

void CTimelineWindow::AcceptGrid(const BeatGrid& grid) {
  ShowGrid(grid);
  GridEdited();
}

// ---- Latency -------------------------------------------------------------------

void CTimelineWindow::LatencyEdited(int ms) {
  const QString why = m_host->SetMediaLatency(ms);
  if (!why.isEmpty()) Ui().MessageBox(this, Str::T(Str::kLatencyNotSaved).arg(why), MsgButtons::Ok, MsgIcon::Warning);
}
