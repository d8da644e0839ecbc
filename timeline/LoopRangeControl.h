// The loop range on the timeline: chosen on the ruler (a drag with Shift
// held, or any drag while "循环区间" is on), or set to the selected rows with
// the L key; cleared with Escape or "清除循环", and when the window is closed.
// It shows on the ruler as a band over the rows it plays (the range as
// chosen shaded lighter around it), and reaches the program through the host:
// automatic playback then loops over those rows with the music. It is kept
// nowhere, neither in config.ini nor in the sequence file. The lines of a
// range are sequence/LoopRange.h's arithmetic.
#pragma once

#include "sequence/LoopRange.h"

#include <QObject>
#include <QString>
#include <optional>

class CTimelineHost;
class CTimelineView;
class QMouseEvent;
class QPushButton;
class QWidget;

class CLoopRangeControl : public QObject {
  Q_OBJECT
 public:
  // Watches `window` (its keys) and the view's ruler; the buttons are in Bar().
  CLoopRangeControl(QWidget* window, CTimelineView* view, CTimelineHost* host);

  // Sets (or clears) the range and tells the program.
  void Set(std::optional<LoopRange> range);
  const std::optional<LoopRange>& Range() const { return m_range; }
  // The rows the range plays, as the timeline lays them out now.
  LoopLines Lines() const;
  // The L key: from the start of the first selected row to the end of the
  // last; nothing when no row is selected.
  void SetToSelection();

  QWidget* Bar() const { return m_bar; }
  QPushButton* ModeButton() const { return m_mode; }
  QPushButton* ClearButton() const { return m_clear; }
  QWidget* Band() const { return m_band; }
  // What the band shows, in words (its description and tooltip).
  QString BandText() const;
  void RetranslateUi();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool RulerMouse(QMouseEvent* e);
  bool WindowKey(int key, Qt::KeyboardModifiers mods);
  void Show();  // the band, the buttons and their words

  QWidget* m_window;
  CTimelineView* m_view;
  CTimelineHost* m_host;
  QWidget* m_ruler;
  QWidget* m_bar;
  QPushButton* m_mode;
  QPushButton* m_clear;
  QWidget* m_band;
  std::optional<LoopRange> m_range;
  bool m_dragging = false;
  qint64 m_dragFromMs = 0;
  double m_dragFromX = 0;
  std::optional<LoopRange> m_beforeDrag;
};
