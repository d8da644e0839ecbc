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
#include <memory>
#include <optional>

class CRecordHost;
class QCheckBox;
class QComboBox;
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
  quint16 ArmedMask() const;
  void SetArmed(quint16 mask);
  QString Status() const;

 private:
  qint64 ClockMs() const;
  void ShowStatus(const QString& text);

  std::unique_ptr<CRecordHost> m_host;
  std::array<QCheckBox*, 16> m_arm{};
  QComboBox* m_start = nullptr;
  QComboBox* m_countIn = nullptr;
  QSpinBox* m_tolerance = nullptr;
  QPushButton* m_startStop = nullptr;
  QPushButton* m_apply = nullptr;
  QLabel* m_status = nullptr;
  QTimer* m_timer = nullptr;

  std::unique_ptr<CRecordPass> m_pass;
  std::unique_ptr<CLiveSends> m_live;
  CGamepadInput m_gamepad;
  GamepadMappings m_mappings{};
  QElapsedTimer m_wall;
  qint64 m_startMs = 0;    // where the pass's samples begin
  qint64 m_preRollMs = 0;  // where the clock starts (the count-in before the start)
  bool m_rowsPlaying = false;
  QString m_budgetNote;
  std::optional<PassMerge> m_merge;
};
