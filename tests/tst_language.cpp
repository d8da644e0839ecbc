// Which language a run takes (--lang, else the choice kept in config.ini,
// else the locale), how the choice is kept in config.ini, and a fresh start
// under each kind of locale: the window's language and the config.ini it
// writes, run in a child process that has that locale from its start.
#include "app/Gbk.h"
#include "config/ChannelConfig.h"
#include "lang/Language.h"
#include "res/Strings.h"
#include "support/Files.h"
#include "support/ReadOnlyFolder.h"
#include "support/Requirement.h"
#include "support/ShownTexts.h"
#include "support/Window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <optional>

Q_DECLARE_METATYPE(std::optional<UiLanguage>)

namespace {
using OptLang = std::optional<UiLanguage>;
constexpr UiLanguage zh = UiLanguage::Chinese;
constexpr UiLanguage en = UiLanguage::English;

QByteArray G(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// The child's part of freshStartUnderALocale: the start-up of the program in
// the folder PELMORA_FRESH_DIR, its language taken as main() takes it, then
// the caption of button 1003 and the title of the first menu on stdout.
int RunFreshStart() {
  const QString dir = qEnvironmentVariable("PELMORA_FRESH_DIR");
  InstallLanguage(StartupLanguage(std::nullopt, dir));
  CTestWindow w;
  w.options.configDir = w.options.dataDir = dir;
  if (!w.Start()) return 2;
  std::printf("%s\n%s\n", w.dlg->GetDlgItemText(1003).toUtf8().constData(),
              w.dlg->MenuBar()->actions().value(0)->text().toUtf8().constData());
  return 0;
}
}  // namespace

class TestLanguage : public QObject {
  Q_OBJECT

 private slots:
  void codes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<OptLang>("language");
    QTest::newRow("zh") << "zh" << OptLang(zh);
    QTest::newRow("en") << "en" << OptLang(en);
    QTest::newRow("upper case, spaces") << " EN " << OptLang(en);
    QTest::newRow("a locale's name is no code") << "en_US" << OptLang();
    QTest::newRow("another language") << "fr" << OptLang();
    QTest::newRow("empty") << "" << OptLang();
  }
  void codes() {
    QFETCH(QString, code);
    QFETCH(OptLang, language);
    QCOMPARE(ParseLanguageCode(code), language);
    if (language) QCOMPARE(ParseLanguageCode(LanguageCode(*language)), language);
  }

  void localeDecidesWhenNothingElseDoes_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<UiLanguage>("language");
    QTest::newRow("C") << QLocale::c() << zh;
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << en;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << en;
    QTest::newRow("en_AU") << QLocale(QLocale::English, QLocale::Australia) << en;
    QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << zh;
    QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << zh;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << zh;
    QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << zh;
  }
  void localeDecidesWhenNothingElseDoes() {
    QFETCH(QLocale, locale);
    QFETCH(UiLanguage, language);
    QCOMPARE(LanguageFromLocale(locale), language);
    QCOMPARE(ChooseLanguage(std::nullopt, std::nullopt, locale), language);
  }

  void commandLineBeatsStoredChoiceBeatsLocale_data() {
    QTest::addColumn<OptLang>("commandLine");
    QTest::addColumn<OptLang>("stored");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<UiLanguage>("language");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QTest::newRow("--lang zh over a stored en") << OptLang(zh) << OptLang(en) << english << zh;
    QTest::newRow("--lang en over a stored zh") << OptLang(en) << OptLang(zh) << chinese << en;
    QTest::newRow("stored zh over an English locale") << OptLang() << OptLang(zh) << english << zh;
    QTest::newRow("stored en over a Chinese locale") << OptLang() << OptLang(en) << chinese << en;
    QTest::newRow("--lang en, nothing stored, C locale") << OptLang(en) << OptLang() << QLocale::c() << en;
  }
  void commandLineBeatsStoredChoiceBeatsLocale() {
    QFETCH(OptLang, commandLine);
    QFETCH(OptLang, stored);
    QFETCH(QLocale, locale);
    QFETCH(UiLanguage, language);
    QCOMPARE(ChooseLanguage(commandLine, stored, locale), language);
  }

  // The choice goes into a section of its own at the end of config.ini; the
  // channels' lines stay byte for byte; a second choice replaces the first.
  void choiceIsKeptBesideTheChannels() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QVERIFY(WriteDefaultConfig(path));
    const QByteArray channels = ReadRaw(path);
    QCOMPARE(StoredLanguage(path), OptLang());
    QCOMPARE(StoreLanguage(path, en), QString());
    QCOMPARE(ReadRaw(path), channels + G("[界面]\r\n语言=en\r\n"));
    QCOMPARE(StoredLanguage(path), OptLang(en));
    QCOMPARE(StartupLanguage(std::nullopt, dir.path()), en);
    QCOMPARE(StartupLanguage(zh, dir.path()), zh);  // --lang for one run...
    QCOMPARE(StoredLanguage(path), OptLang(en));    // ...changes nothing kept
    QCOMPARE(StoreLanguage(path, zh), QString());
    QCOMPARE(ReadRaw(path), channels + G("[界面]\r\n语言=zh\r\n"));
    QCOMPARE(StartupLanguage(std::nullopt, dir.path()), zh);
  }

  void storedValueThatIsNoCodeIsNoChoice() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path, G("[界面]\r\n语言=klingon\r\n"));
    QCOMPARE(StoredLanguage(path), OptLang());
    WriteRaw(path, G("[界面]\r\n语言 = EN \r\n"));
    QCOMPARE(StoredLanguage(path), OptLang(en));
  }

  // A config.ini that cannot be replaced stays as it was, and the operator
  // is told why. (A missing one becomes the default file with the choice:
  // tst_configwrites.)
  void choiceThatCannotBeKeptLeavesTheFilesAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QVERIFY(WriteDefaultConfig(path));
    const QByteArray before = ReadRaw(path);
    CReadOnlyFolder readOnly(dir.path());
    if (!readOnly.Holds()) QSKIP("this file system lets the folder be written");
    QFile(path).setPermissions(QFileDevice::ReadOwner);
    QVERIFY(!StoreLanguage(path, en).isEmpty());
    QCOMPARE(ReadRaw(path), before);
  }

  // The program refuses a --lang it does not know, before it makes or opens
  // anything.
  void programRefusesAnUnknownLanguage() {
    const QString exe = qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora");
    PELMORA_REQUIRE(QFileInfo::exists(exe), QStringLiteral("pelmora is not built: cmake --build build"));
    QProcess p;
    p.start(exe, {QStringLiteral("--lang"), QStringLiteral("fr")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QString::fromLocal8Bit(p.readAllStandardError()).contains(QStringLiteral("--lang takes zh or en")));
  }

  // The window and the config.ini of a first start in an empty folder, with
  // the locale given by the environment the program starts in.
  void freshStartUnderALocale_data() {
    QTest::addColumn<QString>("lang");  // LANG; LC_ALL and LANGUAGE are unset
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("menu");
    const QString enable = QString::fromUtf8("启用滑竿"), file = QString::fromUtf8("文件");
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << "Enable sliders" << "File";
    QTest::newRow("en_GB") << "en_GB" << "Enable sliders" << "File";
    QTest::newRow("zh_CN.UTF-8") << "zh_CN.UTF-8" << enable << file;
    QTest::newRow("C") << "C" << enable << file;
    QTest::newRow("unset") << "" << enable << file;
    QTest::newRow("de_DE.UTF-8") << "de_DE.UTF-8" << enable << file;
  }
  void freshStartUnderALocale() {
    QFETCH(QString, lang);
    QFETCH(QString, button);
    QFETCH(QString, menu);
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(QString::fromLatin1(v));
    if (!lang.isEmpty()) env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("PELMORA_FRESH_DIR"), dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-child-fresh-start")});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray err = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, err.constData());
    const QStringList shown = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
    QCOMPARE(shown.value(0), button);
    QCOMPARE(shown.value(1), menu);
    // The same 80 lines in every language: the channels' defaults, and no
    // choice of language (none was made).
    QByteArray expected;
    for (int k = 1; k <= 16; ++k)
      expected += G("[通道") + QByteArray::number(k) + "]\r\n" + G("名称=通道") + QByteArray::number(k) + "\r\n" +
                  G("最大极限=250\r\n最小极限=0\r\n中位=125\r\n");
    const QByteArray written = ReadRaw(dir.filePath("config.ini"));
    QCOMPARE(written.count("\r\n"), 80);
    QCOMPARE(written, expected);
  }
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc > 1 && qstrcmp(argv[1], "-child-fresh-start") == 0) return RunFreshStart();
  TestLanguage test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
