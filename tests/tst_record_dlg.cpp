// The record dialog on a host of the test's own: a pass driven tick by tick
// on a scripted music clock, sent live within the line's budget, shown as
// rows with their largest error, and written as one pass; what it says
// without armed channels and with more armed than the line follows.
#include "record/RecordDlg.h"
#include "config/IniFile.h"
#include "config/ChannelConfig.h"
#include "record/RecordHost.h"
#include "res/StringsRecord.h"
#include "support/ShownTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Host : CRecordHost {
  QTemporaryDir dir;
  Pose inputs{};
  qint64 clock = 0;
  std::vector<MotionRecord> rows;
  std::vector<QByteArray> sent;
  Pose last{};
  qint64 playedFrom = -1;
  quint16 notSent = 0;
  std::optional<PassMerge> written;
  Host() {
    inputs.fill(125);
    last.fill(125);
    for (int i = 0; i < 2; ++i) {
      MotionRecord r;
      r.stepTime = 1000;
      r.positions.fill(125);
      rows.push_back(r);
    }
  }
  Pose Inputs() override { return inputs; }
  void ShowInput(int index, int position) override { inputs[size_t(index)] = position; }
  QString ConfigPath() override { return dir.filePath(QStringLiteral("config.ini")); }
  qint64 SelectedLineMs() override { return 1000; }
  int BarMs() override { return 0; }
  bool HasMedia() override { return true; }
  void PlayMediaFrom(qint64 ms) override { clock = ms; }
  qint64 MediaMs() override { return clock; }
  void PauseMedia() override {}
  Pose LastSent() override { return last; }
  void Send(const QByteArray& bytes, const Pose& lastSent) override {
    sent.push_back(bytes);
    last = lastSent;
  }
  void PlayRowsFrom(qint64 ms, quint16 mask) override {
    playedFrom = ms;
    notSent = mask;
  }
  void StopRows() override {}
  std::vector<MotionRecord> Rows() override { return rows; }
  QString WritePass(const PassMerge& merge) override {
    written = merge;
    return {};
  }
};
}  // namespace

class TestRecordDlg : public QObject {
  Q_OBJECT
 private slots:
  void passFromTheSelectedLine();
  void nothingArmed();
  void moreArmedThanTheLineFollows();
  void everyControlNamed();
  void followsALanguageSwitch();
  void digitKeysHoldTheArmedChannel_data();
  void digitKeysHoldTheArmedChannel();
};

// Keys 1..9 during a pass: the armed channel (limits 20..220 here) to 10 %..90 %
// of its range, sampled at the next tick; the others and a dialog with no
// pass take nothing.
void TestRecordDlg::digitKeysHoldTheArmedChannel_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("expected");
  QTest::newRow("1") << int(Qt::Key_1) << 40;
  QTest::newRow("5") << int(Qt::Key_5) << 120;
  QTest::newRow("9") << int(Qt::Key_9) << 200;
}
void TestRecordDlg::digitKeysHoldTheArmedChannel() {
  QFETCH(int, key);
  QFETCH(int, expected);
  auto owned = std::make_unique<Host>();
  Host& host = *owned;
  QVERIFY(WriteDefaultConfig(host.ConfigPath()));
  CIniFile ini;
  ini.SetFileName(host.ConfigPath());
  ini.GetInt(QStringLiteral("x"), QStringLiteral("y"), 0);
  QVERIFY(ini.WriteStrings({{QStringLiteral("通道3"), QStringLiteral("最小极限"), QStringLiteral("20")},
                            {QStringLiteral("通道3"), QStringLiteral("最大极限"), QStringLiteral("220")}}));
  CRecordDlg dlg(std::move(owned), nullptr);
  dlg.SetArmed(0b100);  // channel 3
  QTest::keyClick(&dlg, Qt::Key(key));
  QCOMPARE(host.inputs[2], 125);  // no pass yet
  dlg.StartPass();
  QTest::keyClick(&dlg, Qt::Key(key));
  QCOMPARE(host.inputs[2], expected);
  QCOMPARE(host.inputs[0], 125);
  host.clock = 1000;
  dlg.Tick();
  QCOMPARE(host.last[2], expected);  // sent live as the hand's position
  QCOMPARE(host.last[0], 125);
  dlg.StopPass();
}

void TestRecordDlg::passFromTheSelectedLine() {
  auto owned = std::make_unique<Host>();
  Host& host = *owned;
  CRecordDlg dlg(std::move(owned), nullptr);
  dlg.SetArmed(0b101);  // channels 1 and 3
  dlg.StartPass();       // from the selected line, 1000 ms, no count-in
  QVERIFY(dlg.Recording());
  QCOMPARE(host.playedFrom, qint64(1000));
  QCOMPARE(host.notSent, quint16(0b101));
  for (qint64 t = 1000; t <= 1600; t += 20) {
    host.clock = t;
    host.inputs[0] = int(125 + (t - 1000) / 20);  // 50 steps a second
    host.inputs[2] = t < 1300 ? 125 : 60;         // a jump
    host.inputs[1] = 7;                            // not armed: never sent
    dlg.Tick();
  }
  dlg.StopPass();
  QVERIFY(!dlg.Recording());
  QVERIFY(dlg.Preview().has_value());
  const PassMerge m = *dlg.Preview();
  QCOMPARE(m.first, 1);
  QCOMPARE(m.count, 1);
  QVERIFY(m.largestError <= 2);
  QCOMPARE(dlg.Status(), Str::T(Str::kRecordPreview).arg(m.rows.size()).arg(m.largestError, 0, 'f', 1));
  for (const QByteArray& b : host.sent) {
    QVERIFY(b.size() <= kLineBytesPerTick);
    for (int k = 0; k < b.size(); k += 4) QVERIFY(b[k + 1] == 0 || b[k + 1] == 2);
  }
  QCOMPARE(host.last[0], 155);
  QCOMPARE(host.last[2], 60);
  QVERIFY(dlg.WritePass());
  QVERIFY(host.written.has_value());
  QCOMPARE(host.written->rows.size(), m.rows.size());
  QVERIFY(!dlg.Preview().has_value());  // written once
}

void TestRecordDlg::nothingArmed() {
  CRecordDlg dlg(std::make_unique<Host>(), nullptr);
  dlg.SetArmed(0);
  dlg.StartPass();
  QVERIFY(!dlg.Recording());
  QCOMPARE(dlg.Status(), Str::T(Str::kRecordNoArmed));
}

void TestRecordDlg::moreArmedThanTheLineFollows() {
  CRecordDlg dlg(std::make_unique<Host>(), nullptr);
  dlg.SetArmed(0b11111);
  dlg.StartPass();
  QVERIFY(dlg.Status().contains(Str::T(Str::kRecordTooMany)));
  dlg.StopPass();
}

void TestRecordDlg::everyControlNamed() {
  CRecordDlg dlg(std::make_unique<Host>(), nullptr);
  for (QWidget* w : dlg.findChildren<QWidget*>()) {
    if (!w->focusPolicy() || !w->isVisibleTo(&dlg)) continue;
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
      continue;  // the editor inside a named spin box or list
    const bool named = !w->accessibleName().isEmpty() || (qobject_cast<QAbstractButton*>(w) &&
                                                          !qobject_cast<QAbstractButton*>(w)->text().isEmpty());
    QVERIFY2(named, w->metaObject()->className());
    QVERIFY2(!w->accessibleName().contains(u'&') && !w->accessibleName().endsWith(u':'),
             qPrintable(w->accessibleName()));
  }
  // The lists are named after their labels.
  const auto lists = dlg.findChildren<QComboBox*>();
  QCOMPARE(lists.size(), 2);
  QCOMPARE(lists[0]->accessibleName(), QStringLiteral("开始于"));
}

// A language chosen while the dialog is open reaches every text it shows, the
// state-dependent ones (the running pass's button, the preview) included, and
// a switch back gives every text it showed before.
void TestRecordDlg::followsALanguageSwitch() {
  auto owned = std::make_unique<Host>();
  Host& host = *owned;
  CRecordDlg dlg(std::move(owned), nullptr);
  dlg.show();
  dlg.SetArmed(0b1);
  dlg.StartPass();
  const QStringList chineseRunning = ShownTexts(&dlg);
  auto* startStop = dlg.findChildren<QPushButton*>()[1];
  {
    CLanguageScope english(UiLanguage::English);
    QCoreApplication::processEvents();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Record"));
    QCOMPARE(startStop->text(), Str::T(Str::kRecordStop));
    QVERIFY(startStop->text() != QString::fromUtf8(Str::kRecordStop));
    QVERIFY(dlg.Status().endsWith(QStringLiteral("Recording: 1000 ms")));
    QVERIFY2(ChineseShown(&dlg).isEmpty(), qPrintable(ChineseShown(&dlg).join(u'\n')));
  }
  QCoreApplication::processEvents();
  QCOMPARE(ShownTexts(&dlg), chineseRunning);

  for (qint64 t = 1000; t <= 1400; t += 20) {
    host.clock = t;
    host.inputs[0] = int(125 + (t - 1000) / 10);
    dlg.Tick();
  }
  dlg.StopPass();
  const QString chinesePreview = dlg.Status();
  const QString rows = QString::number(dlg.Preview()->rows.size());
  QVERIFY(chinesePreview.startsWith(rows + QString::fromUtf8(" 行，最大误差")));
  {
    CLanguageScope english(UiLanguage::English);
    QCoreApplication::processEvents();
    QVERIFY2(dlg.Status().startsWith(rows + QStringLiteral(" rows, largest error")), qPrintable(dlg.Status()));
    QCOMPARE(startStop->text(), QStringLiteral("&Record"));
  }
  QCoreApplication::processEvents();
  QCOMPARE(dlg.Status(), chinesePreview);
  QCOMPARE(startStop->text(), QString::fromUtf8("开始录制(&R)"));
}

QTEST_MAIN(TestRecordDlg)
#include "tst_record_dlg.moc"
