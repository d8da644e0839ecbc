#include "app/FileFolders.h"

#include "config/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_configPath;
}  // namespace

QString StartPathIn(const QString& folder, const QString& initialPath) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return initialPath;
  const QString name = initialPath.isEmpty() || initialPath.endsWith(u'/') || QFileInfo(initialPath).isDir()
                           ? QString()
                           : QFileInfo(initialPath).fileName();
  return QDir(folder).absolutePath() + u'/' + name;
}

void SetFileFoldersConfig(const QString& configPath) { g_configPath = configPath; }

QStringList FileDialogOfKind(QWidget* parent, FileDialogSpec request, const char* kind) {
  const bool kept = !g_configPath.isEmpty() && QFileInfo::exists(g_configPath);
  CIniFile ini;
  ini.SetFileName(g_configPath);
  const QString section = Str::Name(kFoldersSection), key = Str::Name(kind);
  if (kept) request.initialPath = StartPathIn(ini.Read().GetString(section, key, QString()), request.initialPath);
  const QStringList chosen = Ui().FileDialog(parent, request);
  if (kept && !chosen.isEmpty() && !chosen.first().isEmpty()) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(chosen.first()).absolutePath());
    if (ini.Read().GetString(section, key, QString()) != folder) ini.WriteStrings({{section, key, folder}});
  }
  return chosen;
}
