/*
 * Starts a file dialog in the folder kept for its kind and stores the folder of what was chosen.
 * FileDialogOfKind does both around the dialog, while KeepFolderOf does only the storing, for
 * callers that decide later. Both depend on the path given to SetFileFoldersConfig and leave the
 * folders alone until that file exists.
 */
#include "app/FileFolders.h"

#include "config/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_configPath;

// The folder a dialog given `initialPath` opens in (empty: the current one,
// taken as none).
QString OpenedIn(const QString& initialPath) {
  if (initialPath.isEmpty()) return {};
  const QFileInfo fi(initialPath);
  return QDir::cleanPath(initialPath.endsWith(u'/') || fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath());
}
}  // namespace

QString StartPathIn(const QString& folder, const QString& initialPath) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return initialPath;
  const QString name = initialPath.isEmpty() || initialPath.endsWith(u'/') || QFileInfo(initialPath).isDir()
                           ? QString()
                           : QFileInfo(initialPath).fileName();
  // Folder "/a/b" with "/c/x.mdb" gives "/a/b/x.mdb". Without a name the result is "/a/b/", whose
  // final slash makes OpenedIn take it as a folder.
  return QDir(folder).absolutePath() + u'/' + name;
}

void SetFileFoldersConfig(const QString& configPath) { g_configPath = configPath; }

QStringList FileDialogOfKind(QWidget* parent, FileDialogRequest request, const char* kind, bool keep) {
  const bool kept = !g_configPath.isEmpty() && QFileInfo::exists(g_configPath);
  CIniFile ini;
  ini.SetFileName(g_configPath);
  const QString section = Str::Name(kFoldersSection), key = Str::Name(kind);
  if (kept) request.initialPath = StartPathIn(ini.Read().GetString(section, key, QString()), request.initialPath);
  const QStringList chosen = Ui().FileDialog(parent, request);
  // A file chosen in the folder the dialog opened in changes nothing: that
  // folder is what the dialog gives already.
  if (keep && kept && !chosen.isEmpty() && !chosen.first().isEmpty()) {
    const QString folder = QDir::cleanPath(QFileInfo(chosen.first()).absolutePath());
    // Both sides are cleaned paths with forward slashes; native separators are put in only for the
    // stored text.
    if (folder != OpenedIn(request.initialPath)) ini.WriteStrings({{section, key, QDir::toNativeSeparators(folder)}});
  }
  return chosen;
}

void KeepFolderOf(const char* kind, const QString& file) {
  if (g_configPath.isEmpty() || !QFileInfo::exists(g_configPath) || file.isEmpty()) return;
  CIniFile ini;
  ini.SetFileName(g_configPath);
  const QString section = Str::Name(kFoldersSection), key = Str::Name(kind);
  const QString folder = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absolutePath()));
  // Compares in the native form, the one the entry is written in.
  if (ini.Read().GetString(section, key, QString()) != folder) ini.WriteStrings({{section, key, folder}});
}
