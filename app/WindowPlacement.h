// Where the main window, the virtual board and the timeline go on one screen
// so that none covers another (a 1366×768 laptop screen: the main window at
// the left, the board above the timeline in the column beside it). All
// rectangles are frame rectangles in screen pixels.
//
// Invariants: every rectangle returned lies within the available area; the
// board and the timeline never overlap each other nor the main window while
// the column beside it is at least kMinColumn wide.
#pragma once

#include <QRect>
#include <QSize>

struct WindowPlan {
  QRect main;
  QRect board;
  QRect timeline;
};

inline constexpr int kMinColumn = 200;     // narrowest useful column for the board and the timeline
inline constexpr int kBoardShare = 45;     // the board's share of the column's height, in percent
inline constexpr int kMinBelowMain = 220;  // a timeline below the main window needs this much

// The main window where it is (`main`, moved onto the screen when it is not),
// the board and the timeline in the wider column beside it, the board on top.
// With no column wide enough: the timeline below the main window if there is
// kMinBelowMain of room, else along the bottom of the screen; the board in
// the top right corner at its least size. `boardMin` is the board's least
// frame size.
WindowPlan PlanWindows(const QRect& avail, const QRect& main, const QSize& boardMin = QSize(kMinColumn, 200));

// `wanted` moved, and shrunk where it is larger, to lie wholly within `avail`.
QRect OnScreen(const QRect& wanted, const QRect& avail);

// Where a window of `size` goes to cover as little of `avoid` as it can:
// beside it on the left, the right, above or below (the first that covers
// least), moved onto the screen. A dialog that shows its result in another
// window leaves that window in sight.
QRect PlaceOff(const QRect& avoid, const QSize& size, const QRect& avail);
