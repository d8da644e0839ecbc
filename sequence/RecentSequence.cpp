/*
 * Keeps one sequence path in the ini file and opens it again on request; the path is written in
 * native separators, read back trimmed, and converted to Qt's separators before it is checked and
 * opened.
 */
#include "sequence/RecentSequence.h"

#include "app/PelmoraDlg.h"
#include "app/UiSeam.h"
#include "config/IniFile.h"
#include "res/StringsCheck.h"

#include <QDir>
#include <QFileInfo>

QString ReadRecentSequence(const QString& configPath) {
  if (configPath.isEmpty() || !QFileInfo::exists(configPath)) return {};
  CIniFile ini;
  ini.SetFileName(configPath);
  return ini.Read().GetString(Str::Name(Str::kRecentSection), Str::Name(Str::kRecentSequenceKey), QString()).trimmed();
}

void KeepRecentSequence(const QString& configPath, const QString& path) {
  if (configPath.isEmpty() || !QFileInfo::exists(configPath) || path.isEmpty()) return;
  const QString kept = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  // Both sides are absolute and in native separators, so keeping the same file again costs a read
  // and no write.
  if (ReadRecentSequence(configPath) == kept) return;
  CIniFile ini;
  ini.SetFileName(configPath);
  ini.WriteStrings({{Str::Name(Str::kRecentSection), Str::Name(Str::kRecentSequenceKey), kept}});
}

void OnOpenLastSequence(CPelmoraDlg& dlg) {
  const QString path = QDir::fromNativeSeparators(ReadRecentSequence(dlg.m_strConfigPath));
  if (path.isEmpty()) {
    Ui().MessageBox(&dlg, Str::T(Str::kNoLastSequence), MsgButtons::Ok, MsgIcon::None);
    return;
  }
  // A folder at the kept path fails this test too and gets the same message as a missing file.
  if (!QFileInfo(path).isFile()) {
    Ui().MessageBox(&dlg, Str::T(Str::kLastSequenceGone).arg(QDir::toNativeSeparators(path)), MsgButtons::Ok,
                    MsgIcon::Warning);
    return;
  }
  dlg.OpenSequenceAsLoaded(path);
  dlg.OfferSongOfSequence();
}
