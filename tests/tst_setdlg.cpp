// The channel settings dialog over a real config.ini, offscreen: picking a
// channel, "修改" through the button or Enter, refused numbers, the ways out,
// and the main window's "设置" command with its question.
#include "app/Gbk.h"
#include "app/PelmoraDlg.h"
#include "config/SetDlg.h"
#include "res/Strings.h"
#include "res/StringsConfig.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "support/Files.h"
#include "support/Window.h"
#include "support/Pty.h"
#include "support/ScriptedUi.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {
// Ids under which the dialog hands out its controls through GetDlgItem. The two buttons use the
// standard IDOK for "修改" and IDCANCEL for "关闭".
constexpr int IDC_NAME = 1013, IDC_MIN = 1014, IDC_MAX = 1015, IDC_CENTRE = 1016, IDC_CHANNELS = 1034;

// config.ini is kept in GBK, so expected lines are built as GBK bytes and compared byte for byte
// with the file.
QByteArray G(const QString& s) { return ToGbk(s); }

// Channel 1 "头部" 10..240 at 130, channel 7 "右膝" 20..200 at 90, channel 9
// missing, the others as the default file has them; a serial section last.
QList<QByteArray> FixtureLines() {
  // Five lines for each section, in the order header, name, upper limit, lower limit, centre.
  // Tests rely on that spacing: index 1 is the name of channel 1, and the four lines after "[通道7]"
  // are its values.
  QList<QByteArray> lines;
  for (int k = 1; k <= 16; ++k) {
    // The gap gives the tests a channel whose section does not exist. The sections after it move
    // up, so a header has to be looked up and not computed from the channel number.
    if (k == 9) continue;
    const QString s = QStringLiteral("通道%1").arg(k);
    QString name = s;
    int lo = 0, hi = 250, mid = 125;
    // The commas make this one statement, so all four values belong to the condition.
    if (k == 1) name = QStringLiteral("头部"), lo = 10, hi = 240, mid = 130;
    if (k == 7) name = QStringLiteral("右膝"), lo = 20, hi = 200, mid = 90;
    lines << G("[" + s + "]") << G(QStringLiteral("名称=") + name)
          << G(QStringLiteral("最大极限=%1").arg(hi)) << G(QStringLiteral("最小极限=%1").arg(lo))
          << G(QStringLiteral("中位=%1").arg(mid));
  }
  // A section that is no channel, placed last. It shows that saving leaves foreign settings alone
  // and that a new channel section is put behind it.
  lines << G(QStringLiteral("[串口]")) << G(QStringLiteral("端口=/dev/ttyUSB0"));
  return lines;
}

// Every line, the last one included, ends in CR LF, so lines can be appended to the list without
// joining onto an unfinished one.
QByteArray Join(const QList<QByteArray>& lines) {
  QByteArray out;
  for (const QByteArray& l : lines) out += l + "\r\n";
  return out;
}


// The cast gives null when the id belongs to another kind of control, so it fits the four edit
// fields only.
QLineEdit* EditOf(const CSetDlg& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)); }
QListWidget* ListOf(const CSetDlg& d) { return qobject_cast<QListWidget*>(d.GetDlgItem(IDC_CHANNELS)); }

// The order here is name, lower, upper, centre. The file has the upper limit before the lower one,
// so the two must not be mixed up when writing expectations.
QStringList Form(const CSetDlg& d) {
  return {EditOf(d, IDC_NAME)->text(), EditOf(d, IDC_MIN)->text(), EditOf(d, IDC_MAX)->text(),
          EditOf(d, IDC_CENTRE)->text()};
}

// Takes exactly the order that Form returns and needs all four entries. Setting the text does not
// save anything; that takes "修改".
void Fill(CSetDlg& d, const QStringList& form) {
  EditOf(d, IDC_NAME)->setText(form[0]);
  EditOf(d, IDC_MIN)->setText(form[1]);
  EditOf(d, IDC_MAX)->setText(form[2]);
  EditOf(d, IDC_CENTRE)->setText(form[3]);
}

// Create it before the dialog: locals are destroyed in reverse order, so the folder and the
// scripted answers then outlive the dialog that uses them.
struct Fixture {
  QTemporaryDir dir;
  CScriptedUi ui;
  QString path;
  // The bytes as first written, for the tests that demand an untouched file.
  QByteArray before;
  Fixture() {
    path = dir.filePath("config.ini");
    before = Join(FixtureLines());
    WriteRaw(path, before);
  }
};
}  // namespace

class TestSetDlg : public QObject {
  Q_OBJECT

 private slots:
  void opensOnChannel1() {
    Fixture f;
    CSetDlg d;
    // The path has to be set before show(), since the dialog reads the first channel from it when
    // it appears.
    d.SetConfigPath(f.path);
    d.show();
    QCOMPARE(d.windowTitle(), Str::T(Str::kSettingsTitle));
    QListWidget* list = ListOf(d);
    QCOMPARE(list->count(), 16);
    for (int k = 1; k <= 16; ++k) QCOMPARE(list->item(k - 1)->text(), QStringLiteral("通道%1").arg(k));
    QCOMPARE(list->currentRow(), 0);
    // Qt keeps the current row and the selection apart, so a row can be current without being
    // marked; both are needed here.
    QVERIFY(list->currentItem()->isSelected());
    QCOMPARE(Form(d), (QStringList{QStringLiteral("头部"), "10", "240", "130"}));
    // Every field is named for assistive tools and reached by the keyboard.
    for (int id : {IDC_NAME, IDC_MIN, IDC_MAX, IDC_CENTRE, IDC_CHANNELS}) {
      QVERIFY(!d.GetDlgItem(id)->accessibleName().isEmpty());
      // focusPolicy is a set of flags, and the TabFocus bit is what lets the Tab key reach a
      // control.
      QVERIFY(d.GetDlgItem(id)->focusPolicy() & Qt::TabFocus);
    }
  }

  void pickChannel_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("form");
    QTest::newRow("channel 7") << 6 << QStringList{QStringLiteral("右膝"), "20", "200", "90"};
    // A channel without a section shows an empty name and zeros, not the 0, 250 and 125 of a
    // default channel.
    QTest::newRow("section missing") << 8 << QStringList{"", "0", "0", "0"};
    QTest::newRow("channel 16") << 15 << QStringList{QStringLiteral("通道16"), "0", "250", "125"};
  }

  void pickChannel() {
    QFETCH(int, row);
    QFETCH(QStringList, form);
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    d.show();
    ListOf(d)->setCurrentRow(row);
    QCOMPARE(Form(d), form);
    // Merely looking at channels must not rewrite the file, not even with equal values.
    QCOMPARE(ReadRaw(f.path), f.before);
  }

  // Each pick reads the file as it is now.
  void pickRereadsTheFile() {
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    d.show();
    QList<QByteArray> lines = FixtureLines();
    // Index 1 is the name line of channel 1, the one on display at this moment.
    lines[1] = G(QStringLiteral("名称=眼睛"));
    WriteRaw(f.path, Join(lines));
    // Goes to another channel and back, because Qt signals no change when the current row is set
    // again.
    ListOf(d)->setCurrentRow(6);
    ListOf(d)->setCurrentRow(0);
    QCOMPARE(EditOf(d, IDC_NAME)->text(), QStringLiteral("眼睛"));
  }

  // "修改" writes the four keys of the picked channel and nothing else.
  void modify_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("press");  // "button", or the field Enter is pressed in
    QTest::addColumn<QStringList>("form");
    QTest::addColumn<QByteArray>("after");
    QList<QByteArray> ch7 = FixtureLines();
    // Looked up because of the missing channel 9 scheme; the name, upper limit, lower limit and
    // centre follow at +1 to +4.
    const int at7 = ch7.indexOf(G(QStringLiteral("[通道7]")));
    ch7[at7 + 1] = G(QStringLiteral("名称=新名"));
    ch7[at7 + 2] = G(QStringLiteral("最大极限=300"));
    ch7[at7 + 3] = G(QStringLiteral("最小极限=-5"));
    ch7[at7 + 4] = G(QStringLiteral("中位=150"));
    // Typed values with edge cases: a negative lower limit is allowed, and the blank and tab
    // around 300 are dropped, so the file gets "300".
    const QStringList form7{QStringLiteral("新名"), "-5", " 300\t", "150"};
    QTest::newRow("button") << 6 << "button" << form7 << Join(ch7);
    QTest::newRow("Enter in the name") << 6 << "name" << form7 << Join(ch7);
    QTest::newRow("Enter in the centre") << 6 << "centre" << form7 << Join(ch7);
    QTest::newRow("Enter in the list") << 6 << "list" << form7 << Join(ch7);
    // The missing section comes at the end, its keys in the order of writing.
    QList<QByteArray> ch9 = FixtureLines();
    // The new section goes behind the serial section, where the file ended, and not between
    // channels 8 and 10.
    ch9 << G(QStringLiteral("[通道9]")) << G(QStringLiteral("名称=腰")) << G(QStringLiteral("最大极限=240"))
        << G(QStringLiteral("最小极限=8")) << G(QStringLiteral("中位=0"));
    // The centre 0 lies outside 8 to 240 and is still written as typed: the dialog checks that the
    // fields are integers, not that they agree with each other.
    QTest::newRow("section missing") << 8 << "button" << QStringList{QStringLiteral("腰"), "8", "240", "0"}
                                     << Join(ch9);
  }

  void modify() {
    QFETCH(int, row);
    QFETCH(QString, press);
    QFETCH(QStringList, form);
    QFETCH(QByteArray, after);
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    d.show();
    // Keyboard focus and key events need a window that is really on screen, so the test waits for
    // it.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    ListOf(d)->setCurrentRow(row);
    Fill(d, form);
    if (press == "button") {
      QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    } else {
      // Whatever is neither "name" nor "centre" falls through to the list, where Enter has to act
      // as "修改" too.
      QWidget* target = press == "name"     ? d.GetDlgItem(IDC_NAME)
                        : press == "centre" ? d.GetDlgItem(IDC_CENTRE)
                                            : d.GetDlgItem(IDC_CHANNELS);
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return);
    }
    QCOMPARE(ReadRaw(f.path), after);
    // Exactly one message, so one press of Enter must not save twice.
    QCOMPARE(f.ui.Texts(), QStringList{Str::T(Str::kModified)});
    QCOMPARE(f.ui.messages[0].buttons, MsgButtons::Ok);
    // The dialog stays open on the same channel.
    QVERIFY(d.isVisible());
    QCOMPARE(ListOf(d)->currentRow(), row);
  }

  // A field that is not an integer: the message, focus and selection on the
  // first such field, and nothing written.
  void refusesNonInteger_data() {
    QTest::addColumn<QStringList>("form");
    QTest::addColumn<int>("failing");
    // The forms list name, lower, upper, centre, so "abc" is in the upper limit.
    QTest::newRow("letters in the upper limit") << QStringList{"x", "1", "abc", "2"} << IDC_MAX;
    QTest::newRow("empty lower limit") << QStringList{"x", "", "5", "2"} << IDC_MIN;
    // Refused although a plain conversion would give 0.
    QTest::newRow("minus zero in the centre") << QStringList{"x", "1", "5", "-0"} << IDC_CENTRE;
    // A conversion that stops at the first letter would take this for 12; the whole text has to be
    // a number.
    QTest::newRow("digits then letters") << QStringList{"x", "1", "12a", "2"} << IDC_MAX;
    QTest::newRow("hexadecimal") << QStringList{"x", "0x10", "5", "2"} << IDC_MIN;
    // Upper limit and centre are both wrong; the upper limit comes first in the order of checking,
    // so it gets the focus.
    QTest::newRow("the first of two bad fields") << QStringList{"x", "1", "y", "z"} << IDC_MAX;
  }

  void refusesNonInteger() {
    QFETCH(QStringList, form);
    QFETCH(int, failing);
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    d.show();
    ListOf(d)->setCurrentRow(6);
    Fill(d, form);
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    QCOMPARE(f.ui.Texts(), QStringList{Str::T(Str::kEnterInteger)});
    QCOMPARE(ReadRaw(f.path), f.before);
    QLineEdit* e = EditOf(d, failing);
    // focusWidget() of the dialog names the child that would have the focus even when the window
    // is not the active one, so this test need not wait for exposure.
    QCOMPARE(d.focusWidget(), static_cast<QWidget*>(e));
    // The whole text is selected, ready to be typed over. For the empty field both sides are empty
    // and only the focus check counts.
    QCOMPARE(e->selectedText(), e->text());
    QCOMPARE(Form(d), form);  // the operator's text stays
  }

  // What the name field holds is written as typed and read back trimmed.
  void nameRoundTrip_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("empty") << QString() << G(QStringLiteral("名称=")) << QString();
    // The blanks go into the file unchanged and are removed on reading, so file and field differ
    // on purpose.
    QTest::newRow("spaces around") << QStringLiteral("  左手 ") << G(QStringLiteral("名称=  左手 "))
                                   << QStringLiteral("左手");
    // The second byte of a GBK character can have the value of an ASCII sign such as "]". Code
    // that looks for brackets byte by byte could then take part of a name for a section header.
    QTest::newRow("trail byte ]") << QStringLiteral("癩]") << G(QStringLiteral("名称=癩]")) << QStringLiteral("癩]");
  }

  void nameRoundTrip() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, line);
    QFETCH(QString, readBack);
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    d.show();
    ListOf(d)->setCurrentRow(6);
    EditOf(d, IDC_NAME)->setText(typed);
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    // Splitting at LF leaves the CR at the end of each piece, which is why it is added to the
    // lines searched for and compared.
    const QList<QByteArray> lines = ReadRaw(f.path).split('\n');
    const int at7 = lines.indexOf(G(QStringLiteral("[通道7]")) + "\r");
    QCOMPARE(lines[at7 + 1], line + "\r");
    // Leaves the channel and returns, so the name comes from the file and not from what is still
    // in the field.
    ListOf(d)->setCurrentRow(0);
    ListOf(d)->setCurrentRow(6);
    QCOMPARE(EditOf(d, IDC_NAME)->text(), readBack);
  }

  // A config.ini that cannot be written: the operator is told why, and
  // nothing claims success.
  void unwritableFileIsReported() {
    QTemporaryDir dir;
    CScriptedUi ui;
    CSetDlg d;
    // The folder does not exist, so the file can be neither read nor created.
    d.SetConfigPath(dir.filePath("missing/config.ini"));
    d.show();
    // An absent file shows the same values as an absent section.
    QCOMPARE(Form(d), (QStringList{"", "0", "0", "0"}));
    Fill(d, {"a", "1", "2", "3"});
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    QCOMPARE(ui.messages.size(), 1);
    const QString failed = Str::T(Str::kModifyFailed);
    // Compares only the wording before the placeholder; the reason that fills it is checked
    // separately through LastWriteError.
    QVERIFY(ui.messages[0].text.startsWith(failed.left(failed.indexOf(u'%'))));
    QVERIFY(ui.messages[0].text.contains(d.m_iniFile.LastWriteError()));
    QVERIFY(!d.m_iniFile.LastWriteError().isEmpty());
    QVERIFY(!ui.Texts().contains(Str::T(Str::kModified)));
    // Saving must not create the folder to get its way.
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
  }

  // The list always has one channel selected, whatever the operator does to
  // it, and "修改" then writes that channel.
  void listKeepsOneChannelSelected_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");  // the channel selected, current and shown afterwards
    // With ordinary item selection Ctrl+click on a selected entry takes the mark away; here it
    // must have no effect.
    QTest::newRow("Ctrl+click on the selected channel") << "ctrl-click 6" << 6;
    QTest::newRow("Ctrl+Space on the selected channel") << "ctrl-space" << 6;
    QTest::newRow("Ctrl+click on another channel") << "ctrl-click 0" << 0;
    QTest::newRow("click on another channel") << "click 0" << 0;
    QTest::newRow("click below the last channel") << "click below" << 6;
    QTest::newRow("arrow down") << "down" << 7;
    // Two key presses in turn: the first moves one row down with Ctrl held, the second presses
    // Space there. Channel 8 (row 7) must end up both current and selected.
    QTest::newRow("Ctrl+arrow down, then Ctrl+Space") << "ctrl-down ctrl-space" << 7;
  }

  void listKeepsOneChannelSelected() {
    QFETCH(QString, action);
    QFETCH(int, row);
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QListWidget* list = ListOf(d);
    list->setCurrentRow(6);
    list->setFocus();
    // Key actions are split at blanks and sent one after another, each with its own modifier.
    // "click below" contains neither word and goes to its own branch.
    if (action.contains("down") || action.contains("space")) {
      for (const QString& key : action.split(' ')) {
        const Qt::KeyboardModifiers mods = key.startsWith("ctrl") ? Qt::ControlModifier : Qt::NoModifier;
        QTest::keyClick(list, key.endsWith("down") ? Qt::Key_Down : Qt::Key_Space, mods);
      }
    } else if (action == "click below") {
      // Brings the last entry into view, so that a point two pixels under it is still in the
      // viewport but on no entry. The check below confirms that before the clicks are sent.
      list->scrollToBottom();
      const QRect last = list->visualItemRect(list->item(15));
      const QPoint below(last.center().x(), last.bottom() + 2);
      QVERIFY(!list->indexAt(below).isValid());
      // Empty space is clicked with Ctrl and then without, since both could clear the selection in
      // their own way.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, below);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    } else {
      // Takes the row after the blank: "ctrl-click 0" gives 0.
      const int target = action.section(' ', 1).toInt();
      // The entry has to be visible, or the click position would lie outside the viewport.
      list->scrollToItem(list->item(target));
      const Qt::KeyboardModifiers mods = action.startsWith("ctrl") ? Qt::ControlModifier : Qt::NoModifier;
      QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(list->item(target)).center());
    }
    // Selection, current row and the form must name the same channel; otherwise "修改" could write
    // to another one than the operator sees marked.
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(row)});
    QCOMPARE(list->currentRow(), row);
    const QStringList shown = row == 0   ? QStringList{QStringLiteral("头部"), "10", "240", "130"}
                              : row == 6 ? QStringList{QStringLiteral("右膝"), "20", "200", "90"}
                                         : QStringList{QStringLiteral("通道8"), "0", "250", "125"};
    QCOMPARE(Form(d), shown);

    // Only the centre changes, to a value found nowhere in the fixture.
    EditOf(d, IDC_CENTRE)->setText("111");
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    QCOMPARE(f.ui.Texts(), QStringList{Str::T(Str::kModified)});
    CIniFile ini;
    ini.SetFileName(f.path);
    // Read back through a separate CIniFile from section row + 1. The default 0 differs from 111,
    // so a key that was not written fails the check.
    QCOMPARE(ini.GetInt(QStringLiteral("通道%1").arg(row + 1), QStringLiteral("中位"), 0), 111);
  }

  // The name field holds one line: text arriving with a line break is cut at
  // the first one, and the file keeps its count of lines.
  void nameFieldHoldsOneLine_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // The second line looks like a section header. Written as it stands, it would start another
    // [通道8] inside channel 7 and cut its limits off.
    QTest::newRow("pasted with CR LF") << "paste" << QStringLiteral("左腿\r\n[通道8]") << QStringLiteral("左腿");
    // "左" is typed first and "腿" arrives from the clipboard; the cut applies to the pasted text
    // and keeps what was already in the field.
    QTest::newRow("pasted with LF, after typing") << "type and paste" << QStringLiteral("腿\n右") << QStringLiteral("左腿");
    QTest::newRow("set with a lone CR") << "set" << QStringLiteral("a\rb") << QStringLiteral("a");
    QTest::newRow("line break first") << "paste" << QStringLiteral("\nx") << QString();
  }

  void nameFieldHoldsOneLine() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    ListOf(d)->setCurrentRow(6);
    QLineEdit* name = EditOf(d, IDC_NAME);
    name->setFocus();
    // With everything selected, the typed or pasted text replaces the old name instead of joining
    // it.
    name->selectAll();
    if (how == "set") {
      name->setText(text);
    } else {
      // insert() takes the place of the selection, so the field holds just "左" with the cursor
      // behind it when the paste follows.
      if (how == "type and paste") name->insert(QStringLiteral("左"));
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(name->text(), kept);
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    QCOMPARE(f.ui.Texts(), QStringList{Str::T(Str::kModified)});
    const QByteArray after = ReadRaw(f.path);
    // Three counts against one number: as many line ends as before, and no CR or LF standing
    // alone.
    QCOMPARE(after.count("\r\n"), f.before.count("\r\n"));
    QCOMPARE(after.count('\n'), f.before.count("\r\n"));
    QCOMPARE(after.count('\r'), f.before.count("\r\n"));
    // The upper limit 200 is that of channel 7, so the shortened name is in the right section and
    // directly followed by the next key.
    QVERIFY(after.contains("\r\n" + G(QStringLiteral("名称=") + kept) + "\r\n" + G(QStringLiteral("最大极限=200"))));
  }

  // A config.ini that may be written but not read (mode 0200, the program
  // running as another user than its owner root): "修改" writes nothing,
  // rather than replacing the file with the one channel, and says why.
  void unreadableFileIsNotReplaced_data() {
    QTest::addColumn<bool>("readFirst");  // the dialog opened while the file could still be read
    QTest::newRow("unreadable from the start") << false;
    QTest::newRow("unreadable after the channel was shown") << true;
  }

  void unreadableFileIsNotReplaced() {
    QFETCH(bool, readFirst);
    Fixture f;
    // The folder and the file are dealt with before the change of user below, while the test still
    // has its own rights.
    QVERIFY(CAsOtherUser::Own(f.dir.path()));
    QVERIFY(CAsOtherUser::Own(f.path));
    // Held in an optional so that the change of user can be ended early by reset(). It is declared
    // after the fixture, so even when a check returns early it ends before the folder is removed.
    std::optional<CAsOtherUser> as;
    as.emplace();
    QVERIFY(as->ok());
    CSetDlg d;
    d.SetConfigPath(f.path);
    // In this case the dialog has already read the file once, so it has old values in hand that
    // must not be used to overwrite what it can no longer read.
    if (readFirst) {
      d.show();
      ListOf(d)->setCurrentRow(6);
      QCOMPARE(Form(d), (QStringList{QStringLiteral("右膝"), "20", "200", "90"}));
    }
    // WriteOwner alone is mode 0200: opening for writing would succeed, so the refusal has to come
    // from the failed read.
    QVERIFY(QFile::setPermissions(f.path, QFile::WriteOwner));
    if (!readFirst) {
      d.show();
      ListOf(d)->setCurrentRow(6);
      // The unreadable file looks like an absent one in the form; the difference only shows when
      // saving.
      QCOMPARE(Form(d), (QStringList{"", "0", "0", "0"}));
    }
    Fill(d, {QStringLiteral("新名"), "1", "2", "3"});
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    const QString error = d.m_iniFile.LastWriteError();
    // Back to the original user before the file is read for comparison, which the other user could
    // not do.
    as.reset();

    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages[0].text, Str::T(Str::kModifyFailed).arg(error));
    QCOMPARE(f.ui.messages[0].icon, MsgIcon::Warning);
    const QString notRead = Str::T(Str::kIniNotRead), cannotOpen = Str::T(Str::kIniCannotOpen);
    // The reason is nested: the text for "not read" has the text for "cannot open" in its
    // placeholder. Joining the fixed beginnings of both checks this without the system's own
    // wording.
    QVERIFY2(error.startsWith(notRead.left(notRead.indexOf(u'%')) + cannotOpen.left(cannotOpen.indexOf(u'%'))),
             qPrintable(error));
    QCOMPARE(ReadRaw(f.path), f.before);
    // Hidden and system entries are included, so a leftover working file of the attempt would be
    // seen too.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"config.ini"});
  }

  // config.ini gone while the dialog is open: the picks show the defaults and
  // "修改" brings the file back from the lines last read, with the change.
  void fileDeletedWhileOpen() {
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    d.show();
    // Removed after show(), so the dialog has read all lines once.
    QVERIFY(QFile::remove(f.path));
    ListOf(d)->setCurrentRow(6);
    QCOMPARE(Form(d), (QStringList{"", "0", "0", "0"}));
    Fill(d, {QStringLiteral("右膝"), "20", "210", "90"});
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    QCOMPARE(f.ui.Texts(), QStringList{Str::T(Str::kModified)});
    QByteArray expected = f.before;
    // The limit 200 occurs only in channel 7; the others have 240 or 250. The rest of the file,
    // serial section included, must return byte for byte.
    expected.replace(G(QStringLiteral("最大极限=200")), G(QStringLiteral("最大极限=210")));
    QCOMPARE(ReadRaw(f.path), expected);
  }

  void waysOut_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("关闭") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
    QTest::newRow("Enter on 关闭") << "enter on close";
  }

  void waysOut() {
    QFETCH(QString, how);
    Fixture f;
    CSetDlg d;
    d.SetConfigPath(f.path);
    // Neither Accepted nor Rejected, so the final check cannot pass on the starting value.
    int result = -1;
    // exec() blocks until the dialog closes, so the action is queued first and runs from the
    // dialog's own event loop.
    QTimer::singleShot(0, &d, [&] {
      QWidget* close = d.GetDlgItem(IDCANCEL);
      if (how == "button") {
        QTest::mouseClick(close, Qt::LeftButton);
      } else if (how == "escape") {
        // Sent to the name field, which is where the operator would be typing; it has to travel on
        // to the dialog.
        QTest::keyClick(d.GetDlgItem(IDC_NAME), Qt::Key_Escape);
      } else if (how == "close") {
        d.close();
      } else {
        // Enter in the fields means "修改", but on this button it must press the button itself and
        // save nothing.
        close->setFocus();
        QTest::keyClick(close, Qt::Key_Return);
      }
    });
    result = d.exec();
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(f.ui.messages.isEmpty());
    QCOMPARE(ReadRaw(f.path), f.before);
  }

  // "设置" on the main window: the dialog, then the question; OK applies
  // the file to the window, Cancel leaves the window as it was.
  void settingsCommand_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << int(IDOK);
    QTest::newRow("Cancel") << int(IDCANCEL);
  }

  void settingsCommand() {
    QFETCH(int, answer);
    CTestWindow window;
    QVERIFY(window.Start());
    CPelmoraDlg& w = *window.dlg;
    CScriptedUi& ui = window.ui;
    const QString path = window.Path("config.ini");

    bool ran = false;
    // Plays the operator inside the dialog that the command opens. It returns the dialog's result
    // to the command; any other kind of dialog is cancelled, and ran stays false.
    ui.onModal = [&](QDialog& dialog) {
      auto* d = qobject_cast<CSetDlg*>(&dialog);
      ran = d != nullptr;
      if (!d) return int(IDCANCEL);
      d->show();
      ListOf(*d)->setCurrentRow(6);
      Fill(*d, {QStringLiteral("右臂"), "30", "220", "40"});
      QTest::mouseClick(d->GetDlgItem(IDOK), Qt::LeftButton);
      // The dialog is left by rejecting it, even after a save. The main window still has to ask
      // its question, so it cannot depend on an accepted result.
      d->reject();
      return d->result();
    };
    ui.boxAnswers = {IDOK, answer};  // "修改成功!", then the question
    w.OnCommand(1089, CPelmoraDlg::CmdSource::Button);
    QVERIFY(ran);
    // The order matters: the dialog reports the save first, and only after it has closed does the
    // window ask whether to apply it.
    QCOMPARE(ui.Texts(), (QStringList{Str::T(Str::kModified), Str::T(Str::kApplySettings)}));
    QCOMPARE(ui.messages[1].buttons, MsgButtons::OkCancel);
    QCOMPARE(ui.messages[1].icon, MsgIcon::Warning);

    // The file holds the change either way.
    CIniFile ini;
    ini.SetFileName(path);
    // The empty default would not match, so the name must really be in the file, also when the
    // question is answered with Cancel.
    QCOMPARE(ini.GetString(QStringLiteral("通道7"), QStringLiteral("名称"), ""), QStringLiteral("右臂"));

    // The record list's column keeps the title read at start-up.
    QCOMPARE(w.m_listRecords->model()->headerData(2 + 6, Qt::Horizontal).toString(), QStringLiteral("通道7"));

    // Channel 7 stands for the rest: its label, slider range, slider position and value field must
    // all follow the answer together.
    auto* slider = qobject_cast<QSlider*>(w.GetDlgItem(ChannelSliderId(7)));
    if (answer == IDOK) {
      QCOMPARE(w.GetDlgItemText(ChannelLabelId(7)), QStringLiteral("右臂"));
      QCOMPARE(slider->minimum(), 30);
      QCOMPARE(slider->maximum(), 220);
      // Applying also moves the slider to the new centre, although the old position 125 would
      // still fit into 30 to 220.
      QCOMPARE(slider->value(), 40);
      QCOMPARE(w.GetDlgItemText(ChannelValueEditId(7)), QString("40"));
    } else {
      // After Cancel the window keeps what it read at start-up, so it differs from the file for
      // now.
      QCOMPARE(w.GetDlgItemText(ChannelLabelId(7)), QStringLiteral("通道7"));
      QCOMPARE(slider->minimum(), 0);
      QCOMPARE(slider->maximum(), 250);
      QCOMPARE(slider->value(), 125);
      QCOMPARE(w.GetDlgItemText(ChannelValueEditId(7)), QString("125"));
    }
  }
};

// The dialog and the main window are widgets and the paste test uses the clipboard, so the full
// application object is required.
QTEST_MAIN(TestSetDlg)
#include "tst_setdlg.moc"
