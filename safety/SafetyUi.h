// The main window's side of safe start and safe stop: the settings read from
// config.ini at start-up (what is ignored named in one message) and after the
// safety dialog, kept in a small object of the window's own; the commands of
// the "操作" menu as short glue: 安全设置… (the dialog), 归位 (Ctrl+H: one
// timed move to the home pose over the lead-in, 2000 ms when it is off) and
// 急停 (F12, from every window of the program, also while a modal dialog is
// open).
#pragma once

class CPelmoraDlg;
struct SafetySettings;
struct BoardSafety;

#include <vector>

// The window's settings (read from config.ini on first use).
const SafetySettings& SafetyOf(CPelmoraDlg& dlg);
// Boards 2..8's home poses and speed limits (read when first asked after a
// reload, and again when the window's boards have changed); each board line
// the window has is given its limits.
const std::vector<BoardSafety>& BoardsSafetyOf(CPelmoraDlg& dlg);
// Start-up, once the boards' lines are open: their settings read, their
// limits given to their lines, what is ignored named in one message.
void LoadBoardsSafety(CPelmoraDlg& dlg);
// Reads them afresh; with `report`, the values ignored are named in one message.
void ReloadSafety(CPelmoraDlg& dlg, bool report = false);

// Their keys, and F12 reaching 急停 from every window.
void SetUpSafetyCommands(CPelmoraDlg& dlg);

void OnSafetySettings(CPelmoraDlg& dlg);
// Stops playback if it runs, then sends the home move through the one writer;
// the sliders take the home pose (so that live control keeps it).
void OnHome(CPelmoraDlg& dlg);
// Stops a recording pass, live control and playback, then holds the board
// where it has got to (one message); the window says so.
void OnEmergencyStop(CPelmoraDlg& dlg);
// The timeline's bar shows the lead-in while it runs (the time it has left).
void AttachLeadInMark(CPelmoraDlg& dlg);
