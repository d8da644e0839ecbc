// The menu "语言 / Language" while the program runs: captions, menus and list
// headers change at once and come back whole; nothing that leaves the
// program changes with the language: config.ini's channel sections, the
// sequence file, the bytes sent to the board, the exported files and the
// window title.
#include "app/Gbk.h"
#include "config/ChannelConfig.h"
#include "config/SetDlg.h"
#include "lang/Language.h"
#include "link/BoardConnection.h"
#include "res/Strings.h"
#include "res/StringsLang.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "support/Files.h"
#include "support/ReadOnlyFolder.h"
#include "support/SequenceRows.h"
#include "support/ShownTexts.h"
#include "support/Window.h"
#include "timeline/TimelineWindow.h"
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QSlider>
#include <QtTest>
#include <sqlite3.h>

namespace {
QByteArray G(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// What leaves the program during a session: the same in every language.
struct Outcome {
  QByteArray sent;        // every byte to the board
  QByteArray channels;    // config.ini without the language's own section
  QStringList rows;       // the sequence file's rows
  QString schema;         // its table, as created
  QByteArray bin, text;   // data_H.bin, data_D.txt
  QString titleSuffix;    // the window title after the path
  QStringList messageKinds;  // buttons and icon of each message box, in order
};

// Reads from the board until `n` more messages arrived (the event loop runs).
QByteArray ReadMessages(CPty& pty, int n) {
  QByteArray got;
  QElapsedTimer t;
  t.start();
  while (got.count(char(0xFF)) < n && t.elapsed() < 10000) got += pty.ReadN(1, 50);
  return got;
}

// Every table of the sequence file as created, and the beat grid's row.
QString TablesAndGrid(const QString& path) {
  sqlite3* db = nullptr;
  QString out;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    for (const char* sql : {"SELECT sql FROM sqlite_master ORDER BY name", "SELECT * FROM BeatGrid"}) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) continue;
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
          out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))) + u';';
      sqlite3_finalize(st);
    }
  }
  sqlite3_close(db);
  return out;
}

// One session of an operator's work. Before each step listed in `switches`
// the language given there is chosen in the menu.
Outcome RunSession(const QList<std::pair<int, UiLanguage>>& switches) {
  Outcome out;
  CTestWindow w;
  if (!w.Start()) return out;
  CPelmoraDlg& d = *w.dlg;
  QDir::setCurrent(w.dir.path());  // the export writes here
  // A message shown under English is English.
  w.ui.onMessageBox = [&out](const QString& text) {
    if (InstalledLanguage() == UiLanguage::English && HasChinese(text))
      out.messageKinds << QStringLiteral("Chinese in an English message: ") + text;
  };
  int step = 0;
  auto next = [&] {
    for (const auto& [at, language] : switches)
      if (at == step)
        d.OnCommand(language == UiLanguage::English ? ID_LANGUAGE_ENGLISH : ID_LANGUAGE_CHINESE);
    QCoreApplication::processEvents();
    ++step;
  };

  next();  // 0: single-channel test, channel 3 to 200
  d.Edit(1022)->setText("3");
  d.Edit(1023)->setText("200");
  d.OnCommand(1025, CPelmoraDlg::CmdSource::Button);
  out.sent += ReadMessages(w.pty, 1);

  next();  // 1: live control takes channel 3 back to its slider, then moves channel 5
  d.OnCommand(1003);
  d.m_sliderCh[4]->setValue(90);
  out.sent += ReadMessages(w.pty, 2);
  d.OnCommand(1003);

  next();  // 2: two poses recorded
  d.Edit(1042)->setText("1000");
  d.m_sliderCh[0]->setValue(130);
  d.OnCommand(1036);
  next();  // 3
  d.Edit(1042)->setText("500");
  d.m_sliderCh[1]->setValue(100);
  d.OnCommand(1036);

  next();  // 4: played one pose at a time
  d.m_listRecords->SetSelectionMark(0);
  d.OnCommand(1045);
  out.sent += ReadMessages(w.pty, 1);
  d.OnCommand(1045);
  out.sent += ReadMessages(w.pty, 1);

  next();  // 5: channel 7 renamed and limited in the settings dialog
  w.ui.onModal = [](QDialog& dialog) {
    auto* set = qobject_cast<CSetDlg*>(&dialog);
    if (!set) return int(QDialog::Rejected);
    set->show();
    set->m_listChannels->setCurrentRow(6);
    const QStringList values{QStringLiteral("Arm"), "30", "220", "40"};
    const int ids[4] = {1013, 1014, 1015, 1016};
    for (int i = 0; i < 4; ++i) qobject_cast<QLineEdit*>(set->GetDlgItem(ids[i]))->setText(values[i]);
    set->OnModify();
    set->reject();
    return set->result();
  };
  w.ui.boxAnswers = {IDOK, IDOK};  // "修改成功!", then the settings taken over
  d.OnCommand(1089, CPelmoraDlg::CmdSource::Button);

  next();  // 6: reset: the sliders to the centres (channel 7's is 40 now), channel 1 sent
  d.OnCommand(1035);
  out.sent += ReadMessages(w.pty, 1);

  next();  // 7: the timeline: a beat grid (kept in the sequence file), a music latency (in config.ini)
  d.OnCommand(ID_TIMELINE);
  d.m_timeline->BpmBox()->setValue(120);
  d.m_timeline->FirstBeatBox()->setValue(250);
  d.m_timeline->LatencyBox()->setValue(40);
  d.m_timeline->close();

  next();  // 8: exported
  d.OnCommand(1099);

  out.sent += w.pty.Read(100);  // nothing more
  QByteArray config = ReadRaw(w.Path("config.ini"));
  for (const char* code : {"zh", "en"}) config.replace(G("[界面]\r\n语言=") + code + "\r\n", "");
  out.channels = config;
  out.rows = SequenceFileRows(d.m_strDbPath);
  out.schema = SequenceFileSchema(d.m_strDbPath) + u'\n' + TablesAndGrid(d.m_strDbPath);
  out.bin = ReadRaw(w.Path("data_H.bin"));
  out.text = ReadRaw(w.Path("data_D.txt"));
  out.titleSuffix = d.windowTitle().mid(d.m_strDbPath.size());
  for (const ShownMessage& m : w.ui.messages) out.messageKinds << QStringLiteral("%1/%2").arg(int(m.buttons)).arg(int(m.icon));
  return out;
}

// The menu bar's titles, in order.
QStringList MenuTitles(CPelmoraDlg& d) {
  QStringList titles;
  for (QAction* a : d.MenuBar()->actions()) titles << a->text();
  return titles;
}
}  // namespace

using Switches = QList<std::pair<int, UiLanguage>>;
Q_DECLARE_METATYPE(Switches)

class TestLanguageSwitch : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { InstallLanguage(UiLanguage::Chinese); }

  void nothingThatLeavesTheProgramFollowsTheLanguage_data() {
    QTest::addColumn<Switches>("switches");
    constexpr UiLanguage en = UiLanguage::English, zh = UiLanguage::Chinese;
    QTest::newRow("English from the start") << Switches{{0, en}};
    QTest::newRow("back and forth") << Switches{{0, en}, {2, zh}, {3, en}, {5, zh}, {6, en}, {7, zh}, {8, en}};
    QTest::newRow("English for the settings and the export") << Switches{{0, zh}, {5, en}};
  }
  void nothingThatLeavesTheProgramFollowsTheLanguage() {
    QFETCH(Switches, switches);
    const Outcome chinese = RunSession({{0, UiLanguage::Chinese}});
    const Outcome other = RunSession(switches);
    // The session did run: the test, then live control.
    QCOMPARE(chinese.sent.toHex(' ').left(41), QByteArray("02 0a d5 02 c8 ff 01 02 7d ff 01 04 5a ff"));
    QCOMPARE(chinese.sent.count(char(0xFF)), 6);
    QCOMPARE(other.sent.toHex(' '), chinese.sent.toHex(' '));
    QCOMPARE(chinese.rows.size(), 2);
    QCOMPARE(other.rows, chinese.rows);
    QVERIFY(chinese.schema.contains(QStringLiteral("BeatGrid")));
    QVERIFY(chinese.schema.endsWith(QStringLiteral("120.0;250;")));
    QCOMPARE(other.schema, chinese.schema);
    QVERIFY(chinese.channels.contains(G("[通道7]\r\n名称=Arm\r\n最大极限=220\r\n最小极限=30\r\n中位=40\r\n")));
    QVERIFY(chinese.channels.contains(G("[音乐延迟]\r\n毫秒=40\r\n")));
    QCOMPARE(other.channels, chinese.channels);
    QVERIFY(chinese.bin.size() > 4);
    QCOMPARE(other.bin, chinese.bin);
    QCOMPARE(other.text, chinese.text);
    QCOMPARE(chinese.titleSuffix, Str::Name(Str::kTitleSuffix));
    QCOMPARE(other.titleSuffix, chinese.titleSuffix);
    QCOMPARE(chinese.messageKinds.size(), 4);  // settings kept and taken over; export asked and done
    QCOMPARE(other.messageKinds, chinese.messageKinds);
  }

  // Captions that depend on the window's state follow the switch in that
  // state, and a switch back gives every text the window showed before.
  void captionsChangeAtOnceAndComeBackWhole() {
    CTestWindow w;
    QVERIFY(w.Start());
    CPelmoraDlg& d = *w.dlg;
    d.OnCommand(ID_TIMELINE);  // a window of its own, open while the language changes
    QVERIFY(QTest::qWaitForWindowExposed(d.m_timeline));
    d.m_timeline->Poll();
    const QStringList chineseTimeline = ShownTexts(d.m_timeline);
    QCOMPARE(d.m_timeline->windowTitle(), QString::fromUtf8("时间线"));
    d.OnCommand(1003);  // live control on: "锁定滑竿"
    const QStringList chinese = ShownTexts(&d);
    const QStringList chineseMenus = MenuTitles(d);
    QCOMPARE(d.GetDlgItemText(1003), Str::T(Str::kLockSliders));
    const QString title = d.windowTitle();

    d.OnCommand(ID_LANGUAGE_ENGLISH);
    // At once: before any event is handled.
    QCOMPARE(d.GetDlgItemText(1003), QStringLiteral("Lock sliders"));
    QCOMPARE(MenuTitles(d),
             (QStringList{"File", "Actions", "Motion playback", "Media", "Show",
                          "Serial port: " + PortShortName(w.pty.SlavePath()), Str::Name(Str::kLanguageMenu), "About"}));
    QCOMPARE(d.m_listRecords->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No."));
    QCOMPARE(d.m_listRecords->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ch 1"));
    QCOMPARE(d.GetDlgItemText(ChannelLabelId(16)), QStringLiteral("Ch 16"));
    QCOMPARE(d.MenuAction(ID_LANGUAGE_ENGLISH)->isChecked(), true);
    QCOMPARE(d.MenuAction(ID_LANGUAGE_CHINESE)->isChecked(), false);
    QCOMPARE(d.windowTitle(), title);
    QCoreApplication::processEvents();  // the LanguageChange that follows changes nothing more
    QCOMPARE(d.GetDlgItemText(1003), QStringLiteral("Lock sliders"));
    // The timeline hears of it through that event.
    QCOMPARE(d.m_timeline->windowTitle(), QStringLiteral("Timeline"));
    const QStringList left = ChineseShown(d.m_timeline);
    QVERIFY2(left.isEmpty(), left.join(u'\n').toUtf8().constData());

    d.OnCommand(1003);  // locked while in English
    QCOMPARE(d.GetDlgItemText(1003), QStringLiteral("Enable sliders"));
    d.OnCommand(1003);
    d.OnCommand(ID_LANGUAGE_CHINESE);
    QCoreApplication::processEvents();
    QCOMPARE(MenuTitles(d), chineseMenus);
    QCOMPARE(ShownTexts(&d), chinese);
    QCOMPARE(ShownTexts(d.m_timeline), chineseTimeline);
    QCOMPARE(d.MenuAction(ID_LANGUAGE_CHINESE)->isChecked(), true);
  }

  // A channel named in config.ini keeps its name in every language; only
  // the default name ("通道k", its section) is shown in the language's words.
  void channelNamesAreTheOperatorsOwn() {
    CTestWindow w;
    QVERIFY(w.Start());
    CIniFile ini;
    ini.SetFileName(w.Path("config.ini"));
    QVERIFY(ini.WriteStrings({{ChannelSection(2), Str::Name(Str::kKeyName), QStringLiteral("左臂")}}));
    w.dlg->LoadChannelConfigs();
    w.dlg->OnCommand(ID_LANGUAGE_ENGLISH);
    QCOMPARE(w.dlg->GetDlgItemText(ChannelLabelId(1)), QStringLiteral("Ch 1"));
    QCOMPARE(w.dlg->GetDlgItemText(ChannelLabelId(2)), QString::fromUtf8("左臂"));
    // Transfers in and out keep what the label shows.
    QVERIFY(w.dlg->UpdateData(true));
    w.dlg->UpdateData(false);
    QCOMPARE(w.dlg->GetDlgItemText(ChannelLabelId(1)), QStringLiteral("Ch 1"));
    w.dlg->OnCommand(ID_LANGUAGE_CHINESE);
    QCOMPARE(w.dlg->GetDlgItemText(ChannelLabelId(1)), QString::fromUtf8("通道1"));
    QCOMPARE(w.dlg->GetDlgItemText(ChannelLabelId(2)), QString::fromUtf8("左臂"));
    QCOMPARE(ini.GetString(ChannelSection(1), Str::Name(Str::kKeyName), {}), QString::fromUtf8("通道1"));
  }

  // The choice is kept for the next start, which takes it; --lang still
  // beats it for one run.
  void choiceLastsToTheNextStart() {
    QTemporaryDir dir;
    {
      CTestWindow w;
      w.options.configDir = w.options.dataDir = dir.path();
      QVERIFY(w.Start());
      w.dlg->OnCommand(ID_LANGUAGE_ENGLISH);
      QCOMPARE(w.ui.messages.size(), 0);
    }
    InstallLanguage(UiLanguage::Chinese);
    QCOMPARE(StartupLanguage(std::nullopt, dir.path()), UiLanguage::English);
    QCOMPARE(StartupLanguage(UiLanguage::Chinese, dir.path()), UiLanguage::Chinese);
    InstallLanguage(StartupLanguage(std::nullopt, dir.path()));
    CTestWindow w;
    w.options.configDir = w.options.dataDir = dir.path();
    QVERIFY(w.Start());
    QCOMPARE(w.dlg->GetDlgItemText(1003), QStringLiteral("Enable sliders"));
    QCOMPARE(w.dlg->MenuAction(ID_LANGUAGE_ENGLISH)->isChecked(), true);
  }

  // A config.ini that cannot be replaced: the language changes for this run
  // and the operator is told, in the new language, that it was not kept.
  void choiceThatCannotBeKeptIsSaid() {
    CTestWindow w;
    QVERIFY(w.Start());
    const QByteArray before = ReadRaw(w.Path("config.ini"));
    CReadOnlyFolder readOnly(w.dir.path());
    if (!readOnly.Holds()) QSKIP("this file system lets the folder be written");
    w.dlg->OnCommand(ID_LANGUAGE_ENGLISH);
    QCOMPARE(w.dlg->GetDlgItemText(1003), QStringLiteral("Enable sliders"));
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY(w.ui.messages[0].text.startsWith(QStringLiteral("The language was switched")));
    QCOMPARE(w.ui.messages[0].icon, MsgIcon::Warning);
    QCOMPARE(ReadRaw(w.Path("config.ini")), before);
  }
};

QTEST_MAIN(TestLanguageSwitch)
#include "tst_language_switch.moc"
