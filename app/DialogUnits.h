// Dialog units to pixels, as a dialog does it: x pixels = units x average
// character width / 4, y pixels = units x character height / 8, with the
// dialog font's metrics. And the building of a template's controls.
#pragma once

#include "res/Templates.h"

#include <QFont>
#include <QRect>
#include <map>

class QWidget;

struct DialogBaseUnits {
  int cx = 6;   // average character width, pixels
  int cy = 12;  // character height, pixels
};

QFont DialogFont(const DialogTemplate& t);
DialogBaseUnits BaseUnitsFor(const QFont& font);
QRect DluToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy);

// Creates the controls of a template on `client` (group frames first; a
// control whose rectangle lies in a frame becomes the frame's child) and
// returns them by id (controls with IDC_STATIC are not in the map; the
// serial component makes no control). Sliders come as CNotifySlider.
std::map<int, QWidget*> BuildTemplateControls(QWidget* client, const DialogTemplate& t,
                                              const DialogBaseUnits& base);
