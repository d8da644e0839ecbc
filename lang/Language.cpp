#include "lang/Language.h"

#include "app/StartupOptions.h"
#include "config/ChannelConfig.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/Strings.h"
#include "res/StringsLang.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

namespace {
UiLanguage g_installed = UiLanguage::Chinese;

// The program's English, compiled in as a resource (res/CMakeLists.txt).
constexpr char kProgramTranslation[] = ":/i18n/pelmora_en.qm";
}  // namespace

std::optional<UiLanguage> ParseLanguageCode(const QString& code) {
  const QString c = code.trimmed().toLower();
  if (c == QLatin1String("zh")) return UiLanguage::Chinese;
  if (c == QLatin1String("en")) return UiLanguage::English;
  return std::nullopt;
}

QString LanguageCode(UiLanguage language) {
  return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("zh");
}

UiLanguage LanguageFromLocale(const QLocale& system) {
  if (system.language() == QLocale::C) return UiLanguage::Chinese;
  for (const QString& ui : system.uiLanguages()) {
    const QString base = ui.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    if (base == QLatin1String("en")) return UiLanguage::English;
    if (base == QLatin1String("zh")) return UiLanguage::Chinese;
  }
  return UiLanguage::Chinese;
}

std::optional<UiLanguage> StoredLanguage(const CIniSnapshot& ini) {
  return ParseLanguageCode(
      ini.GetString(Str::Name(Str::kLanguageSection), Str::Name(Str::kLanguageKey), QString()));
}

std::optional<UiLanguage> StoredLanguage(const QString& configPath) {
  CIniFile ini;
  ini.SetFileName(configPath);
  return StoredLanguage(ini.Read());
}

QString StoreLanguage(const QString& configPath, UiLanguage language) {
  // A missing config.ini becomes the default file with the choice in it.
  CIniFile ini;
  UseConfigFile(ini, configPath);
  // One load and one replacement of the file: the bytes as a WriteString
  // after that read makes them, or the file as it was.
  if (!ini.WriteStrings({{Str::Name(Str::kLanguageSection), Str::Name(Str::kLanguageKey), LanguageCode(language)}}))
    return ini.LastWriteError();
  return {};
}

QString ProgramConfigFile() {
  const QString exeDir = QCoreApplication::applicationDirPath();
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const AppDirs dirs = ResolveAppDirs(exeDir, QFileInfo(exeDir).isWritable(), config + QStringLiteral("/pelmora"),
                                      QString());
  return dirs.configDir + QStringLiteral("/config.ini");
}

UiLanguage ChooseLanguage(std::optional<UiLanguage> commandLine, std::optional<UiLanguage> stored,
                          const QLocale& system) {
  if (commandLine) return *commandLine;
  if (stored) return *stored;
  return LanguageFromLocale(system);
}

UiLanguage StartupLanguage(std::optional<UiLanguage> commandLine, const QString& configDir) {
  return ChooseLanguage(commandLine, StoredLanguage(configDir + QStringLiteral("/config.ini")), QLocale::system());
}

QString ShownChannelName(int k, const QString& name) {
  return name == ChannelSection(k) ? Str::T(Str::kDefaultChannelName).arg(k) : name;
}

bool InstallLanguage(UiLanguage language) {
  // Made once, after the application object; they live to the end of the process.
  static QTranslator program;
  static QTranslator qt;
  static const bool programLoaded = program.load(QString::fromLatin1(kProgramTranslation));
  static const bool qtLoaded =
      qt.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  g_installed = language;
  // Both out first: installing one that is in already would list it twice.
  QCoreApplication::removeTranslator(&program);
  QCoreApplication::removeTranslator(&qt);
  if (language == UiLanguage::English) return programLoaded && QCoreApplication::installTranslator(&program);
  return qtLoaded && QCoreApplication::installTranslator(&qt);
}

UiLanguage InstalledLanguage() { return g_installed; }
