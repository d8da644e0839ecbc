// Every file dialog opens in the folder last used for its kind of file: the
// folder of the file last chosen for that kind is kept in config.ini, section
// "[文件夹]", the kind as key ("序列", "媒体", …). A dialog of a kind never
// used opens as its caller asked; a folder that is gone is passed over.
// Nothing is written while config.ini does not exist (a file holding this
// section only would hide the channels' defaults).
#pragma once

#include "app/UiSeam.h"
#include "res/Strings.h"

class QWidget;

namespace DialogFolder {
inline constexpr char kSequence[] = PELMORA_NAME("序列");   // sequence files (.mdb)
inline constexpr char kMedia[] = PELMORA_NAME("媒体");      // the media strip's music
inline constexpr char kVoice[] = PELMORA_NAME("声音");      // 从声音生成's voice or cues
inline constexpr char kPicture[] = PELMORA_NAME("图片");    // the preview's picture
inline constexpr char kVideo[] = PELMORA_NAME("视频");      // the preview's frames
inline constexpr char kImport[] = PELMORA_NAME("导入");     // other tools' files read
inline constexpr char kExport[] = PELMORA_NAME("导出");     // other tools' files written
inline constexpr char kShow[] = PELMORA_NAME("演出");       // show files
}  // namespace DialogFolder

inline constexpr char kFoldersSection[] = PELMORA_NAME("文件夹");

// The path a dialog starts at: `folder` with the file name `initialPath`
// suggests (none when it names a folder); `initialPath` itself when `folder`
// is empty or not a folder.
QString StartPathIn(const QString& folder, const QString& initialPath);

// The config.ini the folders are kept in (the window's, set at start-up).
void SetFileFoldersConfig(const QString& configPath);

// Ui().FileDialog, started in the kind's folder; the folder of the first
// file chosen is kept for the kind when it is not the one the dialog opened in.
// With `keep` false the caller keeps it (KeepFolderOf) once the file served.
QStringList FileDialogOfKind(QWidget* parent, FileDialogRequest request, const char* kind, bool keep = true);
// The folder of `file` kept for the kind (written only when it changes).
void KeepFolderOf(const char* kind, const QString& file);
