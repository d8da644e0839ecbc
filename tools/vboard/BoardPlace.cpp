#include "tools/vboard/BoardPlace.h"

#include "app/DialogUnits.h"
#include "app/FramePlace.h"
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

QSize Edges(const QMargins& m) { return QSize(m.left() + m.right(), m.top() + m.bottom()); }

// The main window's frame as the program will place it: its client from the
// dialog template (the menu bar is small beside it) in a frame like this
// window's own (the same window manager frames both).
QRect MainFrame(const QRect& avail, const QMargins& frame) {
  const DialogTemplate& t = MainDialogTemplate();
  const QSize client = DluToPixels(BaseUnitsFor(DialogFont(t)), 0, 0, t.cx, t.cy).size();
  QPoint at = avail.topLeft();
  ReadMainPlace(ProgramConfigFile(), &at);
  return QRect(at, QSize(client.width() + Edges(frame).width(), avail.height()));
}

// The planned place, or the kept one, for a frame of `margins`.
void Place(QWidget& window, const QRect& avail, const QRect& kept, const QMargins& margins) {
  if (kept.isValid()) {
    PlaceFrame(window, kept, avail, margins);
    return;
  }
  const QSize least = window.minimumSizeHint() + Edges(margins);
  const QRect board = PlanWindows(avail, MainFrame(avail, margins), least).board;
  PlaceFrame(window, board, avail, margins);
}
}  // namespace

void PlaceBoardWindow(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  QRect kept;  // the frame where the operator left it
  const QByteArray saved = BoardSettings().value(kGeometry).toByteArray();
  if (!saved.isEmpty() && window.restoreGeometry(saved)) kept = QRect(window.pos(), window.size());
  window.winId();  // the frame's margins, where the window system gives them before showing
  const QMargins margins = FrameMargins(window);
  if (kept.isValid()) kept.setSize(kept.size() + Edges(margins));
  Place(window, avail, kept, margins);
  PlaceAgainWhenFramed(window, margins, [&window, avail, kept, margins](const QMargins& real) {
    QRect k = kept;
    if (k.isValid()) k.setSize(k.size() - Edges(margins) + Edges(real));
    Place(window, avail, k, real);
  });
}

void KeepBoardPlace(const QWidget& window) { BoardSettings().setValue(kGeometry, window.saveGeometry()); }
