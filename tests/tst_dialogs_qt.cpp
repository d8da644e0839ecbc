// The program's own dialog layer (Qt message boxes and file dialogs, not the
// scripted one), driven from the keyboard offscreen: Escape, Cancel and the
// close box on the delete, export and apply-settings questions mean "no" and
// leave everything as it was; Enter (OK) goes ahead. The file dialogs show
// only the files their filters name.
#include "app/Gbk.h"
#include "app/UiSeam.h"
#include "config/ChannelConfig.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

void PressEscape(QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }

// Acts on the modal dialogs the program opens, one step per dialog in the
// order they come, as the operator would; records each message box's text.
class CModalDriver : public QObject {
 public:
  using Step = std::function<void(QWidget*)>;
  explicit CModalDriver(QList<Step> steps) : m_steps(std::move(steps)) {
    connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
    m_poll.start(10);
  }
  bool Done() const { return m_steps.isEmpty(); }
  QStringList boxTexts;
  QStringList dialogs;  // class names of the modal dialogs met
  int unexpected = 0;   // dialogs met after the last step

 private:
  void Poll() {
    QWidget* m = QApplication::activeModalWidget();
    // A new dialog may live where the last one did: the guard tells them apart.
    if (!m || m == m_last || !m->isVisible()) return;
    m_last = m;
    dialogs << QString::fromLatin1(m->metaObject()->className());
    if (auto* box = qobject_cast<QMessageBox*>(m)) boxTexts << box->text();
    if (m_steps.isEmpty()) {
      // One more than the test expected: it is sent away so that the test
      // ends and says so, instead of waiting for an answer forever.
      ++unexpected;
      PressEscape(m);
      return;
    }
    const Step step = m_steps.takeFirst();
    step(m);
  }
  QList<Step> m_steps;
  QPointer<QWidget> m_last;
  QTimer m_poll;
};

void PressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
// Focus on the box's Cancel button, then Space, as Tab then Space would.
void PressCancel(QWidget* w) {
  auto* box = qobject_cast<QMessageBox*>(w);
  QVERIFY(box && box->button(QMessageBox::Cancel));
  QAbstractButton* cancel = box->button(QMessageBox::Cancel);
  cancel->setFocus();
  QTest::keyClick(cancel, Qt::Key_Space);
}
void CloseBox(QWidget* w) { w->close(); }

// The window with a two-row data.mdb, the program's own dialogs in place of
// the scripted ones, and the current folder in its folder (export writes there).
struct CRealDialogWindow : CTestWindow {
  bool StartReal() {
    CreateSequenceDatabase(Path("data.mdb"));
    for (int t : {200, 300}) {
      g_recordset.AddNew();
      g_recordset.SetFieldValue(kColStepTime, t);
      // Every cell a number: a file with an empty one does not open.
      g_recordset.SetFieldValue(kColTotalTime, 0);
      for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, 125);
      g_recordset.Update();
    }
    CloseSequenceDatabase();
    if (!Start()) return false;
    SetUiSeam(nullptr);  // the program's seam; `ui` restores it when done
    QDir::setCurrent(dir.path());
    return true;
  }
};

// The names the file dialog lists in its folder under its current filter,
// once the folder has been read.
QStringList Listed(QFileDialog* dlg) {
  auto* view = dlg->findChild<QListView*>(QStringLiteral("listView"));
  if (!view) return {QStringLiteral("<no list>")};
  QStringList names;
  const QModelIndex root = view->rootIndex();
  for (int r = 0; r < view->model()->rowCount(root); ++r)
    names << view->model()->index(r, 0, root).data().toString();
  names.sort();
  return names;
}
}  // namespace

class TestDialogsQt : public QObject {
  Q_OBJECT
 private slots:
  void questionsMeanNoUnlessOk_data() {
    QTest::addColumn<QString>("question");  // delete, export, settings
    QTest::addColumn<QString>("answer");    // escape, cancel, close, ok
    for (const char* q : {"delete", "export", "settings"})
      for (const char* a : {"escape", "cancel", "close", "ok"}) QTest::addRow("%s, %s", q, a) << q << a;
  }
  void questionsMeanNoUnlessOk() {
    QFETCH(QString, question);
    QFETCH(QString, answer);
    CRealDialogWindow w;
    QVERIFY(w.StartReal());
    const bool yes = answer == "ok";
    const CModalDriver::Step answerStep = answer == "escape" ? PressEscape
                                          : answer == "cancel" ? PressCancel
                                          : answer == "close"  ? CloseBox
                                                               : PressEnter;
    QList<CModalDriver::Step> steps;
    QString questionText;
    if (question == "delete") {
      questionText = Str::T(Str::kConfirmDelete);
      steps << answerStep;
      w.dlg->m_listRecords->SetSelectionMark(0);
    } else if (question == "export") {
      questionText = Str::T(Str::kExportWarning);
      steps << answerStep;
      if (yes) steps << PressEnter;  // "生成文件成功！"
    } else {
      questionText = Str::T(Str::kApplySettings);
      // Meanwhile config.ini got a new name for channel 1 (as the settings
      // dialog writes it); the dialog itself is left with Escape.
      CIniFile ini;
      ini.SetFileName(w.Path("config.ini"));
      ChannelConfig c = DefaultChannelConfig(1);
      c.name = U("肩膀");
      QVERIFY(WriteChannelConfig(ini, ChannelSection(1), c));
      steps << PressEscape << answerStep;
    }
    CModalDriver driver(steps);
    const int command = question == "delete" ? 1037 : question == "export" ? 1099 : 1089;
    w.dlg->OnCommand(command, CPelmoraDlg::CmdSource::Button);
    QVERIFY(driver.Done());
    QCOMPARE(driver.unexpected, 0);
    QVERIFY2(driver.boxTexts.value(0) == questionText, qPrintable(driver.boxTexts.join(u'|')));

    if (question == "delete") {
      QCOMPARE(g_recordset.GetRecordCount(), yes ? 1 : 2);
      QCOMPARE(w.dlg->m_listRecords->GetItemCount(), yes ? 1 : 2);
      // What the file holds, read afresh.
      CloseSequenceDatabase();
      OpenSequenceDatabase(w.Path("data.mdb"));
      QCOMPARE(g_recordset.GetRecordCount(), yes ? 1 : 2);
    } else if (question == "export") {
      QCOMPARE(QFileInfo::exists(w.Path("data_H.bin")), yes);
      QCOMPARE(QFileInfo::exists(w.Path("data_D.txt")), yes);
      QCOMPARE(driver.boxTexts.size(), yes ? 2 : 1);
      if (yes) QCOMPARE(driver.boxTexts[1], Str::T(Str::kExportDone));
    } else {
      QCOMPARE(driver.dialogs.value(0), QStringLiteral("CSetDlg"));
      QCOMPARE(w.dlg->GetDlgItemText(ChannelLabelId(1)), yes ? U("肩膀") : U("通道1"));
    }
  }

  void fileDialogsShowWhatTheirFiltersName_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QList<QStringList>>("listed");  // per filter
    const QStringList mdb{"a.mdb", "data.mdb"};
    const QStringList all{"a.mdb", "b.MP3", "c.avi", "config.ini", "d.txt", "data.mdb", "e.mp3", "noext"};
    QTest::newRow("load sequence") << 1038 << QStringList{U("Access文件(*.mdb) (*.mdb)")}
                                   << QList<QStringList>{mdb};
    QTest::newRow("save sequence as") << 1117 << QStringList{U("Access文件(*.mdb) (*.mdb)")}
                                      << QList<QStringList>{mdb};
    QTest::newRow("open media")
        << 1113 << QStringList{U("支持的文件(*.mp3;*.avi) (*.mp3 *.avi)"), U("所有文件(*.*) (*)")}
        << QList<QStringList>{{"b.MP3", "c.avi", "e.mp3"}, all};
  }
  void fileDialogsShowWhatTheirFiltersName() {
    QFETCH(int, command);
    QFETCH(QStringList, filters);
    QFETCH(QList<QStringList>, listed);
    CRealDialogWindow w;
    QVERIFY(w.StartReal());
    for (const char* name : {"a.mdb", "b.MP3", "c.avi", "d.txt", "e.mp3", "noext"}) WriteRaw(w.Path(name), "x");
    QStringList gotFilters;
    QList<QStringList> gotListed;
    CModalDriver driver({[&](QWidget* m) {
      auto* dlg = qobject_cast<QFileDialog*>(m);
      QVERIFY(dlg);
      dlg->setDirectory(w.dir.path());
      gotFilters = dlg->nameFilters();
      for (int i = 0; i < gotFilters.size() && i < listed.size(); ++i) {
        dlg->selectNameFilter(gotFilters[i]);
        // The comparison below tells what the dialog listed when it did not settle.
        (void)QTest::qWaitFor([&] { return Listed(dlg) == listed[i]; }, 5000);
        gotListed << Listed(dlg);
      }
      PressEscape(dlg);
    }});
    const QString title = w.dlg->windowTitle();
    w.dlg->OnCommand(command, CPelmoraDlg::CmdSource::Button);
    QVERIFY(driver.Done());
    QCOMPARE(driver.unexpected, 0);
    QCOMPARE(gotFilters, filters);
    QCOMPARE(gotListed, listed);
    // Escape chose nothing: the same sequence, no medium.
    QCOMPARE(w.dlg->windowTitle(), title);
    QVERIFY(!w.dlg->m_btnPlay->isEnabled());
  }
};

QTEST_MAIN(TestDialogsQt)
#include "tst_dialogs_qt.moc"
