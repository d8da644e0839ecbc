/*
 * Builds a grid with one line of controls per gamepad axis, fills it from the mappings read out of
 * the config file, and writes it back when the dialog is accepted. The m_lines table ties the
 * parts together: the constructor creates the controls in it, SetMappings puts values into them
 * and Mappings reads them back, by the same axis index. After an accepted run, Mappings() gives
 * the values that were saved.
 */
#include "record/GamepadDlg.h"

#include "res/StringsRecord.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Indexed by axis in the same order as the keys of GamepadAxisKey(); if one order changes,
// captions and stored lines no longer match.
const char* const kAxisNames[kGamepadAxes] = {Str::kAxisLeftX, Str::kAxisLeftY, Str::kAxisRightX,
                                              Str::kAxisRightY, Str::kAxisLeftTrigger, Str::kAxisRightTrigger};

// A control named after its axis and column, described by what it sets.
void Name(QWidget* w, int axis, const char* column, const char* tip) {
  // Both texts go in through one arg() call, so a "%" in the first is not taken for a place
  // marker.
  w->setAccessibleName(Str::T(Str::kGamepadCellName).arg(Str::T(kAxisNames[axis]), Str::T(column)));
  w->setAccessibleDescription(Str::T(tip));
  w->setToolTip(Str::T(tip));
}

QSpinBox* Spin(int lo, int hi) {
  auto* s = new QSpinBox;
  s->setRange(lo, hi);
  return s;
}

}  // namespace

CGamepadDlg::CGamepadDlg(const QString& configPath, QWidget* parent) : QDialog(parent), m_configPath(configPath) {
  setWindowTitle(Str::T(Str::kGamepadTitle));
  auto* intro = new QLabel(Str::T(Str::kGamepadIntro));
  intro->setWordWrap(true);
  auto* grid = new QGridLayout;
  // The headings stand in the same order as row[] below, and both loops count to 6; a new column
  // has to go into all of them.
  const char* headers[] = {Str::kGamepadAxisHeader, Str::kGamepadChannelHeader, Str::kGamepadLowHeader,
                           Str::kGamepadHighHeader, Str::kGamepadInvertHeader, Str::kGamepadDeadZoneHeader};
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(Str::T(headers[c])), 0, c);
  for (int a = 0; a < kGamepadAxes; ++a) {
    Line& l = m_lines[size_t(a)];
    auto* axis = new QLabel(Str::T(kAxisNames[a]));
    // 0 is the minimum, where a spin box shows its special text, so "no channel" is chosen in the
    // same box as 1..16.
    l.channel = Spin(0, 16);
    l.channel->setSpecialValueText(Str::T(Str::kGamepadNoChannel));
    l.low = Spin(0, 250);
    l.high = Spin(0, 250);
    l.invert = new QCheckBox;
    // Ends one short of kAxisMax because AxisPosition() divides by kAxisMax minus the dead zone.
    l.deadZone = Spin(0, kAxisMax - 1);
    l.deadZone->setSingleStep(500);
    axis->setBuddy(l.channel);
    Name(l.channel, a, Str::kGamepadChannelHeader, Str::kGamepadChannelTip);
    Name(l.low, a, Str::kGamepadLowHeader, Str::kGamepadLowTip);
    Name(l.high, a, Str::kGamepadHighHeader, Str::kGamepadHighTip);
    Name(l.invert, a, Str::kGamepadInvertHeader, Str::kGamepadInvertTip);
    Name(l.deadZone, a, Str::kGamepadDeadZoneHeader, Str::kGamepadDeadZoneTip);
    QWidget* row[] = {axis, l.channel, l.low, l.high, l.invert, l.deadZone};
    for (int c = 0; c < 6; ++c) grid->addWidget(row[c], a + 1, c);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // Comes after the loop because SetMappings() writes through every pointer in m_lines.
  SetMappings(ReadGamepadMappings(configPath));
}

GamepadMappings CGamepadDlg::Mappings() const {
  GamepadMappings out{};
  for (int a = 0; a < kGamepadAxes; ++a) {
    const Line& l = m_lines[size_t(a)];
    out[size_t(a)] = {l.channel->value(), l.low->value(), l.high->value(), l.invert->isChecked(), l.deadZone->value()};
  }
  return out;
}

void CGamepadDlg::SetMappings(const GamepadMappings& mappings) {
  for (int a = 0; a < kGamepadAxes; ++a) {
    const Line& l = m_lines[size_t(a)];
    const AxisMapping& m = mappings[size_t(a)];
    l.channel->setValue(m.channel);
    l.low->setValue(m.low);
    l.high->setValue(m.high);
    l.invert->setChecked(m.invert);
    l.deadZone->setValue(m.deadZone);
  }
}

// The base accept() runs only after the write succeeded. A failed write leaves the dialog open
// with its entries, so exec() does not return Accepted for mappings that were not saved.
void CGamepadDlg::accept() {
  const QString error = WriteGamepadMappings(m_configPath, Mappings());
  if (!error.isEmpty()) {
    QMessageBox::warning(this, windowTitle(), Str::T(Str::kGamepadSaveFailed).arg(error));
    return;
  }
  QDialog::accept();
}
