// The main window's side of mirror twins and linked channels. The window
// keeps the usable pairs (config/ChannelPairs.h) in a small object of its own,
// a child found by type, read from config.ini at start-up and whenever the
// window takes the settings over; the commands below are short glue.
#pragma once

#include <QString>

class CPelmoraDlg;
struct ChannelPairs;

// The window's pairs (read from config.ini on first use).
const ChannelPairs& ChannelPairsOf(CPelmoraDlg& dlg);
// Reads them afresh from the window's config.ini (only what is usable: a
// section with a bad line is left out whole).
void ReloadChannelPairs(CPelmoraDlg& dlg);
// The message naming the first bad line of each section the last read left
// out, empty when none was.
QString ChannelPairsLeftOut(CPelmoraDlg& dlg);
// Whether slider k's (1..16) channel, of the board shown, may be moved by
// hand (live control on and the channel not linked).
bool ChannelSliderMovable(CPelmoraDlg& dlg, int k);
// The channel (1..128) slider k (1..16) shows: of the board shown.
int ShownChannel(CPelmoraDlg& dlg, int k);
// The window's poses of every board with their linked channels derived (a
// link may join two boards); the sliders show the shown board's.
void ApplyWindowLinks(CPelmoraDlg& dlg);

// "镜像姿势" (link/MirrorPose.cpp): the sliders take the mirrored pose; with
// live control on the board follows as for any slider move.
void OnMirrorPose(CPelmoraDlg& dlg);
// "镜像行" (sequence/MirrorRows.cpp): the record list's selected lines
// mirrored in the file, one step of 撤销/重做.
void OnMirrorRows(CPelmoraDlg& dlg);
// "粘贴镜像" (sequence/MirrorRows.cpp): the copied rows pasted mirrored.
void OnPasteMirrored(CPelmoraDlg& dlg);
// "镜像与联动表" (config/PairsTableDlg.h): written, the window takes the pairs over.
void OnPairsTable(CPelmoraDlg& dlg);
// Their keys and their place in the record list's context menu.
void SetUpMirrorCommands(CPelmoraDlg& dlg);
