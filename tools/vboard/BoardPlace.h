// The board window's place: where it was left last time (its own settings,
// not the program's config.ini), moved onto the screen; else the top of the
// column beside the main window (app/WindowPlacement.h), so that the board,
// the main window and the timeline share one laptop screen.
#pragma once

class QWidget;

void PlaceBoardWindow(QWidget& window);
void KeepBoardPlace(const QWidget& window);
