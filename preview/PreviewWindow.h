// The "预览" window: the stick figure (preview/FigureView.h) as the board
// holds it, a line saying what it shows, and 导出图片. A window of its own
// beside the main window, not modal; it keeps its place in config.ini
// "[预览]" ("左", "上"). While shown it looks every kPollMs at what the board
// was sent, the sliders and the held music, and shows the latest of them:
//   - the board: every change of the writer's table, ramped as the board
//     ramps a timed move (TimedMoveSent, preview/BoardFollower.h), at once
//     for a direct position (live control);
//   - the sliders, when they are moved and differ from what was sent;
//   - the pose at the music's place on the rows, when the held music is
//     moved (the timeline's playhead) and no rows play.
// The figure is read from config.ini when the window is made and when it is
// shown again; the lines left out are said in the window, once per reading.
#pragma once

#include "preview/BoardFollower.h"
#include "preview/FigureEdit.h"
#include "preview/Skeleton.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>
#include <optional>

class CFigureView;
class CPreviewHost;
class QAction;
class QLabel;
class QProcess;
class QPushButton;
class QTimer;

class CPreviewWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 20;
  enum class Shows { Board, Sliders, Playhead };

  CPreviewWindow(std::unique_ptr<CPreviewHost> host, QWidget* parent);
  ~CPreviewWindow() override;

  // Shows the window (beside its parent the first time) and raises it.
  void ShowBeside();
  // A timed move went out for line `line` with `pose` (a sub-move's, for an
  // eased row) and the line's step time.
  void TimedMoveSent(int line, const Pose& pose, int lineStepTimeMs);
  // The rows changed: read again when next needed.
  void RowsChanged() { m_rowsRead = false; }
  // config.ini read again (the figure, the channels' limits).
  void ReadFigure();
  void Poll();
  void RetranslateUi();
  // "导出图片": the pose shown as a PNG at `path`; empty when written, else why not.
  QString SaveImage(const QString& path) const;
  // "导出动画": the frames of the whole sequence (or of the lines selected,
  // when there are two or more) into the folder "<name>_帧" beside `video`,
  // then, with ffmpeg, `video` with the music chosen. Says what it did.
  void ExportAnimationTo(const QString& video);
  // ffmpeg is making a video.
  bool MakingVideo() const;

  // Edit mode (编辑骨架): a limb picked, dragged, turned, moved; each change
  // one write of "[骨架]" and one step of the window's own undo (Ctrl+Z).
  void SetEditing(bool on);
  bool Editing() const;
  void Pick(int limb);
  int Picked() const;
  // The figure with limb `limb` replaced, written; false (and said) when not.
  bool Change(int limb, const Limb& changed);
  void UndoChange();
  bool CanUndo() const { return !m_undo.empty(); }

  CFigureView* View() const { return m_view; }
  Shows Showing() const { return m_shows; }
  const QStringList& Problems() const { return m_problems; }
  QLabel* StatusLine() const { return m_status; }

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  const std::vector<PlayRow>& Rows();
  int MoveTimeOf(int line, const Pose& pose, int lineStepTimeMs);
  void ShowStatus();
  void ExportImage();
  void ExportAnimation();
  void OnPressed(int view, QPointF at, Qt::KeyboardModifiers modifiers);
  void OnDragged(int view, QPointF at, Qt::KeyboardModifiers modifiers);
  void OnReleased();
  bool WriteFigure(const Skeleton& s);
  bool eventFilter(QObject* watched, QEvent* e) override;

  std::unique_ptr<CPreviewHost> m_host;
  CFigureView* m_view = nullptr;
  QLabel* m_status = nullptr;
  QLabel* m_notes = nullptr;
  QPushButton* m_exportImage = nullptr;
  QPushButton* m_exportAnimation = nullptr;
  QProcess* m_ffmpeg = nullptr;
  QPushButton* m_edit = nullptr;
  QAction* m_undoAction = nullptr;
  std::vector<Skeleton> m_undo;  // the figure before each change
  Skeleton m_dragBefore;          // the figure as a drag began
  LimbPick m_drag;
  bool m_dragged = false;
  bool m_dragTurns = false;
  QTimer* m_poll = nullptr;
  QElapsedTimer m_clock;
  CBoardFollower m_board;
  Shows m_shows = Shows::Board;
  Pose m_sliders{};
  std::optional<qint64> m_held;
  qint64 m_playheadMs = 0;
  std::vector<PlayRow> m_rows;
  bool m_rowsRead = false;
  int m_subLine = -1, m_subIndex = -1;  // the sub-move last matched
  QStringList m_problems;
  bool m_defaultFigure = false;
  bool m_placed = false;
  QPoint m_placedAt;
};

// config.ini "[预览]" "左", "上": the window's kept place, if any.
std::optional<QPoint> ReadPreviewPlace(const QString& configPath);
QString WritePreviewPlace(const QString& configPath, const QPoint& at);
