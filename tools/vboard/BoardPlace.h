// The board window's place: where it was left last time (its own settings,
// not the program's config.ini), moved onto the screen; else the top of the
// column beside the main window (app/WindowPlacement.h), so that the board,
// the main window and the timeline share one laptop screen.
#pragma once

#include <QString>

class QWidget;

//
// A board named by --title keeps a place of its own (the first board, with
// no name, the one it always kept); the `stack`th of several boards' windows
// without a kept place goes that many title bars below the planned place.

void PlaceBoardWindow(QWidget& window, const QString& title = {}, int stack = 0);
void KeepBoardPlace(const QWidget& window, const QString& title = {});
