// Placing a window by its frame (the title bar and borders a window manager
// adds). A window manager frames a window some time after it is shown, so
// before then the frame's margins are a guess (another window of ours that
// is framed already); the place is taken again once the real margins are
// known, so that the title bar never lands above the screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

// The frame's margins of `w` once the window system has given them, else `guess`.
QMargins FrameMargins(const QWidget& w, const QMargins& guess = {});

// Puts `w`'s frame at `frame`, moved and shrunk onto `avail`: the window's own
// size is the frame's less `margins`, never below its least size.
void PlaceFrame(QWidget& w, const QRect& frame, const QRect& avail, const QMargins& margins);

// Calls `place` with the window's real frame margins when they turn out other
// than `used` (the window manager framing it), once, within a few seconds of
// showing; a window that is never framed (no window manager) is left alone.
void PlaceAgainWhenFramed(QWidget& w, const QMargins& used, std::function<void(const QMargins&)> place);

// Shows `w` for the first time with its frame at `frameFor(margins)` on
// `avail`, its margins taken to be `main`'s until the window manager frames
// it, and places it again then; `placed` is called after each placing.
void ShowPlacedByFrame(QWidget& w, const QWidget& main, const QRect& avail,
                       std::function<QRect(const QMargins&)> frameFor, std::function<void()> placed);
