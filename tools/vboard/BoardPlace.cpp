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
#include <QUrl>
#include <QWidget>
#include <algorithm>

namespace {
QSettings BoardSettings() { return QSettings(QStringLiteral("pelmora"), QStringLiteral("pelmora-vboard")); }
// The key of a board's kept frame: the first board's, or a named one's of its own.
QString FrameKey(const QString& title) {
  if (title.isEmpty()) return QStringLiteral("window/frame");
  return QStringLiteral("window/") + QString::fromLatin1(QUrl::toPercentEncoding(title)) + QStringLiteral("/frame");
}
// Where the first board kept its place before: a saved geometry, read when no frame is kept.
const QString kOldGeometry = QStringLiteral("window/geometry");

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

// The planned place (`stack` title bars lower), or the kept one, for a frame of `margins`.
void Place(QWidget& window, const QRect& avail, const QRect& kept, const QMargins& margins, int stack) {
  if (kept.isValid()) {
    PlaceFrame(window, kept, avail, margins);
    return;
  }
  const QSize least = window.minimumSizeHint() + Edges(margins);
  const QRect board = PlanWindows(avail, MainFrame(avail, margins), least).board;
  const int titleBar = std::max(margins.top(), 20) + 4;
  PlaceFrame(window, board.translated(0, stack * titleBar), avail, margins);
}
}  // namespace

void PlaceBoardWindow(QWidget& window, const QString& title, int stack) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  // The frame where the operator left it, kept as a frame: a geometry
  // restored before the window is framed would put the frame at the
  // client's corner, a title bar lower at every start.
  QRect kept = BoardSettings().value(FrameKey(title)).toRect();
  const QByteArray old = title.isEmpty() ? BoardSettings().value(kOldGeometry).toByteArray() : QByteArray();
  if (!kept.isValid() && !old.isEmpty() && window.restoreGeometry(old)) kept = QRect(window.pos(), window.size());
  window.winId();  // the frame's margins, where the window system gives them before showing
  const QMargins margins = FrameMargins(window);
  Place(window, avail, kept, margins, stack);
  PlaceAgainWhenFramed(window, margins, [&window, avail, kept, stack](const QMargins& real) {
    Place(window, avail, kept, real, stack);
  });
}

void KeepBoardPlace(const QWidget& window, const QString& title) {
  BoardSettings().setValue(FrameKey(title), window.frameGeometry());
}
