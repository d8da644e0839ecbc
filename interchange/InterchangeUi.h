// The window's 文件 → 导入… and 导出…, as short glue over the readers and
// writers (interchange/InterchangeFiles.h) and the open sequence
// (sequence/SequenceDocument.h).
//
// 导入…: the source is chosen, its kind told from its content, the dialog
// asks what that kind needs (interchange/ImportDlg.h), a save dialog names
// the new sequence file (an existing file is refused: the source and every
// other file stay as they are), and the new file is opened as 载入 opens
// one. One message then says the rows, the largest error and what could not
// be carried. A Maestro file's channels reach config.ini (through the store,
// in one replacement) only when the operator ticked that in the dialog; an
// FSEQ's song, when it lies beside the file, is offered as the medium.
//
// 导出…: the dialog (interchange/ExportDlg.h) gives the format, fps and
// step; a save dialog names the file, which is written whole or not at all;
// an FSEQ's "mf" names the medium open.
#pragma once

class CPelmoraDlg;

void OnImportFile(CPelmoraDlg& dlg);
void OnExportFile(CPelmoraDlg& dlg);
