/*
 * Restores the board window's kept geometry or, without one, plans a place beside the main window.
 * KeepBoardPlace writes the setting that PlaceBoardWindow reads at the next start.
 */
#include "tools/vboard/BoardPlace.h"

#include "app/DialogUnits.h"
#include "app/WindowPlaces.h"
#include "app/WindowPlacement.h"
#include "lang/Language.h"
#include "res/Templates.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {
QSettings BoardSettings() { return QSettings(QStringLiteral("pelmora"), QStringLiteral("pelmora-vboard")); }
const QString kGeometry = QStringLiteral("window/geometry");

// The main window's frame as the program will place it: its client from the
// dialog template (the menu bar and the frame are small beside it).
QRect MainFrame(const QRect& avail) {
  const DialogTemplate& t = MainDialogTemplate();
  const QSize client = DluToPixels(BaseUnitsFor(DialogFont(t)), 0, 0, t.cx, t.cy).size();
  QPoint at = avail.topLeft();
  ReadMainPlace(ProgramConfigFile(), &at);
  // The width comes from the dialog template, in pixels for its font; the height is taken as the
  // whole available screen.
  return QRect(at, QSize(client.width(), avail.height()));
}
}  // namespace

void PlaceBoardWindow(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const QByteArray kept = BoardSettings().value(kGeometry).toByteArray();
  // Kept data that Qt cannot restore is treated like none, and the place is planned.
  if (!kept.isEmpty() && window.restoreGeometry(kept)) {
    // The screen may have changed since the geometry was kept.
    window.setGeometry(OnScreen(window.geometry(), avail));
    return;
  }
  const QRect board = PlanWindows(avail, MainFrame(avail)).board;
  window.resize(board.size().expandedTo(window.minimumSizeHint()));
  // Uses the window's size after the resize, which may exceed the planned one because of the
  // minimum size hint.
  window.move(OnScreen(QRect(board.topLeft(), window.size()), avail).topLeft());
}

void KeepBoardPlace(const QWidget& window) { BoardSettings().setValue(kGeometry, window.saveGeometry()); }
