// A main window (CTestWindow) on the sequence file "data.mdb" of its folder,
// with the timeline opened from its menu. With Medium::Fake the media service
// is a CFakeMedia (`fake`, once the window started); with Medium::Real it is
// the program's own player.
#pragma once

#include "res/Templates.h"
#include "support/FakeMedia.h"
#include "support/Window.h"
#include "timeline/TimelineLanes.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineWindow.h"

#include <QAction>
#include <QTest>
#include <cmath>

struct CTimelineTestWindow : CTestWindow {
  enum class Medium { Fake, Real };
  CFakeMedia* fake = nullptr;

  explicit CTimelineTestWindow(Medium medium = Medium::Fake) {
    if (medium == Medium::Fake) options.mediaFactory = CFakeMedia::Factory(&fake);
  }
  QString DbPath() const { return dir.filePath("data.mdb"); }
  // Starts the window, opens the timeline from the menu and waits until it
  // is shown; returns whether it is.
  bool OpenTimeline() {
    if (!Start()) return false;
    dlg->MenuAction(ID_TIMELINE)->trigger();
    return Timeline() && QTest::qWaitForWindowExposed(Timeline());
  }
  CTimelineWindow* Timeline() const { return dlg->m_timeline; }
  CTimelineView* View() const { return Timeline()->View(); }
  CBlockLane* Lane() const { return View()->BlockLane(); }
  CRecordList* List() const { return dlg->m_listRecords; }
  // The x of `ms` on the view's scale.
  int X(double ms) const { return int(std::lround(View()->Scale().X(ms))); }
  // The middle of the blocks in the blocks lane, below its mark strip.
  int BlockY() const { return CBlockLane::kMarkStrip + (Lane()->height() - CBlockLane::kMarkStrip) / 2; }
};
