// "镜像与联动表": the twins and links of every channel set in one table and
// written to config.ini once, after one confirmation (the bytes checked).
#include "app/Gbk.h"
#include "config/ChannelPairs.h"
#include "config/ChannelPairsUi.h"
#include "config/PairsTableDlg.h"
#include "res/Strings.h"
#include "res/StringsPairs.h"
#include "res/Templates.h"
#include "support/Files.h"
#include "support/Window.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {
void Choose(QComboBox* box, int data) {
  const int i = box->findData(data);
  QVERIFY(i >= 0);
  box->setFocus();
  // Keys as an operator would: Home, then Down to the item.
  QTest::keyClick(box, Qt::Key_Home);
  for (int n = 0; n < i; ++n) QTest::keyClick(box, Qt::Key_Down);
  QCOMPARE(box->currentData().toInt(), data);
}
QPushButton* WriteButton(CPairsTableDlg& d) {
  for (QAbstractButton* b : d.findChild<QDialogButtonBox*>()->buttons())
    if (d.findChild<QDialogButtonBox*>()->buttonRole(b) == QDialogButtonBox::AcceptRole) return qobject_cast<QPushButton*>(b);
  return nullptr;
}
// The operator's choices, key by key, then 写入.
void ChooseAndWrite(CPairsTableDlg* d, CTestWindow& w, const QString& config, const QByteArray& before) {
  d->show();
  Choose(d->MirrorBox(2), 3);  // 2 ↔ 3
  QCOMPARE(d->MirrorBox(3)->currentData().toInt(), 2);  // shown on the twin's row at once
  Choose(d->MirrorBox(1), 1);  // channel 1 on the centre line
  QCOMPARE(d->MirrorBox(1)->currentText(), Str::T(Str::kPairsCentreLine));
  Choose(d->MirrorBox(4), 7);  // stepping past 中线, 1, 2 and 3 changes none of them
  QCOMPARE(d->MirrorBox(1)->currentData().toInt(), 1);
  QCOMPARE(d->MirrorBox(2)->currentData().toInt(), 3);
  QCOMPARE(d->MirrorBox(7)->currentData().toInt(), 4);
  Choose(d->LinkBox(6), -5);   // 6 follows 5, the opposite way
  QCOMPARE(w.ui.messages.size(), 0);  // nothing asked or written while choosing
  QCOMPARE(ReadRaw(config), before);
  QPushButton* write = WriteButton(*d);
  QVERIFY(write && write->isDefault());
  write->click();
}
}  // namespace

class TestPairsTable : public QObject {
  Q_OBJECT
 private slots:
  void tableWrittenOnceWithOneConfirmation() {
    CTestWindow w;
    QVERIFY(w.Start());
    const QString config = w.Path("config.ini");
    const QByteArray before = ReadRaw(config);
    bool ran = false;
    w.ui.onModal = [&](QDialog& dialog) {
      auto* d = qobject_cast<CPairsTableDlg*>(&dialog);
      if (!d) return int(QDialog::Rejected);
      ran = true;
      ChooseAndWrite(d, w, config, before);
      return d->result();
    };
    w.ui.boxAnswers = {IDOK};
    w.dlg->MenuAction(ID_PAIRS_TABLE)->trigger();
    QVERIFY(ran);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kPairsConfirm).arg(4)});  // one box, no "修改成功!"
    QCOMPARE(ReadRaw(config), before + ToGbk(QStringLiteral("[镜像]\r\n通道1=1\r\n通道2=3\r\n通道4=7\r\n[联动]\r\n通道6=-5\r\n")));
    // The window took them over: channel 6 is derived, its slider locked.
    const ChannelPairs& pairs = ChannelPairsOf(*w.dlg);
    QCOMPARE(MirrorPartner(pairs, 3), 2);
    QCOMPARE(MirrorPartner(pairs, 7), 4);
    QVERIFY(IsLinked(pairs, 6));
    w.dlg->OnCommand(1003);
    QVERIFY(!w.dlg->m_sliderCh[5]->isEnabled());
    QVERIFY(w.dlg->m_sliderCh[4]->isEnabled());
  }

  // Cancelled at the confirmation, or refused as unusable: nothing written.
  void nothingWrittenWhenCancelledOrRefused_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("cancelled") << false;
    QTest::newRow("link to a linked channel") << true;
  }
  void nothingWrittenWhenCancelledOrRefused() {
    QFETCH(bool, refused);
    CTestWindow w;
    QVERIFY(w.Start());
    const QString config = w.Path("config.ini");
    const QByteArray before = ReadRaw(config);
    CPairsTableDlg d(config);
    Choose(d.LinkBox(2), 1);
    if (refused) Choose(d.LinkBox(3), 2);  // 3 follows 2, which follows 1
    w.ui.boxAnswers = {IDCANCEL};
    QVERIFY(!d.Write());
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].buttons, refused ? MsgButtons::Ok : MsgButtons::OkCancel);
    QCOMPARE(ReadRaw(config), before);
  }
};

QTEST_MAIN(TestPairsTable)
#include "tst_pairs_table.moc"
