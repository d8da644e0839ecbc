// The "时间线" window: a bar of zoom, beat grid and latency controls over the
// lanes (timeline/TimelineView.h), and a line that tells the selected block
// and the waveform's progress. A window of its own beside the main window,
// not modal; it remembers its size in config.ini. While shown it looks at
// the program every 40 ms (the medium's position, the row being sent, the
// open file, the chosen medium) and rereads the rows when told they changed.
#pragma once

#include "timeline/BeatGrid.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>
#include <optional>

class CLoopRangeControl;
class CTimelineHost;
class CTimelineView;
class CWaveformDecoder;
class QCheckBox;
class QDoubleSpinBox;
class QProgressBar;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

class CTimelineWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 40;

  // The window answers to `host`, which it keeps.
  CTimelineWindow(std::unique_ptr<CTimelineHost> host, QWidget* parent);
  ~CTimelineWindow() override;

  // Shows the window (beside its parent the first time) and raises it.
  void ShowBeside();
  // The rows or the selection changed (the record list tells): read again at
  // once while the window is shown, else when it is shown next.
  void RowsChanged();
  void SelectionChanged();
  // Looks at the program now (the poll timer does this while shown).
  void Poll();
  // Captions, tooltips and accessible names, all set here.
  void RetranslateUi();

  CTimelineView* View() const { return m_view; }
  // The loop range chosen on the ruler, and its buttons on the bar.
  CLoopRangeControl* LoopControl() const { return m_loop; }
  CWaveformDecoder* Decoder() const { return m_decoder; }
  QDoubleSpinBox* BpmBox() const { return m_bpm; }
  QSpinBox* FirstBeatBox() const { return m_firstBeat; }
  QSpinBox* LatencyBox() const { return m_latency; }
  QPushButton* TapButton() const { return m_tap; }
  QPushButton* ClearGridButton() const { return m_clearGrid; }
  QCheckBox* SnapBox() const { return m_snapBox; }
  QPushButton* AddAtPlayheadButton() const { return m_addAtPlayhead; }
  // "在播放头添加" (its button, the A key): the row added, or words on why not.
  void AddAtPlayhead();
  QLabel* InfoLabel() const { return m_info; }
  QString WaveNote() const { return m_waveNote; }
  // A tap at this moment of the wall clock (ms); the button and the T key use the real clock.
  void Tap(qint64 wallMs);
  // Hooks for tools beside the timeline: a control at the end of the bar, and
  // a grid found elsewhere put into the boxes and kept as a typed one.
  void AddToBar(QWidget* w);
  void AcceptGrid(const BeatGrid& grid);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;  // a language chosen: RetranslateUi

 private:
  void ReadRows();
  void ReadSelection();  // the mark and every selected line
  void LoadGrid();
  void GridEdited();
  void ShowGrid(const std::optional<BeatGrid>& grid);
  void StartWave(const QString& path);
  void UpdateWaveNote();
  void LatencyEdited(int ms);
  void SaveSize();

  std::unique_ptr<CTimelineHost> m_host;
  QElapsedTimer m_clock;  // the taps' wall clock
  CTimelineView* m_view = nullptr;
  CWaveformDecoder* m_decoder = nullptr;
  CLoopRangeControl* m_loop = nullptr;
  QTimer* m_poll = nullptr;
  QTimer* m_sizeSave = nullptr;

  QPushButton* m_zoomOut = nullptr;
  QPushButton* m_zoomIn = nullptr;
  QPushButton* m_zoomAll = nullptr;
  QLabel* m_bpmLabel = nullptr;
  QDoubleSpinBox* m_bpm = nullptr;
  QLabel* m_firstBeatLabel = nullptr;
  QSpinBox* m_firstBeat = nullptr;
  QPushButton* m_tap = nullptr;
  QPushButton* m_record = nullptr;  // "录制": the record dialog
  QPushButton* m_addAtPlayhead = nullptr;
  QPushButton* m_clearGrid = nullptr;
  QCheckBox* m_snapBox = nullptr;
  QLabel* m_latencyLabel = nullptr;
  QSpinBox* m_latency = nullptr;
  QLabel* m_info = nullptr;
  QProgressBar* m_progress = nullptr;

  quint64 m_fileSerial = 0;
  bool m_rowsDirty = true;
  bool m_selectionDirty = true;
  bool m_showingGrid = false;  // the grid boxes are being filled, not edited
  bool m_placed = false;       // placed beside the main window once
  QPoint m_placedAt;           // where it was placed, or last kept
  QString m_wavePath;          // the medium whose waveform is shown
  QString m_waveNote;
  enum class WaveState { NoFile, Reading, Done, NoAudio, Failed };
  WaveState m_waveState = WaveState::NoFile;
  QString m_waveWhy;  // why the waveform could not be read
  CTapTempo m_taps;
  QSize m_savedSize;
};
