/*
 * Decides what an Enter press that reaches the main window does, by the edit that has the focus.
 * The event filter finds that edit's number, RouteFor turns it into a route, and Run carries the
 * route out through the window's Dispatch, so engine errors end in its message box. Returning
 * false hands the key on to the dialog; returning true ends it here.
 */
#include "app/EnterRouting.h"

#include "app/PelmoraDlg.h"
#include "link/DialogTimers.h"
#include "media/MediaSeek.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
constexpr int kTimeSetEdit = 1021, kChannelEdit = 1022, kCommandEdit = 1023, kSpeedEdit = 1047;
constexpr int kIntervalEdit = 1042, kJumpEdit = 1048, kJumpButton = 1114;
constexpr int kLiveTimer = 0;
}  // namespace

CEnterRouting::CEnterRouting(CPelmoraDlg* dlg) : QObject(dlg), m_dlg(dlg) { dlg->installEventFilter(this); }

CEnterRouting::Route CEnterRouting::RouteFor(int id) {
  switch (id) {
    case kChannelEdit:
    case kCommandEdit:
    case kSpeedEdit: return Route::SendTest;
    case kIntervalEdit: return Route::ApplyInterval;
    case kJumpEdit: return Route::Jump;
    case kTimeSetEdit: return Route::ApplyPeriod;
    default: return Route::Nothing;
  }
}

// A key the focused control left alone reaches the window here, before the
// dialog's own handling would press the default button.
bool CEnterRouting::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_dlg || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  QWidget* focus = m_dlg->focusWidget();
  if (qobject_cast<QAbstractButton*>(focus)) return false;  // the button's own Enter
  // Stays 0 when no listed edit has the focus, which RouteFor maps to Nothing.
  int id = 0;
  // An edit given a route in RouteFor must be listed here too, or its Enter is swallowed.
  for (int candidate : {kTimeSetEdit, kChannelEdit, kCommandEdit, kSpeedEdit, kIntervalEdit, kJumpEdit})
    if (focus && focus == m_dlg->GetDlgItem(candidate)) id = candidate;
  const Route route = RouteFor(id);
  if (route == Route::SendTest) return false;  // the default button "发送"
  Run(route);
  // Consumed for Nothing as well, otherwise the dialog would press its default button.
  return true;
}

void CEnterRouting::Run(Route route) {
  CPelmoraDlg* dlg = m_dlg;
  switch (route) {
    case Route::ApplyInterval:
      dlg->Dispatch([dlg] { dlg->OnChangeInterval(); }, CPelmoraDlg::CmdSource::Other);
      break;
    case Route::Jump:
      dlg->Dispatch(
          [dlg] {
            // Stays false for empty or non-numeric text. " 250 " seeks to 250 and "0" to 0, while
            // "-5" and "" take the jump button's command.
            bool number = false;
            const qint64 ms = dlg->Edit(kJumpEdit)->text().trimmed().toLongLong(&number);
            if (number && ms >= 0)
              SeekMedium(*dlg, ms);
            else  // the jump button's command, with the transfer's message
              dlg->OnCommand(kJumpButton, CPelmoraDlg::CmdSource::Other);
          },
          CPelmoraDlg::CmdSource::Other);
      break;
    case Route::ApplyPeriod:
      dlg->Dispatch(
          [dlg] {
            // Runs first, so that the timer gets m_nTimeSet as this handler leaves it. With
            // m_bSlidersEnabled false, Enter does not start the timer.
            dlg->OnChangeTimeSet();
            if (dlg->m_bSlidersEnabled) dlg->m_timers->SetTimer(kLiveTimer, dlg->m_nTimeSet);
          },
          CPelmoraDlg::CmdSource::Other);
      break;
    case Route::SendTest:
    case Route::Nothing: break;
  }
}
