// Mirror twins and linked channels in the window: "镜像姿势" with live
// control on (bytes read off a real pseudo-terminal), "镜像行" on the file's
// rows with undo and redo, a linked channel through its slider, a row added,
// a paste and the export, and the settings dialog writing and refusing pairs
// in a real config.ini.
#include "app/Gbk.h"
#include "app/PelmoraDlg.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "config/SetDlg.h"
#include "res/Strings.h"
#include "res/StringsPairs.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QtTest>

Q_DECLARE_METATYPE(IniEdit)

namespace {
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The default config.ini with channel 2's centre at 100 and the given keys.
void WriteConfig(const QString& path, const QList<IniEdit>& pairs) {
  QVERIFY(WriteDefaultConfig(path));
  CIniFile ini;
  ini.SetFileName(path);
  ChannelConfig two = DefaultChannelConfig(2);
  two.centre = 100;
  QVERIFY(ini.WriteStrings(ChannelConfigEdits(ChannelSection(2), two) + pairs));
}
IniEdit Mirror(int k, int j) { return {QStringLiteral("镜像"), ChannelSection(k), QString::number(j)}; }
IniEdit Link(int k, int j) { return {QStringLiteral("联动"), ChannelSection(k), QString::number(j)}; }

// One clipboard line: the step time, then channel k at `pose[k]` or 125.
QString RowText(int stepTime, const std::map<int, int>& pose) {
  QStringList s{QString::number(stepTime)};
  for (int k = 1; k <= 16; ++k) s << QString::number(pose.count(k) ? pose.at(k) : 125);
  return s.join(u'\t');
}

struct CWindow : CTestWindow {
  CWindow(const QList<IniEdit>& pairs, int rows = 0) {
    WriteConfig(Path("config.ini"), pairs);
    if (rows) MakeNumberedSequence(Path("data.mdb"), rows);
    QVERIFY(Start());
  }
  QSlider* Slider(int k) const { return dlg->m_sliderCh[size_t(k - 1)]; }
};
}  // namespace

class TestMirror : public QObject {
  Q_OBJECT
 private slots:
  // Channels 1 and 2 twins (centres 125 and 100): the board follows the
  // mirrored pose one channel per tick, as for slider moves.
  void mirrorPoseWithLiveControlOn() {
    CWindow w({Mirror(1, 2)});
    w.dlg->OnCommand(1003);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), Hex("010164FF").toHex(' '));  // channel 2 to its centre 100
    w.Slider(1)->setValue(150);
    QCOMPARE(w.pty.ReadN(4).toHex(' '), Hex("010096FF").toHex(' '));
    w.dlg->MenuAction(ID_MIRROR_POSE)->trigger();
    QCOMPARE(w.Slider(1)->value(), 125);  // 2 stood at its centre
    QCOMPARE(w.Slider(2)->value(), 75);   // 1 stood 25 above its centre
    QCOMPARE(w.dlg->GetDlgItemText(ChannelValueEditId(2)), QStringLiteral("75"));
    QCOMPARE(w.pty.ReadN(8).toHex(' '), Hex("01007DFF 01014BFF").toHex(' '));
    Pump(40);
    QCOMPARE(w.pty.Read(20), QByteArray());
    // The command has a key and a place in the record list's context menu.
    QAction* a = w.dlg->MenuAction(ID_MIRROR_POSE);
    QVERIFY(!a->shortcut().isEmpty());
    QVERIFY(w.dlg->m_listRecords->actions().contains(a));
    QVERIFY(w.dlg->m_listRecords->actions().contains(w.dlg->MenuAction(ID_MIRROR_ROWS)));
  }

  // Lines 2, 3 and 5 of five mirrored in the file (channel 1 from 2 and 2
  // from 1), one undo back to the exact rows, one redo forward again.
  void mirrorRowsUndoRedo() {
    CWindow w({Mirror(1, 2)}, 5);
    const QString db = w.Path("data.mdb");
    const QStringList before = StoredRows(db);
    QItemSelectionModel* sel = w.dlg->m_listRecords->selectionModel();
    for (int n : {1, 2, 4})
      sel->select(w.dlg->m_listRecords->model()->index(n, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.dlg->MenuAction(ID_MIRROR_ROWS)->trigger();
    QVERIFY(w.ui.messages.isEmpty());
    const QList<QList<int>> rows = PoseRows(db);
    for (int i = 0; i < 5; ++i) {
      const bool mirrored = i == 1 || i == 2 || i == 4;
      // channel 1 (10 + i about 125) and channel 2 (102 about 100)
      QCOMPARE(rows[i][1], mirrored ? 125 - (102 - 100) : 10 + i);
      QCOMPARE(rows[i][2], mirrored ? 100 - (10 + i - 125) : 102);
      QCOMPARE(rows[i][0], 200 + 10 * i);
      for (int k = 3; k <= 16; ++k) QCOMPARE(rows[i][k], 100 + k);
    }
    QCOMPARE(ColumnValues(db, QStringLiteral("总时间")), (QList<int>{1000, 1001, 1002, 1003, 1004}));
    QCOMPARE(w.dlg->m_listRecords->ItemText(4, 2), QString::number(123));  // the list follows
    const QStringList after = StoredRows(db);
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(StoredRows(db), before);
    QCOMPARE(w.dlg->m_listRecords->ItemText(4, 2), QString::number(14));
    w.dlg->OnCommand(ID_EDIT_REDO);
    QCOMPARE(StoredRows(db), after);
  }

  // 粘贴镜像 (Ctrl+Shift+V in the list): the copied rows go in after the
  // marked line, mirrored (1 and 2 twins, centres 125 and 100), channel 6
  // derived from 5 the opposite way; one 撤销 takes both away.
  void pasteMirrored() {
    CWindow w({Mirror(1, 2), Link(6, -5)}, 2);
    const QString db = w.Path("data.mdb");
    const QStringList before = StoredRows(db);
    QGuiApplication::clipboard()->setText(RowText(300, {{1, 150}, {2, 90}, {5, 140}}) + "\n" +
                                          RowText(400, {{1, 20}}) + "\n");
    w.dlg->m_listRecords->SetSelectionMark(0);
    w.dlg->show();
    QApplication::setActiveWindow(w.dlg.get());
    QVERIFY(QTest::qWaitForWindowActive(w.dlg.get()));
    w.dlg->m_listRecords->setFocus();
    QTest::keyClick(w.dlg->m_listRecords, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(w.ui.messages.isEmpty());
    const QList<QList<int>> rows = PoseRows(db);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1].mid(0, 7), (QList<int>{300, 135, 75, 125, 125, 140, 110}));
    QCOMPARE(rows[2].mid(0, 7), (QList<int>{400, 100, 205, 125, 125, 125, 125}));
    QCOMPARE(rows[3][0], 210);  // the file's second row after them
    QVERIFY(w.dlg->m_listRecords->actions().contains(w.dlg->MenuAction(ID_PASTE_MIRRORED)));
    w.dlg->OnCommand(ID_EDIT_UNDO);
    QCOMPARE(StoredRows(db), before);
  }

  void mirrorRowsWithoutASelectionAsks() {
    CWindow w({Mirror(1, 2)}, 2);
    const QStringList before = StoredRows(w.Path("data.mdb"));
    w.dlg->m_listRecords->clearSelection();
    w.dlg->OnCommand(ID_MIRROR_ROWS);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kSelectRecord)});
    QCOMPARE(StoredRows(w.Path("data.mdb")), before);
  }

  // Channel 6 follows 5 the opposite way, 8 follows 7 the same way. Its
  // slider cannot be moved; the slider, a row added, a paste and the export
  // all carry the derived values, and data_H.bin is the one a sequence typed
  // with those values by hand gives.
  void linkedChannelFollowsItsSource() {
    QByteArray linkedBin, linkedText;
    {
      CWindow w({Link(6, -5), Link(8, 7)});
      QDir::setCurrent(w.dir.path());
      w.dlg->OnCommand(1003);
      QVERIFY(w.Slider(5)->isEnabled());
      QVERIFY(!w.Slider(6)->isEnabled());
      QVERIFY(!w.Slider(8)->isEnabled());
      w.Slider(5)->setValue(150);
      w.Slider(6)->setValue(10);  // by hand, as if it could: the link wins
      // channel 2 to its centre 100 first, then 5, then 6 at 125 - 25
      QCOMPARE(w.pty.ReadN(12).toHex(' '), Hex("010164FF 010496FF 010564FF").toHex(' '));
      QCOMPARE(w.Slider(6)->value(), 100);
      w.dlg->OnCommand(1036);  // 添加
      QGuiApplication::clipboard()->setText(RowText(300, {{5, 50}, {6, 7}, {7, 30}, {8, 0}}));
      w.dlg->OnCommand(ID_EDIT_PASTE_ROWS);
      const QList<QList<int>> rows = PoseRows(w.Path("data.mdb"));
      QCOMPARE(rows.size(), 2);
      QCOMPARE(rows[0][6], 100);
      QCOMPARE(rows[1][6], 200);
      QCOMPARE(rows[1][8], 30);
      w.dlg->OnCommand(1099);
      linkedBin = ReadRaw(w.Path("data_H.bin"));
      linkedText = ReadRaw(w.Path("data_D.txt"));
    }
    CWindow w({});
    QDir::setCurrent(w.dir.path());
    QGuiApplication::clipboard()->setText(RowText(120, {{2, 100}, {5, 150}, {6, 100}}) + "\n" +
                                          RowText(300, {{5, 50}, {6, 200}, {7, 30}, {8, 30}}));
    w.dlg->OnCommand(ID_EDIT_PASTE_ROWS);
    w.dlg->OnCommand(1099);
    QCOMPARE(ReadRaw(w.Path("data_H.bin")), linkedBin);
    QCOMPARE(ReadRaw(w.Path("data_D.txt")), linkedText);
  }

  // Hand-written lines that cannot be used: the first bad line of each such
  // section is named once at start-up, and none of that section is used (a
  // good line before or after the bad one included); the other section is
  // used as written and config.ini keeps every byte.
  void badHandWrittenSectionsAreLeftOutWhole_data() {
    QTest::addColumn<QList<IniEdit>>("pairs");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<bool>("mirrorUsed");
    QTest::addColumn<bool>("linkUsed");
    const auto text = [](const char* section, int k, const char* v) {
      return IniEdit{QString::fromUtf8(section), ChannelSection(k), QString::fromUtf8(v)};
    };
    QTest::newRow("a link to itself after a good one")
        << QList<IniEdit>{Mirror(1, 2), Link(6, -5), Link(8, 8)}
        << QStringList{QStringLiteral("[联动] 通道8=8：通道8不能联动到它自己。")} << true << false;
    QTest::newRow("a twin that is no number before a good one")
        << QList<IniEdit>{text("镜像", 1, "2"), text("镜像", 4, "左"), Link(6, -5)}
        << QStringList{QStringLiteral("[镜像] 通道4=左：通道4的镜像通道“左”不是通道号。")} << false << true;
    QTest::newRow("both sections")
        << QList<IniEdit>{Mirror(1, 2), Mirror(3, 2), Link(6, -5), Link(7, 20)}
        << QStringList{QStringLiteral("[镜像] 通道3=2：通道2在两个镜像对中（与通道1，与通道3）。"),
                       QStringLiteral("[联动] 通道7=20：通道7的联动通道是20，不是1到16之间的通道。")}
        << false << false;
    QTest::newRow("a link to a linked channel")
        << QList<IniEdit>{Mirror(1, 2), Link(6, -5), Link(5, 4)}
        << QStringList{QStringLiteral("[联动] 通道6=-5：通道6联动到通道5，而通道5本身是联动通道。")} << true << false;
    QTest::newRow("all usable") << QList<IniEdit>{Mirror(1, 2), Link(6, -5)} << QStringList{} << true << true;
  }
  void badHandWrittenSectionsAreLeftOutWhole() {
    QFETCH(QList<IniEdit>, pairs);
    QFETCH(QStringList, named);
    QFETCH(bool, mirrorUsed);
    QFETCH(bool, linkUsed);
    CTestWindow w;
    const QString path = w.Path("config.ini");
    WriteConfig(path, pairs);
    const QByteArray before = ReadRaw(path);
    QVERIFY(w.Start());
    QStringList expected;
    if (!named.isEmpty())
      expected << QStringLiteral("配置文件 %1 中的镜像或联动设置有错：\n\n%2\n\n"
                                 "出错的那一节整节都没有采用（没有镜像或联动），文件保持原样，没有改动。\n"
                                 "请在“设置”中改正，或者改正该文件后重新启动程序。")
                      .arg(path, named.join(u'\n'));
    QCOMPARE(w.ui.Texts(), expected);
    if (!named.isEmpty()) QCOMPARE(w.ui.messages[0].icon, MsgIcon::Warning);
    QCOMPARE(ReadRaw(path), before);
    // Mirrored: channel 1 at 150 (25 past its centre) puts its twin 2 at 75.
    w.dlg->OnCommand(1003);  // live control on
    QCOMPARE(w.dlg->m_sliderCh[5]->isEnabled(), !linkUsed);  // channel 6, linked to 5 when used
    w.dlg->m_sliderCh[0]->setValue(150);
    w.dlg->m_sliderCh[1]->setValue(90);
    w.dlg->OnCommand(ID_MIRROR_POSE);
    QCOMPARE(w.dlg->m_sliderCh[1]->value(), mirrorUsed ? 75 : 90);
    QCOMPARE(w.ui.Texts(), expected);  // said once
  }

  // The settings dialog: channel 3 takes 4 as its twin and follows 1 the
  // opposite way; the file keeps every other byte and the window, taking the
  // settings over, locks channel 3's slider.
  void settingsDialogWritesPairs() {
    CWindow w({});
    const QString path = w.Path("config.ini");
    const QByteArray before = ReadRaw(path);
    w.ui.onModal = [&](QDialog& dlg) {
      auto& d = static_cast<CSetDlg&>(dlg);
      d.show();
      d.m_listChannels->setCurrentRow(2);
      qobject_cast<QLineEdit*>(d.GetDlgItem(1017))->setText("4");
      qobject_cast<QLineEdit*>(d.GetDlgItem(1018))->setText("-1");
      d.OnModify();
      d.m_listChannels->setCurrentRow(3);  // channel 4 shows its twin, named by 3's key
      [&] { QCOMPARE(qobject_cast<QLineEdit*>(d.GetDlgItem(1017))->text(), QStringLiteral("3")); }();
      [&] { QCOMPARE(qobject_cast<QLineEdit*>(d.GetDlgItem(1018))->text(), QString()); }();
      d.OnModify();  // the same twin from the other side: the file keeps 3's key
      return int(IDCANCEL);
    };
    w.dlg->OnCommand(1089);
    QCOMPARE(w.ui.Texts().mid(0, 2), (QStringList{Str::T(Str::kModified), Str::T(Str::kModified)}));
    QCOMPARE(ReadRaw(path), before + ToGbk(QStringLiteral("[镜像]\r\n通道3=4\r\n[联动]\r\n通道3=-1\r\n")));
    w.dlg->OnCommand(1003);
    QVERIFY(!w.Slider(3)->isEnabled());
    QVERIFY(w.Slider(4)->isEnabled());
  }

  // Each refusal names the channel and leaves config.ini as it was.
  void settingsDialogRefuses_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("mirror");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("named");
    QTest::newRow("twin outside 1..16") << 3 << "17" << "" << 3;
    QTest::newRow("link outside 1..16") << 5 << "" << "-20" << 5;
    QTest::newRow("linked to itself") << 7 << "" << "7" << 7;
    QTest::newRow("link to a linked channel") << 9 << "" << "6" << 9;  // 6 follows 5
    QTest::newRow("source already linked") << 5 << "" << "2" << 6;     // 6 would follow a linked 5
    QTest::newRow("twin already paired") << 4 << "1" << "" << 1;        // 1 and 2 are twins
  }
  void settingsDialogRefuses() {
    QFETCH(int, channel);
    QFETCH(QString, mirror);
    QFETCH(QString, link);
    QFETCH(int, named);
    QTemporaryDir dir;
    CScriptedUi ui;
    const QString path = dir.filePath("config.ini");
    WriteConfig(path, {Mirror(1, 2), Link(6, 5)});
    const QByteArray before = ReadRaw(path);
    CSetDlg d;
    d.SetConfigPath(path);
    d.show();
    d.m_listChannels->setCurrentRow(channel - 1);
    qobject_cast<QLineEdit*>(d.GetDlgItem(1013))->setText(QStringLiteral("改名"));
    qobject_cast<QLineEdit*>(d.GetDlgItem(1017))->setText(mirror);
    qobject_cast<QLineEdit*>(d.GetDlgItem(1018))->setText(link);
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    QCOMPARE(ui.messages.size(), 1);
    const QString text = ui.messages[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("通道%1").arg(named)), qPrintable(text));
    QCOMPARE(ReadRaw(path), before);
  }

  // Every new field is named, described and reached by the keyboard.
  void settingsFieldsAreAccessible() {
    QTemporaryDir dir;
    CSetDlg d;
    d.SetConfigPath(dir.filePath("config.ini"));
    d.show();
    for (int id : {1017, 1018}) {
      QWidget* e = d.GetDlgItem(id);
      QVERIFY(!e->accessibleName().isEmpty());
      QVERIFY(!e->accessibleDescription().isEmpty());
      QVERIFY(e->focusPolicy() & Qt::TabFocus);
      QVERIFY(d.rect().contains(e->geometry()));
    }
  }
};

QTEST_MAIN(TestMirror)
#include "tst_mirror.moc"
