// The small dialog that maps the gamepad's sticks and triggers to channels:
// one line per axis with its channel, the positions at its two ends, invert
// and dead zone. OK writes them to config.ini ([手柄]).
#pragma once

#include "record/GamepadMapping.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

class CGamepadDlg : public QDialog {
 public:
  CGamepadDlg(const QString& configPath, QWidget* parent = nullptr);

  GamepadMappings Mappings() const;
  void SetMappings(const GamepadMappings& mappings);
  void accept() override;

 private:
  struct Line {
    QSpinBox* channel;
    QSpinBox* low;
    QSpinBox* high;
    QCheckBox* invert;
    QSpinBox* deadZone;
  };
  QString m_configPath;
  std::array<Line, kGamepadAxes> m_lines{};
};
