// The board selector above the channel sliders: "板 1" … "板 N" (each board's
// 名称 where config.ini gives one). Made only when config.ini has boards
// beyond board 1; choosing one shows its 16 channels in the sliders, their
// names and value boxes, and live control then moves that board on its own
// line. Without such boards the window has no selector and is as it was.
#pragma once

class CBoardConnection;
class CPelmoraDlg;

// Builds the selector when the window's boards (app/WindowBoards.h) hold any
// beyond board 1.
void BuildBoardSelector(CPelmoraDlg& dlg);
// Shows board `board` in the sliders (what they showed is kept for theirs).
void ShowBoard(CPelmoraDlg& dlg, int board);
// The connection the "串口" menu works on: the shown board's.
CBoardConnection& ShownPortConnection(CPelmoraDlg& dlg);
// After a language was installed: the shown board's channel names (labels
// and the record list's columns) and the menu's caption in it.
void ShowBoardCaptions(CPelmoraDlg& dlg);
