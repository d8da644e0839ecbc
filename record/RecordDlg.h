// The record dialog: the operator arms channels (kept while the window
// lives), chooses where the pass starts and a count-in, and records a pass
// over the music; at stop the pass is shown as rows (how many, the largest
// error) and "写入" writes it as one step of the editing history.
//
// While a pass runs, a 20 ms tick reads the music's clock (the dialog's own
// when no medium is open), samples the armed channels' inputs (the channel
// sliders, and the gamepad's mapped axes over them) and sends them live
// within the line's budget (record/LiveSends.h); the unarmed channels play
// back from the rows through the host.
#pragma once

#include "record/GamepadInput.h"
#include "record/LiveSends.h"
#include "record/RecordPass.h"

#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CRecordHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

class CRecordDlg : public QDialog {
 public:
  CRecordDlg(std::unique_ptr<CRecordHost> host, QWidget* parent);
  ~CRecordDlg() override;

  bool Recording() const { return m_pass != nullptr; }
  void StartPass();
  void StopPass();
  // The pass as rows, once stopped (nothing before or after writing it).
  const std::optional<PassMerge>& Preview() const { return m_merge; }
  bool WritePass();
  // One tick of the running pass (the timer calls it every 20 ms).
  void Tick();
  // The armed channels of board 1 (bit k-1: channel k); setting them leaves
  // those of other boards as they are.
  quint16 ArmedMask() const;
  void SetArmed(quint16 mask);
  // Every board's armed channels, 0-based (16.. channels 17.. of boards 2..).
  ArmedChannels Armed() const;
  void SetArmedChannels(const ArmedChannels& armed);
  void ToggleArmed(int index);
  // The 16 boxes show board `board`'s channels (the board the window shows).
  void ShowBoard(int board);
  int Board() const { return m_board; }
  QString Status() const;
  // Every caption, name and tip in the language installed now, the status
  // line included (a language chosen in the main window's menu reaches this
  // window through changeEvent).
  void RetranslateUi();

  // During a pass: every armed channel to `tenths` tenths of its range
  // (keys 1 to 9: 10 % to 90 %), its slider showing it.
  void HoldArmedAt(int tenths);

 protected:
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;  // 1..9 during a pass

 private:
  qint64 ClockMs() const;
  // The status line is made by `text` now and again after a language switch.
  void ShowStatus(std::function<QString()> text);

  std::unique_ptr<CRecordHost> m_host;
  QGroupBox* m_arms = nullptr;
  std::array<QCheckBox*, 16> m_arm{};
  QLabel* m_startLabel = nullptr;
  QLabel* m_countInLabel = nullptr;
  QLabel* m_toleranceLabel = nullptr;
  QPushButton* m_gamepadButton = nullptr;
  QComboBox* m_start = nullptr;
  QComboBox* m_countIn = nullptr;
  QSpinBox* m_tolerance = nullptr;
  QPushButton* m_startStop = nullptr;
  QPushButton* m_apply = nullptr;
  QLabel* m_status = nullptr;
  std::function<QString()> m_statusText;
  QTimer* m_timer = nullptr;

  void ShowArmedBoxes();  // the shown board's armed channels in the 16 boxes
  int ChannelOfBox(int box) const { return 16 * (m_board - 1) + box; }

  std::vector<bool> m_armed;  // every board's channels, 0-based
  int m_board = 1;
  std::unique_ptr<CRecordPass> m_pass;
  // One line's live sends per board with armed channels and a line of its own.
  std::vector<std::pair<int, CLiveSends>> m_live;
  CGamepadInput m_gamepad;
  GamepadMappings m_mappings{};
  QElapsedTimer m_wall;
  qint64 m_startMs = 0;    // where the pass's samples begin
  qint64 m_preRollMs = 0;  // where the clock starts (the count-in before the start)
  bool m_rowsPlaying = false;
  bool m_tooMany = false;  // more channels armed than the line follows at 20 ms
  std::optional<PassMerge> m_merge;
};
