/*
 * Builds the About box from its template: title and font first, then the controls and the fixed
 * size in that font's units, then the icon, the three lines and the OK button.
 */
#include "app/AboutDlg.h"

#include "app/Captions.h"
#include "app/DialogUnits.h"
#include "res/Strings.h"

#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  const DialogTemplate& t = AboutDialogTemplate();
  SetCaption(this, Str::kAboutTitle, CaptionRole::WindowTitle);
  setFont(DialogFont(t));
  // Measured after setFont, since the units come from the font the dialog has by now.
  const DialogBaseUnits base = BaseUnitsFor(font());
  auto controls = BuildTemplateControls(this, t, base);
  setFixedSize(DluToPixels(base, 0, 0, t.cx, t.cy).size());
  if (auto* icon = qobject_cast<QLabel*>(controls[IDR_MAINFRAME]))
    icon->setPixmap(QPixmap(QStringLiteral(":/pelmora.png")).scaled(icon->size(), Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation));
  // The three lines with the makers' details fill the template's empty labels.
  const char* lines[3] = {Str::kAboutLine1, Str::kAboutLine2, Str::kAboutLine3};
  int i = 0;
  // A label that already shows a pixmap is passed over, so the icon has to be set before this
  // loop.
  for (QLabel* l : findChildren<QLabel*>())
    if (l->text().isEmpty() && l->pixmap().isNull() && i < 3) SetCaption(l, lines[i++]);
  if (auto* ok = qobject_cast<QPushButton*>(controls[IDOK]))
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
