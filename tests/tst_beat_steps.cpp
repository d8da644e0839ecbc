// Step times in beats: the arithmetic (each row on the 20 ms grid, the drift
// carried so that a phrase ends on its beats), and the 拍 choice beside
// "间隔时间" driven key by key, the rows read back from the sequence file.
#include "res/Templates.h"
#include "sequence/BeatSteps.h"
#include "sequence/RecordList.h"
#include "support/SequenceFile.h"
#include "support/Window.h"
#include "timeline/BeatGridStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

BeatGrid Grid(double bpm) {
  BeatGrid g;
  g.bpm = bpm;
  return g;
}

// The step times of the file's rows, in rowid order.
QList<int> StepTimes(const QString& path) { return ColumnValues(path, U("时间")); }

// Presses a button of the window from the keyboard, as the operator would.
void Press(CPelmoraDlg& d, int id) {
  QWidget* b = d.GetDlgItem(id);
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
}
}  // namespace

class TestBeatSteps : public QObject {
  Q_OBJECT
 private slots:
  void parse_data();
  void parse();
  void rowsCarryTheDrift_data();
  void rowsCarryTheDrift();
  void onePhraseKeyByKey();
  void driftCarriedThroughTheWindow();
};

void TestBeatSteps::parse_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("beats");  // 0: refused
  QTest::newRow("a whole number") << U("2") << 2.0;
  QTest::newRow("a decimal") << U("1.5") << 1.5;
  QTest::newRow("half sign") << U("½") << 0.5;
  QTest::newRow("one and a half") << U("1½") << 1.5;
  QTest::newRow("a fraction") << U("3/4") << 0.75;
  QTest::newRow("with the word") << U("3 拍") << 3.0;
  QTest::newRow("in English") << U(" 4 beats ") << 4.0;
  QTest::newRow("a word") << U("abc") << 0.0;
  QTest::newRow("nothing") << U("") << 0.0;
  QTest::newRow("zero") << U("0") << 0.0;
  QTest::newRow("too many") << U("65") << 0.0;
  QTest::newRow("over zero") << U("1/0") << 0.0;
}

void TestBeatSteps::parse() {
  QFETCH(QString, text);
  QFETCH(double, beats);
  const std::optional<double> got = CBeatSteps::Parse(text);
  if (beats == 0) QVERIFY2(!got, qPrintable(QString::number(got.value_or(0))));
  else QCOMPARE(got.value_or(-1), beats);
}

// The step times written out by hand: at 130 BPM a beat is 461.54 ms, so
// six rows of 460 fall 9.2 ms behind and the seventh takes 480.
void TestBeatSteps::rowsCarryTheDrift_data() {
  QTest::addColumn<double>("bpm");
  QTest::addColumn<double>("beats");
  QTest::addColumn<QList<int>>("steps");
  QTest::newRow("120 BPM, 1 beat") << 120.0 << 1.0 << QList<int>{500, 500, 500, 500, 500, 500, 500, 500};
  QTest::newRow("130 BPM, 1 beat") << 130.0 << 1.0 << QList<int>{460, 460, 460, 460, 460, 460, 480, 460};
  QTest::newRow("90 BPM, half a beat") << 90.0 << 0.5 << QList<int>{340, 320, 340, 340, 320, 340, 340, 320};
  QTest::newRow("120 BPM, 4 beats") << 120.0 << 4.0 << QList<int>{2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000};
}

void TestBeatSteps::rowsCarryTheDrift() {
  QFETCH(double, bpm);
  QFETCH(double, beats);
  QFETCH(QList<int>, steps);
  CBeatSteps s;
  s.SetBeats(beats);
  QList<int> got;
  qint64 end = 0;
  for (int k = 1; k <= steps.size(); ++k) {
    got << s.Next(Grid(bpm));
    s.Took(Grid(bpm));
    end += got.back();
    QVERIFY(end % 20 == 0);
    QVERIFY2(std::abs(double(end) - k * beats * 60000 / bpm) <= 10, qPrintable(QString::number(end)));
  }
  QCOMPARE(got, steps);
  // Another tempo starts the drift again (at 60 BPM every choice is whole).
  QCOMPARE(s.Next(Grid(60)), int(beats * 1000));
}

// 120 BPM: 1 拍 chosen with the arrow keys in the list, 添加 pressed from
// the keyboard eight times: eight rows of 500 ms in the file, every boundary
// on the beat; typed milliseconds then take over until beats are chosen again.
void TestBeatSteps::onePhraseKeyByKey() {
  CTestWindow w;
  QVERIFY(w.Start());
  w.dlg->show();
  CPelmoraDlg& d = *w.dlg;
  WriteBeatGrid(g_database.Handle(), Grid(120));
  auto* box = qobject_cast<QComboBox*>(d.GetDlgItem(kBeatChoiceId));
  QVERIFY(box);
  QVERIFY(!box->accessibleName().isEmpty());
  QCOMPARE(box->currentText(), U("毫秒"));
  box->setFocus();
  // Alt+Down opens the list (the window's 下移 does not take it here).
  QTest::keyClick(box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
  QTRY_VERIFY(box->view()->isVisible());
  box->hidePopup();
  QVERIFY(w.ui.messages.isEmpty());
  QTest::keyClick(box, Qt::Key_Down);  // ½ 拍
  QCOMPARE(d.Edit(1042)->text(), U("260"));  // 250 to the nearest 20 ms
  QTest::keyClick(box, Qt::Key_Down);  // 1 拍
  QCOMPARE(box->currentText(), U("1 拍"));
  QCOMPARE(d.Edit(1042)->text(), U("500"));
  for (int i = 0; i < 8; ++i) {
    d.m_sliderCh[0]->setValue(60 + 10 * i);
    Press(d, 1036);  // 添加
  }
  const QList<int> steps = StepTimes(d.m_strDbPath);
  QCOMPARE(steps, (QList<int>{500, 500, 500, 500, 500, 500, 500, 500}));
  qint64 end = 0;
  for (int t : steps) QVERIFY((end += t) % 500 == 0);
  QVERIFY(w.ui.messages.isEmpty());

  // Milliseconds typed into the field are used from then on.
  QLineEdit* field = d.Edit(1042);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("300"));
  QCOMPARE(box->currentText(), U("毫秒"));
  Press(d, 1036);
  QCOMPARE(StepTimes(d.m_strDbPath).back(), 300);

  // 2 拍 again: a line clicked shows the beats' time, and 修改 and 插入 use it.
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box, Qt::Key_Down);  // 2 拍
  QCOMPARE(d.Edit(1042)->text(), U("1000"));
  d.m_listRecords->SetSelectionMark(8);
  d.OnRecordListClick();  // the line's 300 ms would be loaded; the beats' time stays
  QCOMPARE(d.Edit(1042)->text(), U("1000"));
  Press(d, 1039);  // 修改
  QCOMPARE(StepTimes(d.m_strDbPath).back(), 1000);
  d.m_listRecords->SetSelectionMark(0);
  d.OnCommand(ID_EDIT_INSERT_ROW);  // 插入
  QCOMPARE(StepTimes(d.m_strDbPath).size(), 10);
  QCOMPARE(StepTimes(d.m_strDbPath).front(), 1000);
}

// 130 BPM, the number of beats typed into the choice: 添加 eight times
// gives rows that keep the phrase on its beats (the field showing each next
// row's time), and a tempo with no grid says so and goes back to ms.
void TestBeatSteps::driftCarriedThroughTheWindow() {
  CTestWindow w;
  QVERIFY(w.Start());
  w.dlg->show();
  CPelmoraDlg& d = *w.dlg;
  WriteBeatGrid(g_database.Handle(), Grid(130));
  auto* box = qobject_cast<QComboBox*>(d.GetDlgItem(kBeatChoiceId));
  box->setFocus();
  box->lineEdit()->selectAll();
  QTest::keyClicks(box->lineEdit(), QStringLiteral("1"));
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  QCOMPARE(box->currentText(), U("1 拍"));
  QList<int> shown;
  for (int i = 0; i < 8; ++i) {
    shown << d.Edit(1042)->text().toInt();
    Press(d, 1036);
  }
  const QList<int> steps{460, 460, 460, 460, 460, 460, 480, 460};
  QCOMPARE(shown, steps);
  QCOMPARE(StepTimes(d.m_strDbPath), steps);
  QVERIFY(w.ui.messages.isEmpty());

  // No grid: the choice is refused, and milliseconds are used again.
  WriteBeatGrid(g_database.Handle(), std::nullopt);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  QCOMPARE(w.ui.messages.size(), 1);
  QCOMPARE(box->currentText(), U("毫秒"));
}

QTEST_MAIN(TestBeatSteps)
#include "tst_beat_steps.moc"
