// The safety dialog "安全设置": the lead-in, and per channel its home
// position (empty: its 中位) and its speed limit (empty: none), as config.ini
// holds them (safety/SafetySettings.h). "保存" (or Enter) checks every field
// and refuses the first that is out of its range, naming it with the range
// and writing nothing; otherwise it writes the keys that change in one
// replacement of the file and ends the dialog. "取当前姿势" fills the home
// positions from the sliders. "关闭", Esc and the close box write nothing.
#pragma once

#include "config/ChannelConfig.h"
#include "link/RateCode.h"
#include "safety/SafetySettings.h"

#include <QDialog>
#include <array>

class QLineEdit;

class CSafetyDlg : public QDialog {
  Q_OBJECT

 public:
  // Reads config.ini at `configPath`; `currentPose` is what "取当前姿势" takes.
  CSafetyDlg(const QString& configPath, const Pose& currentPose, QWidget* parent = nullptr);

  QLineEdit* LeadInField() const { return m_leadIn; }
  QLineEdit* HomeField(int k) const { return m_home[size_t(k - 1)]; }
  QLineEdit* LimitField(int k) const { return m_limit[size_t(k - 1)]; }

  // "取当前姿势".
  void TakeCurrentPose();
  // "保存": true when config.ini holds what the fields say (the dialog then
  // ends with the OK result).
  bool Save();

 private:
  QLineEdit* FieldOf(const SafetyKey& key) const;
  QString RefusalOf(const SafetyKey& key) const;

  QString m_configPath;
  Pose m_currentPose;
  std::array<ChannelConfig, kChannelCount> m_channels;
  QLineEdit* m_leadIn = nullptr;
  std::array<QLineEdit*, kChannelCount> m_home{};
  std::array<QLineEdit*, kChannelCount> m_limit{};
};
