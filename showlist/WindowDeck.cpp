/*
 * Plays one show item at a time through the window and reports its end. Play starts the watch
 * timer, whose ticks count passes and notice when playback has ended; a graceful stop swaps it for
 * the one-shot home timer. Both timers lead to Finish, which calls onEnded.
 */
#include "showlist/WindowDeck.h"

#include <QTimer>

CWindowDeck::CWindowDeck(CShowWindowHost& host, QObject* parent)
    : QObject(parent), m_host(host), m_watch(new QTimer(this)), m_home(new QTimer(this)) {
  m_watch->setInterval(kWatchMs);
  m_watch->setTimerType(Qt::PreciseTimer);
  connect(m_watch, &QTimer::timeout, this, [this] {
    if (!m_playing || m_home->isActive()) return;
    if (!m_host.IsPlaying()) return Finish();
    const int row = m_host.RowBeingPlayed();
    // Rows 1, 2, 3, 1 make pass 2; a row of -1 is left out.
    if (row >= 0 && row < m_lastRow) ++m_pass;
    if (row >= 0) m_lastRow = row;
  });
  m_home->setSingleShot(true);
  connect(m_home, &QTimer::timeout, this, [this] { Finish(); });
}

bool CWindowDeck::Play(const ShowItem& item, bool loop, QString* why) {
  Interrupt();
  if (!m_host.OpenItem(item.sequence, item.media, why)) return false;
  m_pass = 1;
  m_lastRow = -1;
  m_playing = m_host.StartPlaying(!loop);
  if (!m_playing) {
    *why = item.sequence;
    return false;
  }
  m_watch->start();
  return true;
}

void CWindowDeck::Interrupt() {
  m_watch->stop();
  m_home->stop();
  // Cleared without Finish, so an interrupted item reports no end.
  m_playing = false;
  if (m_host.IsPlaying()) m_host.StopPlaying();
}

void CWindowDeck::StopNow() {
  m_watch->stop();
  m_home->stop();
  m_host.EmergencyStop();
  Finish();
}

void CWindowDeck::StopGraceful() {
  if (!m_playing || m_home->isActive()) return;
  m_watch->stop();
  m_home->start(m_host.Home());  // stops playback, then the home move
}

void CWindowDeck::EndAfterPass() {
  if (m_playing && !m_home->isActive()) m_host.EndAfterPass();
}

void CWindowDeck::Finish() {
  m_watch->stop();
  const bool was = m_playing;
  // Cleared before onEnded: if the handler calls Play, clearing afterwards would mark the new item
  // as not playing.
  m_playing = false;
  if (was && onEnded) onEnded();
}
