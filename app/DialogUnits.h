// Dialog units to pixels, as a dialog does it: x pixels = units x average
// character width / 4, y pixels = units x character height / 8, with the
// dialog font's metrics. The character height is the font's em (its pixel
// size): for the font the templates were laid out for (SimSun 9 pt, 12 px)
// that is its cell height, while CJK fonts found here add a third of an em of
// line gap (WenQuanYi Zen Hei 9 pt: 12-px em, 16-px line) that would stretch
// every template to a third more than it was drawn for. So a 9-pt dialog font
// at 96 logical dpi gives 6 x 12 whatever family stands in. Captions that need
// more than the em get room where the template leaves it (see
// BuildTemplateControls). And the building of a template's controls.
#pragma once

#include "res/Templates.h"

#include <QFont>
#include <QRect>
#include <map>

class QLabel;
class QWidget;

struct DialogBaseUnits {
  int cx = 6;   // average character width, pixels
  int cy = 12;  // character (em) height, pixels
};

QFont DialogFont(const DialogTemplate& t);
DialogBaseUnits BaseUnitsFor(const QFont& font);
QRect DluToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy);

// Creates the controls of a template on `client` (group frames first; a
// control whose rectangle lies in a frame becomes the frame's child) and
// returns them by id (controls with IDC_STATIC are not in the map; the
// serial component makes no control). Sliders come as CNotifySlider; vertical
// ones space their ticks (kMinTickGapPx). Every label shows its text as plain
// text. A plain label is widened to its caption and heightened to the font's
// line, about its own middle, never into its frame's title. Captions, tooltips
// and accessible names are in the language of the run and follow a change of
// it (app/Captions.h); a label with an id shows a value and keeps no caption.
std::map<int, QWidget*> BuildTemplateControls(QWidget* client, const DialogTemplate& t,
                                              const DialogBaseUnits& base);
// Places a template's label again for the text it shows now, by the rule
// above; FitTemplateLabels does it for every captioned label under `root`,
// after a change of language.
void FitTemplateLabel(QLabel* label);
void FitTemplateLabels(QWidget* root);
