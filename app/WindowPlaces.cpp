/*
 * Places the main window when it is first shown and writes its position to the configuration when
 * it is hidden after a move. An event filter on the dialog drives both, with m_placed letting
 * Place run once and holding Keep back until then. They share m_at, the frame's top left corner,
 * against which Keep detects a move.
 */
#include "app/WindowPlaces.h"

#include "app/FitArea.h"
#include "app/FramePlace.h"
#include "app/PelmoraDlg.h"
#include "app/WindowPlacement.h"
#include "config/IniFile.h"
#include "res/StringsEditor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {
// Added to a window's inner size this gives its frame size: margins of 8, 31, 8 and 8 add 16 by
// 39.
QSize Edges(const QMargins& m) { return QSize(m.left() + m.right(), m.top() + m.bottom()); }
}  // namespace

// Both keys must hold whole numbers. A missing key reads as empty text, which fails the
// conversion, and *at is then left untouched.
bool ReadMainPlace(const QString& configPath, QPoint* at) {
  CIniFile ini;
  ini.SetFileName(configPath);
  const CIniSnapshot s = ini.Read();
  const QString section = Str::Name(Str::kWindowSection);
  bool okX = false, okY = false;
  const int x = s.GetString(section, Str::Name(Str::kLeftKey), QString()).trimmed().toInt(&okX);
  const int y = s.GetString(section, Str::Name(Str::kTopKey), QString()).trimmed().toInt(&okY);
  if (!okX || !okY) return false;
  *at = QPoint(x, y);
  return true;
}

QString WriteMainPlace(const QString& configPath, const QPoint& at) {
  CIniFile ini;
  ini.SetFileName(configPath);
  const QString section = Str::Name(Str::kWindowSection);
  if (!ini.WriteStrings({{section, Str::Name(Str::kLeftKey), QString::number(at.x())},
                         {section, Str::Name(Str::kTopKey), QString::number(at.y())}}))
    return ini.LastWriteError();
  return {};
}

CWindowPlaces::CWindowPlaces(CPelmoraDlg* dlg) : QObject(dlg), m_dlg(dlg) { dlg->installEventFilter(this); }

bool CWindowPlaces::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_dlg) {
    if (event->type() == QEvent::Show && !m_placed) Place();
    if (event->type() == QEvent::Hide && m_placed) Keep();
  }
  // False lets the dialog handle the event as usual.
  return false;
}

void CWindowPlaces::Place() {
  // Set before anything else, so a further Show event cannot start the placing again.
  m_placed = true;
  // A kept place on one of the screens there brings the window back to that screen.
  QPoint kept;
  const bool hasKept = ReadMainPlace(m_dlg->m_strConfigPath, &kept);
  if (QScreen* there = hasKept ? QGuiApplication::screenAt(kept) : nullptr; there && there != m_dlg->screen())
    m_dlg->setScreen(there);
  const QScreen* screen = m_dlg->screen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  // Its size for this screen first (the area would fit it after this filter).
  if (auto* area = m_dlg->findChild<CFitArea*>()) area->Fit();
  const QPoint at = hasKept ? kept : avail.topLeft();
  const QMargins margins = FrameMargins(*m_dlg);
  // Computed after Fit, since the size decides how far the window must move to lie on the screen.
  m_at = OnScreen(QRect(at, m_dlg->size() + Edges(margins)), avail).topLeft();
  PlaceFrame(*m_dlg, QRect(m_at, m_dlg->size() + Edges(margins)), avail, margins);
  PlaceAgainWhenFramed(*m_dlg, margins, [this, avail](const QMargins& real) {
    PlaceFrame(*m_dlg, QRect(m_at, m_dlg->size() + Edges(real)), avail, real);
  });
}

// Only a place the operator chose is written: config.ini stays as it was otherwise.
void CWindowPlaces::Keep() {
  const QPoint now = m_dlg->frameGeometry().topLeft();
  if (now == m_at) return;
  // m_at moves on only after a successful write, so a failed one is tried again at the next hide.
  if (WriteMainPlace(m_dlg->m_strConfigPath, now).isEmpty()) m_at = now;
}
