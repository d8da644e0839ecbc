// The language of the program's texts: Chinese (the texts' source, and the
// default) or English (res/pelmora_en.ts, compiled into the program).
//
// The language of a run: `--lang zh|en` when given; else the operator's
// choice kept in config.ini (section "界面", key "语言", value "zh" or "en");
// else the locale: English for an English one, Chinese otherwise (no locale,
// or the C locale, keeps Chinese).
//
// Nothing that leaves the program depends on it: config.ini's sections and
// keys, the sequence file's names, the window title's suffix, the exported
// files and the bytes to the board are names (res/Strings.h), never texts.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

class CIniSnapshot;

enum class UiLanguage { Chinese, English };

// "zh" or "en", in any case and with spaces around; anything else is none.
std::optional<UiLanguage> ParseLanguageCode(const QString& code);
QString LanguageCode(UiLanguage language);  // "zh", "en"

// What a locale asks for: none for the C locale; else the first of its
// interface languages (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG, as Qt reads
// them) that is English or Chinese decides; Chinese when none is either.
UiLanguage LanguageFromLocale(const QLocale& system);

// The choice kept in config.ini, none when there is none (or it is neither code).
std::optional<UiLanguage> StoredLanguage(const CIniSnapshot& ini);
std::optional<UiLanguage> StoredLanguage(const QString& configPath);
// Keeps the choice in the config.ini at `configPath` through the INI store,
// every other byte of the file as it was. A file that is missing is not made
// (it would hold the choice without any channel), nor is one written that
// cannot be read first. Returns why it was not kept, empty when it was.
QString StoreLanguage(const QString& configPath, UiLanguage language);

// config.ini of the program pelmora as the program finds it (beside it in a
// build folder, in the user's configuration folder for an installation), for
// a program installed beside it (the virtual board).
QString ProgramConfigFile();

// The language of a run, by the rule above.
UiLanguage ChooseLanguage(std::optional<UiLanguage> commandLine, std::optional<UiLanguage> stored,
                          const QLocale& system);

// The language of a start of the program: ChooseLanguage with --lang
// (`commandLine`), the choice kept in `configDir`'s config.ini and the
// system's locale (QLocale::system()).
UiLanguage StartupLanguage(std::optional<UiLanguage> commandLine, const QString& configDir);

// What channel k's label and record list column show for the name config.ini
// holds: the default name (the channel's section, "通道k") in the language
// of the run, any other name as it is. config.ini keeps the name unchanged.
QString ShownChannelName(int k, const QString& name);

// Puts the language's translations in place for the whole process: the
// program's English texts for English, Qt's own Chinese texts (standard
// buttons, file dialogs) for Chinese. Every window gets a LanguageChange
// event. Needs the application object. False when a translation the language
// needs could not be loaded (the program's own English is compiled in, so that
// does not happen; Qt's Chinese comes from qt6-translations-l10n).
bool InstallLanguage(UiLanguage language);
// The language installed last; Chinese before any.
UiLanguage InstalledLanguage();
