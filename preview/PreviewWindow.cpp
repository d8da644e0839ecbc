/*
 * Keeps the drawn figure in step with the host and turns mouse and key input into changes of the
 * figure in config.ini. Moves reach m_board through TimedMoveSent as they are reported, while Poll
 * compares the host's state with the values last seen, settles m_shows and hands the view its
 * pose. Poll's timer runs only between showEvent and hideEvent. Edits by drag, key or undo are
 * kept through WriteFigure, which writes the file before the view takes the new figure; a drag in
 * progress is drawn without being written. The exports use the view's figure and, for animations,
 * the cached rows.
 */
#include "preview/PreviewWindow.h"
#include "app/FileFolders.h"

#include "app/UiSeam.h"
#include "app/FramePlace.h"
#include "app/WindowPlacement.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "preview/FigureView.h"
#include "preview/FrameExport.h"
#include "preview/PreviewHost.h"
#include "res/StringsEditor.h"
#include "res/StringsPreview.h"

#include <QDir>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

std::optional<QPoint> ReadPreviewPlace(const QString& configPath) {
  CIniFile ini;
  ini.SetFileName(configPath);
  const CIniSnapshot s = ini.Read();
  const QString section = Str::Name(Str::kPreviewSection);
  bool okX = false, okY = false;
  const int x = s.GetString(section, Str::Name(Str::kLeftKey), QString()).trimmed().toInt(&okX);
  const int y = s.GetString(section, Str::Name(Str::kTopKey), QString()).trimmed().toInt(&okY);
  // Half a place is no place: if either value is missing or is not a whole number, such as "12a",
  // the caller falls back to its own layout.
  if (!okX || !okY) return std::nullopt;
  return QPoint(x, y);
}

// Both coordinates go out in one write. The result is empty on success, else the reason, which
// hideEvent uses to decide whether the place is kept.
QString WritePreviewPlace(const QString& configPath, const QPoint& at) {
  CIniFile ini;
  UseConfigFile(ini, configPath);
  const QString section = Str::Name(Str::kPreviewSection);
  if (!ini.WriteStrings({{section, Str::Name(Str::kLeftKey), QString::number(at.x())},
                         {section, Str::Name(Str::kTopKey), QString::number(at.y())}}))
    return ini.LastWriteError();
  return {};
}

CPreviewWindow::CPreviewWindow(std::unique_ptr<CPreviewHost> host, QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(std::move(host)) {
  m_view = new CFigureView(this);
  m_status = new QLabel(this);
  m_status->setFocusPolicy(Qt::NoFocus);
  m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a long line never widens the window
  m_notes = new QLabel(this);
  m_notes->setWordWrap(true);
  m_notes->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  m_notes->setFocusPolicy(Qt::TabFocus);
  m_exportImage = new QPushButton(this);
  m_exportAnimation = new QPushButton(this);
  m_edit = new QPushButton(this);
  m_edit->setCheckable(true);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  bar->addWidget(m_edit);
  bar->addWidget(m_exportImage);
  bar->addWidget(m_exportAnimation);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 6, 6, 6);
  column->addWidget(m_view, 1);
  column->addWidget(m_status);
  column->addLayout(bar);
  column->addWidget(m_notes);
  // Only set up here; showEvent starts it, so a window that was made but never shown does not
  // poll.
  m_poll = new QTimer(this);
  m_poll->setInterval(kPollMs);
  connect(m_poll, &QTimer::timeout, this, &CPreviewWindow::Poll);
  connect(m_exportImage, &QPushButton::clicked, this, &CPreviewWindow::ExportImage);
  connect(m_exportAnimation, &QPushButton::clicked, this, &CPreviewWindow::ExportAnimation);
  connect(m_edit, &QPushButton::toggled, this, &CPreviewWindow::SetEditing);
  connect(m_view, &CFigureView::Pressed, this, &CPreviewWindow::OnPressed);
  connect(m_view, &CFigureView::Dragged, this, &CPreviewWindow::OnDragged);
  connect(m_view, &CFigureView::Released, this, &CPreviewWindow::OnReleased);
  // The arrow and bracket keys arrive at the view, which has the focus in edit mode; the filter
  // sees them before the view does.
  m_view->installEventFilter(this);
  m_undoAction = new QAction(this);
  m_undoAction->setShortcut(QKeySequence::Undo);
  // Undo works wherever the focus is inside this window, and not while the main window is the
  // active one.
  m_undoAction->setShortcutContext(Qt::WindowShortcut);
  connect(m_undoAction, &QAction::triggered, this, &CPreviewWindow::UndoChange);
  addAction(m_undoAction);
  // Times given to m_board are milliseconds on this clock, so it must run before the first poll or
  // timed move.
  m_clock.start();
  ReadFigure();
  // The present state becomes the baseline, so that the first Poll reacts to changes only and the
  // window opens showing the board.
  m_board.Reset(m_host->Sent(), 0);
  m_sliders = m_host->Sliders();
  m_held = m_host->HeldMusicMs();
  m_view->SetPositions(m_board.At(0));
  // Last, because it writes to the widgets and the action made above and needs m_defaultFigure
  // from ReadFigure.
  RetranslateUi();
}

CPreviewWindow::~CPreviewWindow() = default;

void CPreviewWindow::ReadFigure() {
  CIniFile ini;
  ini.SetFileName(m_host->ConfigPath());
  const SkeletonRead read = ReadSkeleton(ini.Read());
  m_problems = read.problems;
  m_defaultFigure = !read.fromFile;
  m_view->SetFigure(read.skeleton, m_host->Ranges());
  // With the default figure one note stands in for the list of problems; m_problems still holds
  // them for Problems(). With nothing to say the label is hidden and takes no room.
  m_notes->setText((m_defaultFigure ? QStringList{Str::T(Str::kPreviewDefaultFigure)} : m_problems).join(u'\n'));
  m_notes->setVisible(!m_notes->text().isEmpty());
}

void CPreviewWindow::RetranslateUi() {
  setWindowTitle(Str::T(Str::kPreviewTitle));
  m_view->setAccessibleName(Str::T(Str::kPreviewFigureName));
  m_view->setAccessibleDescription(Str::T(Str::kPreviewFigureDesc));
  m_exportImage->setText(Str::T(Str::kPreviewExportImage));
  m_exportImage->setToolTip(Str::T(Str::kPreviewExportImageTip));
  // The mnemonic is cut from the spoken name: "Save(&I)" would be read as "Save", and "&Save"
  // likewise.
  m_exportImage->setAccessibleName(Str::T(Str::kPreviewExportImage).remove(QStringLiteral("(&I)")).remove(u'&'));
  m_exportImage->setAccessibleDescription(Str::T(Str::kPreviewExportImageTip));
  m_exportAnimation->setText(Str::T(Str::kPreviewExportAnimation));
  m_exportAnimation->setToolTip(Str::T(Str::kPreviewExportAnimationTip));
  m_exportAnimation->setAccessibleName(Str::T(Str::kPreviewExportAnimation).remove(QStringLiteral("(&A)")).remove(u'&'));
  m_exportAnimation->setAccessibleDescription(Str::T(Str::kPreviewExportAnimationTip));
  m_undoAction->setText(Str::T(Str::kPreviewUndo));
  m_edit->setText(Str::T(Str::kPreviewEdit));
  m_edit->setToolTip(Str::T(Str::kPreviewEditTip));
  m_edit->setAccessibleName(Str::T(Str::kPreviewEdit).remove(QStringLiteral("(&E)")).remove(u'&'));
  m_edit->setAccessibleDescription(Str::T(Str::kPreviewEditTip));
  m_status->setAccessibleName(Str::T(Str::kPreviewStatusName));
  // Only this note can be fetched again in the new language. The problems are finished text from
  // the last reading and stay as they are.
  if (m_defaultFigure) m_notes->setText(Str::T(Str::kPreviewDefaultFigure));
  m_notes->setAccessibleName(m_notes->text());
  ShowStatus();
  m_view->update();
}

void CPreviewWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(e);
}

// Reads the rows from the host only after RowsChanged has cleared the flag, since Poll may ask on
// every tick. The reference is to m_rows, so its contents change at the first call after such a
// clearing.
const std::vector<PlayRow>& CPreviewWindow::Rows() {
  if (!m_rowsRead) {
    m_rows = m_host->Rows();
    m_rowsRead = true;
  }
  return m_rows;
}

// The sub-move of an eased row whose pose went out (the next one after the
// last matched, on the same line), else the line's own step time.
int CPreviewWindow::MoveTimeOf(int line, const Pose& pose, int lineStepTimeMs) {
  const std::vector<PlayRow>& rows = Rows();
  if (line < 0 || line >= int(rows.size())) return lineStepTimeMs;
  const std::vector<PlayRow>& subs = rows[size_t(line)].subMoves;
  if (subs.empty()) return lineStepTimeMs;
  // The search goes on after the last match, then once more from the start. With index 2 of 5
  // matched last on this line, it tries 3 and 4, then 0 to 4. Sub-moves with equal poses are thus
  // matched in turn, each with its own time, and a line played again starts over.
  const int from = line == m_subLine ? m_subIndex + 1 : 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = pass == 0 ? from : 0; i < int(subs.size()); ++i)
      if (subs[size_t(i)].pose == pose) {
        m_subLine = line;
        m_subIndex = i;
        return subs[size_t(i)].stepTimeMs;
      }
  return lineStepTimeMs;
}

void CPreviewWindow::TimedMoveSent(int line, const Pose& pose, int lineStepTimeMs) {
  const double now = double(m_clock.elapsed());
  // Channels the writer left alone (a recording pass's armed ones) keep theirs.
  const Pose sent = m_host->Sent();
  // Starts from the pose the board is already heading for. If a channel's target is 90, the move
  // says 120 and the sent table still holds 90, that channel stays at 90.
  Pose moved = m_board.Target();
  for (size_t k = 0; k < moved.size(); ++k)
    if (pose[k] == sent[k]) moved[k] = pose[k];
  m_board.TimedMove(moved, MoveTimeOf(line, pose, lineStepTimeMs), now);
  // Nothing is drawn here; the next Poll shows the move on its way.
  m_shows = Shows::Board;
}

// The checks stand in rising order of precedence: each may replace the m_shows set by the one
// before, and playing rows, checked last, win over all. When nothing has changed, the earlier
// choice stays.
void CPreviewWindow::Poll() {
  const double now = double(m_clock.elapsed());
  const Pose sent = m_host->Sent();
  // A sent table that differs from the board's target is taken as a direct position, without a
  // step time. Moves announced by TimedMoveSent have already been given to m_board with theirs.
  if (sent != m_board.Target()) {
    m_board.Sent(sent, now);
    m_shows = Shows::Board;
  }
  const Pose sliders = m_host->Sliders();
  if (sliders != m_sliders) {
    m_sliders = sliders;
    // Sliders equal to the sent table are what the board holds anyway, so they do not take over
    // the view. m_sliders is updated regardless, or the same change would be seen again on the
    // next tick.
    if (sliders != sent && !m_host->RowsPlaying()) m_shows = Shows::Sliders;
  }
  const std::optional<qint64> held = m_host->HeldMusicMs();
  if (held != m_held) {
    m_held = held;
    // When the music is no longer held only m_held changes: the figure stays at the last playhead
    // until another source changes or rows play.
    if (held && !m_host->RowsPlaying()) {
      m_shows = Shows::Playhead;
      m_playheadMs = *held;
    }
  }
  if (m_host->RowsPlaying()) m_shows = Shows::Board;
  std::optional<Positions> shown;
  if (m_shows == Shows::Sliders) shown = ToPositions(m_sliders);
  if (m_shows == Shows::Playhead) shown = PositionsAtMs(Rows(), m_playheadMs);
  // PositionsAtMs may yield no pose; the board's is shown then.
  m_view->SetPositions(shown ? *shown : m_board.At(now));
  ShowStatus();
}

void CPreviewWindow::ShowStatus() {
  QString text = Str::T(Str::kPreviewShowsBoard);
  const int picked = m_view->Picked();
  // In edit mode a picked limb's line takes the place of the one naming the source. The index is
  // checked because the figure may have been read again with fewer limbs.
  if (Editing() && picked >= 0 && picked < int(m_view->Figure().limbs.size())) {
    const Limb& l = m_view->Figure().limbs[size_t(picked)];
    const QString line = l.name + u'=' + LimbValue(l);
    const QString picked = Str::T(Str::kPreviewPickedLimb).arg(line);
    if (m_status->text() != picked) {
      m_status->setText(picked);
      m_status->setToolTip(picked);  // the whole line, where the window is narrower
    }
    return;
  }
  if (m_shows == Shows::Sliders) text = Str::T(Str::kPreviewShowsSliders);
  // Two decimals: 12500 ms reads 12.50.
  if (m_shows == Shows::Playhead) text = Str::T(Str::kPreviewShowsPlayhead).arg(m_playheadMs / 1000.0, 0, 'f', 2);
  // Poll comes here on every tick, so the label is touched only when the text differs.
  if (m_status->text() != text) {
    m_status->setText(text);
    m_status->setToolTip(text);
  }
}

QString CPreviewWindow::SaveImage(const QString& path) const {
  const QImage image = m_view->Image();
  // The format is given outright, so the file is a PNG whatever its extension.
  if (!image.save(path, "PNG")) return Str::T(Str::kPreviewImageNotSaved).arg(path);
  return {};
}

void CPreviewWindow::ExportImage() {
  FileDialogRequest request;
  request.save = true;
  request.defaultExt = QStringLiteral("png");
  request.filter = Str::T(Str::kPreviewImageFilter) + QStringLiteral("|*.png||");
  request.confirmOverwrite = true;
  const QStringList chosen = FileDialogOfKind(this, request, DialogFolder::kPicture);
  // Nothing chosen means the dialog was cancelled, which is not reported.
  if (chosen.isEmpty()) return;
  const QString why = SaveImage(chosen.front());
  Ui().Notify(this, why.isEmpty() ? Str::T(Str::kPreviewImageSaved).arg(chosen.front()) : why,
              why.isEmpty() ? MsgIcon::None : MsgIcon::Warning);
}

void CPreviewWindow::ExportAnimation() {
  FileDialogRequest request;
  request.save = true;
  request.defaultExt = QStringLiteral("mp4");
  request.filter = Str::T(Str::kPreviewVideoFilter) + QStringLiteral("|*.mp4||");
  request.confirmOverwrite = true;
  const QStringList chosen = FileDialogOfKind(this, request, DialogFolder::kVideo);
  if (!chosen.isEmpty()) ExportAnimationTo(chosen.front());
}

// A process that is still starting counts as making a video too.
bool CPreviewWindow::MakingVideo() const { return m_ffmpeg && m_ffmpeg->state() != QProcess::NotRunning; }

// Frames are written before this returns, while ffmpeg runs on in the background and reports
// through its finished signal. A failure to write frames ends the export before ffmpeg is looked
// for.
void CPreviewWindow::ExportAnimationTo(const QString& video) {
  const std::vector<PlayRow>& rows = Rows();
  if (rows.empty()) return Ui().Notify(this, Str::T(Str::kPreviewNoRows), MsgIcon::Warning);
  const std::vector<int> lines = m_host->SelectedLines();
  // Only the first and last selected lines matter: selecting 2, 5 and 9 exports 2 through 9, the
  // gaps included.
  const FrameStretch stretch = lines.size() >= 2 ? LinesOf(rows, lines.front(), lines.back()) : WholeRows(rows);
  const QFileInfo file(video);
  // Only the last extension is dropped: "a.b.mp4" gives a folder named after "a.b".
  const QString folder = file.dir().filePath(Str::Name(Str::kPreviewFramesFolder).arg(file.completeBaseName()));
  const FramesWritten written =
      WriteFrames(folder, m_view->Figure(), m_host->Ranges(), rows, stretch, QSize(640, 360));
  if (!written.error.isEmpty())
    return Ui().Notify(this, Str::T(Str::kPreviewFramesNotWritten).arg(written.error), MsgIcon::Warning);
  QString said = Str::T(Str::kPreviewFramesWritten).arg(written.frames).arg(QDir::toNativeSeparators(folder));
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (ffmpeg.isEmpty() || MakingVideo())
    return Ui().Notify(this, said + u'\n' + Str::T(Str::kPreviewNoFfmpeg), MsgIcon::None);
  // One process object serves all exports, and it can run one program at a time, hence the
  // MakingVideo check above.
  if (!m_ffmpeg) m_ffmpeg = new QProcess(this);
  // Removes the handler of the previous export, which holds that export's own text and path and
  // would otherwise report again.
  m_ffmpeg->disconnect(this);
  // `said` and `video` are captured by value, because this function has returned by the time
  // ffmpeg ends.
  connect(m_ffmpeg, &QProcess::finished, this, [this, said, video](int code, QProcess::ExitStatus status) {
    // The exit code means something only after a normal exit, so a crash counts as failure
    // whatever the code.
    const bool made = status == QProcess::NormalExit && code == 0;
    const QString why = QString::fromLocal8Bit(m_ffmpeg->readAllStandardError()).trimmed();
    Ui().Notify(this,
                said + u'\n' +
                    (made ? Str::T(Str::kPreviewVideoDone) : Str::T(Str::kPreviewVideoFailed))
                        .arg(made ? QDir::toNativeSeparators(video) : why),
                made ? MsgIcon::None : MsgIcon::Warning);
  });
  // The song starts at the stretch's first millisecond, the moment shown by frame 0, so picture
  // and sound begin together.
  m_ffmpeg->start(ffmpeg, VideoArguments(folder, m_host->MusicPath(), stretch.fromMs, video));
  Ui().Notify(this, said + u'\n' + Str::T(Str::kPreviewVideoMaking).arg(QDir::toNativeSeparators(video)), MsgIcon::None);
}

void CPreviewWindow::ShowBeside() {
  // The place is worked out once; later calls show the window where it was last. Without a parent
  // there is nothing to stand beside, and the window is simply shown.
  if (!m_placed && parentWidget()) {
    m_placed = true;
    // At the top right of the column beside the main window (the virtual
    // board's place, app/WindowPlacement.h), or where the operator left it.
    const QWidget* main = parentWidget()->window();
    const QScreen* screen = main->screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    const QRect column = PlanWindows(avail, main->frameGeometry()).board;
    // At least 440 by 330 and no larger than the screen's free area: a hint of 300 by 400 becomes
    // 440 by 400 where there is room.
    const QSize want = sizeHint().expandedTo(QSize(440, 330)).boundedTo(avail.size());
    const std::optional<QPoint> kept = ReadPreviewPlace(m_host->ConfigPath());
    // Placed by its frame, so that a window manager's title bar stays on the screen.
    auto frameFor = [want, column, kept](const QMargins& margins) {
      const QSize frame = want + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
      // QRect's right() is the last pixel inside, hence the + 1. For a column from 1000 to 1499
      // and a frame 450 wide, the left edge is 1500 - 450 = 1050. A kept place then replaces the
      // corner but not the size.
      QRect at(QPoint(column.right() + 1 - frame.width(), column.top()), frame);
      if (kept) at.moveTopLeft(*kept);
      return at;
    };
    // m_placedAt records where the layout put the window, so that hideEvent can tell the
    // operator's move from the program's own placing.
    ShowPlacedByFrame(*this, *main, avail, frameFor, [this] { m_placedAt = pos(); });
  }
  show();
  raise();
  activateWindow();
}

void CPreviewWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  ReadFigure();
  // Polling resumes after the figure has been read, so the first tick draws with the current
  // figure and limits.
  m_poll->start();
}

// Only a place the operator moved it to is written.
void CPreviewWindow::hideEvent(QHideEvent* e) {
  m_poll->stop();
  // The conditions run from left to right, so the file is written only for a window that was
  // placed and then moved. m_placedAt follows only a successful write; after a failed one the next
  // hide tries again.
  if (m_placed && pos() != m_placedAt && WritePreviewPlace(m_host->ConfigPath(), pos()).isEmpty()) m_placedAt = pos();
  QWidget::hideEvent(e);
}

// ---- Edit mode ----------------------------------------------------------------

void CPreviewWindow::SetEditing(bool on) {
  m_view->editing = on;
  // Changing the button emits toggled, which calls SetEditing again; that inner call finds the
  // button already right and goes no further down this path. A click arrives with the button
  // already set.
  if (m_edit->isChecked() != on) m_edit->setChecked(on);
  if (!on) m_view->SetPicked(-1);
  // eventFilter handles keys sent to the view only, so the view must have the focus for them to
  // work.
  if (on) m_view->setFocus(Qt::OtherFocusReason);
  ShowStatus();
}

bool CPreviewWindow::Editing() const { return m_view->editing; }
int CPreviewWindow::Picked() const { return m_view->Picked(); }

void CPreviewWindow::Pick(int limb) {
  const Skeleton& s = m_view->Figure();
  // An index out of range leaves the present pick alone, which is how eventFilter's -1 for a
  // figure without limbs ends. Clearing the pick is done with SetPicked(-1) in SetEditing.
  if (limb < 0 || limb >= int(s.limbs.size())) return;
  m_view->SetPicked(limb);
  // The host's channels start at 1, so a limb with channel 0 is picked without selecting one.
  if (s.limbs[size_t(limb)].channel > 0) m_host->SelectChannel(s.limbs[size_t(limb)].channel);
  ShowStatus();
}

// The file comes first and the view follows only if the write succeeded, so a failure leaves the
// old figure on the screen. The notes are cleared because they described the figure this one
// replaces.
bool CPreviewWindow::WriteFigure(const Skeleton& s) {
  const QString why = WriteSkeleton(m_host->ConfigPath(), s);
  if (!why.isEmpty()) {
    Ui().Notify(this, Str::T(Str::kPreviewNotWritten).arg(why), MsgIcon::Warning);
    return false;
  }
  m_view->SetFigure(s, m_host->Ranges());
  m_defaultFigure = false;
  m_notes->setText(QString());
  m_notes->hide();
  ShowStatus();
  return true;
}

bool CPreviewWindow::Change(int limb, const Limb& changed) {
  Skeleton s = m_view->Figure();
  // An unchanged limb counts as no change: no write is made and no undo step appears.
  if (limb < 0 || limb >= int(s.limbs.size()) || s.limbs[size_t(limb)] == changed) return false;
  const Skeleton before = s;
  s.limbs[size_t(limb)] = changed;
  if (!WriteFigure(s)) return false;
  // Stored only after the write, so the undo list holds no step for a change that failed. Each
  // step is a whole figure, not just the limb.
  m_undo.push_back(before);
  return true;
}

void CPreviewWindow::UndoChange() {
  if (m_undo.empty()) return;
  // The step is dropped only once it is written back, so a failed undo can be tried again. It goes
  // through WriteFigure and not Change, which would push a new step.
  if (WriteFigure(m_undo.back())) m_undo.pop_back();
}

void CPreviewWindow::OnPressed(int view, QPointF at, Qt::KeyboardModifiers modifiers) {
  m_dragTurns = modifiers & Qt::ShiftModifier;  // Shift at the press, or while dragging
  const std::vector<LimbPlace> places = m_view->Places();
  // Converts 8 pixels into view units, taking the smaller of half the width and the height as the
  // drawing's side. At 440 by 300 that is 220 pixels, so the reach is 8 * kViewUnits / 220. The
  // lower bound of 1 prevents a division by zero in a tiny window.
  const double reach = 8 * kViewUnits / std::max(1, std::min(m_view->width() / 2, m_view->height()));
  m_drag = PickLimb(places, view, at, reach);
  // The figure as it was before the drag: OnDragged computes from it and OnReleased puts it back.
  m_dragBefore = m_view->Figure();
  m_dragged = false;
  if (m_drag.limb >= 0) Pick(m_drag.limb);
}

// While dragging the figure is drawn changed; the release writes it.
void CPreviewWindow::OnDragged(int view, QPointF at, Qt::KeyboardModifiers modifiers) {
  if (m_drag.limb < 0) return;
  const size_t i = size_t(m_drag.limb);
  // Each mouse move is worked out from the figure at the press, not from the last one drawn, so
  // small errors do not add up along the drag.
  const LimbPlace place = SolveFigure(m_dragBefore, m_view->Shown(), m_host->Ranges())[i];
  const Limb& was = m_dragBefore.limbs[i];
  // A joint is dragged as a joint even with Shift. For the other parts, Shift at the press turns
  // the limb for the whole drag, while Shift pressed later turns it only as long as it is held.
  const Limb now = m_drag.part == LimbPick::Part::Joint ? DragJoint(was, place, view, at)
                   : m_dragTurns || modifiers & Qt::ShiftModifier ? TurnLimb(was, place, view, at)
                                                        : DragEnd(was, place, view, at);
  Skeleton s = m_dragBefore;
  s.limbs[i] = now;
  m_dragged = true;
  m_view->SetFigure(s, m_host->Ranges());
  ShowStatus();
}

void CPreviewWindow::OnReleased() {
  // A press without movement only picks the limb and writes nothing.
  if (m_drag.limb < 0 || !m_dragged) return;
  const Limb changed = m_view->Figure().limbs[size_t(m_drag.limb)];
  // The old figure must be back before Change, which compares the limb with the view's figure and
  // saves that figure for undo. With the dragged one still in place it would find no difference
  // and write nothing.
  m_view->SetFigure(m_dragBefore, m_host->Ranges());
  Change(m_drag.limb, changed);
  m_drag = {};
}

// In edit mode: [ and ] pick the limb before or after, Left and Right turn
// it by 5 degrees, Up and Down make it a unit longer or shorter.
bool CPreviewWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched != m_view || e->type() != QEvent::KeyPress || !Editing()) return QWidget::eventFilter(watched, e);
  const int count = int(m_view->Figure().limbs.size());
  const int picked = m_view->Picked();
  switch (static_cast<QKeyEvent*>(e)->key()) {
    // Wraps at the start: with 5 limbs, a pick of 0 or none (-1) goes to 4, and 3 goes to 2.
    case Qt::Key_BracketLeft: Pick(count == 0 ? -1 : (picked <= 0 ? count : picked) - 1); return true;
    // Wraps at the end: of 5 limbs, 4 goes to 0, and no pick (-1) also gives 0.
    case Qt::Key_BracketRight: Pick(count == 0 ? -1 : (picked + 1) % count); return true;
    default: break;
  }
  // The arrows need a picked limb; without one the key goes on to the view.
  if (picked < 0 || picked >= count) return QWidget::eventFilter(watched, e);
  const Limb& l = m_view->Figure().limbs[size_t(picked)];
  switch (static_cast<QKeyEvent*>(e)->key()) {
    // The key counts as handled even when Change reports false, so the view does not act on it as
    // well.
    case Qt::Key_Left: Change(picked, TurnBy(l, -5)); return true;
    case Qt::Key_Right: Change(picked, TurnBy(l, 5)); return true;
    case Qt::Key_Up: Change(picked, LengthenBy(l, 1)); return true;
    case Qt::Key_Down: Change(picked, LengthenBy(l, -1)); return true;
    default: return QWidget::eventFilter(watched, e);
  }
}
