// The sequence file last opened, made or saved, kept in config.ini under
// "[最近]" "序列" (nothing is written while config.ini does not exist), and
// 文件 > 打开上次的序列, which opens it as 载入 does. A start opens data.mdb
// whatever is kept here.
#pragma once

#include <QString>

class CPelmoraDlg;

// Empty when none is kept.
QString ReadRecentSequence(const QString& configPath);
// Keeps `path` (absolute, native separators), written only when it changes.
void KeepRecentSequence(const QString& configPath, const QString& path);

// 打开上次的序列: the kept file opened, its song offered; the operator told
// when none is kept or the file is gone.
void OnOpenLastSequence(CPelmoraDlg& dlg);
