// The lanes of the timeline on one time axis: the ruler in seconds, the
// music's waveform, and the sequence's rows as blocks with the marks of their
// stored media times; a playhead at the media position, the beat grid, and a
// scroll bar. The view holds what the lanes draw and the axis they share;
// what the operator does on a lane reaches the program through the host.
#pragma once

#include "timeline/BeatGrid.h"
#include "timeline/TimelineBlocks.h"
#include "timeline/TimelineScale.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class CTimelineHost;
class CBlockLane;
class CChannelLanes;
class CGroupGestures;
class CRulerLane;
class CWaveLane;
class QLabel;
class QScrollBar;

class CTimelineView : public QWidget {
  Q_OBJECT
 public:
  explicit CTimelineView(CTimelineHost* host, QWidget* parent = nullptr);

  // ---- What is shown ----
  void SetRows(std::vector<TimelineRow> rows);
  void SetSelected(int line);
  // Every line selected in the record list (the selected one, the mark, among them).
  void SetSelectedLines(std::vector<int> lines);
  void SetSendingRow(int line);
  // The medium's position while it is started; `playing`: it moves, and the
  // view follows it unless the operator scrolled away from it.
  void SetPlayhead(std::optional<qint64> ms, bool playing);
  // The peaks of the music (the vector stays the caller's and may grow);
  // nullptr: none. `note` is shown in the lane while there are none.
  void SetWave(const std::vector<quint16>* peaks, const QString& note);
  void WaveGrew();  // more peaks in the same vector
  void SetMediaLength(qint64 ms);
  void SetGrid(std::optional<BeatGrid> grid);
  void SetSnap(bool on) { m_snap = on; }
  void SetMediaName(const QString& name);

  const CTimelineBlocks& Blocks() const { return m_blocks; }
  const TimelineScale& Scale() const { return m_scale; }
  const std::optional<BeatGrid>& Grid() const { return m_grid; }
  bool Snap() const { return m_snap; }
  int Selected() const { return m_selected; }
  const std::vector<int>& SelectedLines() const { return m_selectedLines; }
  // Whether one of lines [from, to) is among the selected lines.
  bool AnySelectedIn(int from, int to) const;
  int SendingRow() const { return m_sending; }
  std::optional<qint64> Playhead() const { return m_playhead; }
  const std::vector<quint16>* Peaks() const { return m_peaks; }
  const QString& WaveNote() const { return m_waveNote; }
  qint64 ContentMs() const;
  int LaneWidth() const;
  bool Following() const { return m_follow; }

  // ---- The axis ----
  // Zoom by `steps` (positive: in) around a lane pixel; without one around
  // the selected block's middle (brought into sight first), else the
  // playhead in sight, else the middle.
  void ZoomBy(double steps, std::optional<double> anchorX = std::nullopt);
  void ZoomAll();  // everything in sight, and kept so while the content grows
  void SetScale(const TimelineScale& s);
  // The operator scrolls by `dx` pixels: following the playhead stops when
  // it is then out of sight, and starts again when it is in sight.
  void ScrollByOperator(double dx);
  // Scrolls just enough to show [fromMs, toMs) (its start when it is wider).
  void Reveal(qint64 fromMs, qint64 toMs);

  // ---- What the operator does (through the host) ----
  void SelectBlock(int line);
  void JumpTo(qint64 ms);
  void NudgeSelected(int units);
  // Gives the lines the ease, as one step of the edit history.
  void SetEase(const std::vector<int>& lines, Ease ease);
  // A drag of line's right edge: the preview, then the change (or nothing).
  void PreviewStepTime(int line, int stepTime);
  void EndDrag(int line, int stepTime, bool commit);
  // A group being moved or stretched: its rows shown at these step times,
  // (line, step time); none: as stored.
  void PreviewGroup(std::vector<std::pair<int, int>> stepTimes);
  // Several rows at once: selecting, moving, stretching, deleting them.
  CGroupGestures* Groups() const { return m_groups; }
  int DraggedLine() const { return m_dragLine; }
  // "在播放头添加": the window's pose as a row whose move ends at the playhead
  // (on the nearest beat while snapping), splitting the row there
  // (PlanRowEndingAt). Returns the plan; `why` says why nothing was added.
  RowEndingAt AddAtPlayhead();

  CRulerLane* RulerLane() const { return m_ruler; }
  CWaveLane* WaveLane() const { return m_wave; }
  CBlockLane* BlockLane() const { return m_lane; }
  CChannelLanes* ChannelLanes() const { return m_channels; }

  // The selected (or dragged) block in words, for the line under the lanes.
  QString SelectionText() const;

 signals:
  void SelectionTextChanged(const QString& text);
  void TapKey();  // the tap key pressed on a lane

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Changed();         // the axis or the content moved: scroll bar, lanes
  void RepaintLanes();
  void UpdateAccessible();
  void OnScrollBar(int value);

  CTimelineHost* m_host;
  CTimelineBlocks m_blocks;
  TimelineScale m_scale;
  // The whole content in sight, as it grows, until the operator zooms or
  // scrolls; "全部" brings it back.
  bool m_fitAll = true;
  // A drag is under way: the scale stays as it was when it began, so the
  // edge under the pointer stays under it while the content grows or shrinks.
  bool m_holdScale = false;
  std::optional<BeatGrid> m_grid;
  bool m_snap = true;
  int m_selected = -1;
  std::vector<int> m_selectedLines;  // sorted
  int m_sending = -1;
  int m_dragLine = -1;
  std::optional<qint64> m_playhead;
  bool m_playing = false;
  bool m_follow = true;
  const std::vector<quint16>* m_peaks = nullptr;
  QString m_waveNote;
  qint64 m_mediaMs = 0;
  bool m_updatingScroll = false;

  CRulerLane* m_ruler = nullptr;
  CWaveLane* m_wave = nullptr;
  CBlockLane* m_lane = nullptr;
  CChannelLanes* m_channels = nullptr;  // one lane per channel, under the blocks
  CGroupGestures* m_groups = nullptr;
  QScrollBar* m_scroll = nullptr;
  QLabel* m_waveCaption = nullptr;
  QLabel* m_blocksCaption = nullptr;
  QLabel* m_rulerCaption = nullptr;

 public:
  void RetranslateUi();
};
