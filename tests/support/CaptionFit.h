// Whether the captions of a window are whole: measured as the widgets draw
// them, in the fonts they have.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// "1003 Enable sliders": the control's id (or its class) and a text, for a
// failure message.
QString Describe(QWidget* w, const QString& text);

// The captions in `root` that are cut short: a label's or a button's text
// whose ink leaves the space the widget draws it in, or a frame's title that
// runs past its frame or into a control below it, a list's line wider than
// the list, a header's title wider than its section.
QStringList CaptionsCutShort(QWidget* root);
