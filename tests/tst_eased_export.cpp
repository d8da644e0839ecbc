// "生成文件" for a sequence with eased rows: the files on disk hold the baked
// sub-moves as records (equal to Bake from 125 on every channel), with 254
// only at the end and 255 only ending each record, and the message says how
// many records were written; a sequence without eases (also one whose eases
// were all cleared) writes the very bytes and says what it always said.
#include "app/PelmoraDlg.h"
#include "res/Strings.h"
#include "res/StringsEase.h"
#include "sequence/BoardData.h"
#include "sequence/EditHistory.h"
#include "sequence/SequenceDb.h"
#include "support/BakedRows.h"
#include "support/Window.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

constexpr int kGenerateFile = 1099;

// Plain, slow and fast rows: one the budget carries, one it cannot.
std::vector<EasedRow> Rows() {
  return {{500, CentredPose({150, 125}), Ease::Linear},
          {1000, CentredPose({240, 60}), Ease::InOut},
          {600, CentredPose({240, 60}), Ease::Linear},
          {800, CentredPose({20, 200}), Ease::In},
          {120, CentredPose({200, 20}), Ease::Out}};
}

// The plain rows' file, worked out by hand from the record format (T div 20,
// then per changed channel [rate code] index position, then 255; rate =
// trunc(|new - last| / (T / 1000)) picks the code, none above 400), from 125:
//   500 ms, ch1 125 -> 150: 50/s, rising class 6 (CE)        19 CE 00 96 FF
//   1000 ms, ch1 -> 240: 90/s (CF); ch2 125 -> 60: 65/s (DC)  32 CF 00 F0 DC 01 3C FF
//   600 ms, no change                                         1E FF
//   800 ms, ch1 -> 20: 275/s (E0); ch2 -> 200: 175/s (D1)     28 E0 00 14 D1 01 C8 FF
//   120 ms, ch1 -> 200, ch2 -> 20: 1500/s, no codes           06 00 C8 01 14 FF
// between the start byte 0 and the end byte 254.
const QByteArray kPlainBin = QByteArray::fromHex(
    "00 19ce0096ff 32cf00f0dc013cff 1eff 28e00014d101c8ff 0600c80114ff fe");
const QByteArray kPlainText = "25,206,0,150,255,50,207,0,240,220,1,60,255,30,255,40,224,0,20,209,1,200,255,"
                              "6,0,200,1,20,255,254";

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct CWindow : CTestWindow {
  CWindow() {
    CreateSequenceDatabase(dir.filePath("data.mdb"));
    for (const EasedRow& r : Rows()) {
      g_recordset.AddNew();
      g_recordset.SetFieldValue(kColStepTime, r.stepTime);
      g_recordset.SetFieldValue(kColTotalTime, 0);
      for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, r.pose[size_t(k)]);
      g_recordset.Update();
    }
    CloseSequenceDatabase();
    QVERIFY(Start());
    QDir(dir.path()).mkdir("out");
    QDir::setCurrent(dir.filePath("out"));
  }
  void SetEases(const std::vector<EasedRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].ease != Ease::Linear) dlg->m_edits->History().SetEases({int(i)}, rows[i].ease);
  }
  QByteArray Bin() const { return ReadAll(dir.filePath("out/data_H.bin")); }
  QByteArray Text() const { return ReadAll(dir.filePath("out/data_D.txt")); }
};

}  // namespace

class TestEasedExport : public QObject {
  Q_OBJECT
 private slots:
  void easedRowsAreWrittenAsTheirSubMoves();
  void withoutEasesTheFilesAndMessageAreAsBefore();
};

void TestEasedExport::easedRowsAreWrittenAsTheirSubMoves() {
  CWindow w;
  w.SetEases(Rows());
  w.dlg->OnCommand(kGenerateFile);
  Pose start;
  start.fill(125);
  const BakeResult baked = Bake(start, Rows());
  QVERIFY(baked.rows.size() > Rows().size() + 2);
  CBoardDataEncoder expected;
  for (const BakedRow& b : baked.rows) expected.AddRow(b.stepTime, b.pose);
  expected.Finish();
  QCOMPARE(w.Bin().toHex(), expected.Bin().toHex());
  QCOMPARE(w.Text(), expected.Text());
  // Literal: the first row is not eased (its record as in the plain file);
  // the third comes after the eased second's sub-moves, which end at its
  // pose, so it changes nothing (1E FF).
  QVERIFY(w.Bin().startsWith(QByteArray::fromHex("00 19ce0096ff")));
  QVERIFY(w.Text().startsWith("25,206,0,150,255,"));
  QVERIFY(w.Bin().contains(QByteArray::fromHex("ff 1eff")));
  QVERIFY(w.Text().contains(",255,30,255,"));
  QCOMPARE(w.ui.Texts(), (QStringList{Str::T(Str::kExportWarning),
                                      Str::T(Str::kExportDoneRecords).arg(baked.rows.size()).arg(Rows().size())}));
  // The byte rules: 0, records each ended by 255 (and no 255 inside), one 254 at the very end.
  const QByteArray bin = w.Bin();
  QCOMPARE(quint8(bin.front()), quint8(0));
  QCOMPARE(quint8(bin.back()), quint8(254));
  QCOMPARE(bin.count(char(254)), 1);
  QCOMPARE(bin.count(char(255)), qsizetype(baked.rows.size()));
  // Each record's duration byte is its sub-move's step time in 20 ms units.
  int at = 1;
  for (const BakedRow& b : baked.rows) {
    QCOMPARE(int(quint8(bin[at])), b.stepTime / 20);
    at = int(bin.indexOf(char(255), at)) + 1;
  }
  QCOMPARE(at, int(bin.size()) - 1);
}

void TestEasedExport::withoutEasesTheFilesAndMessageAreAsBefore() {
  std::vector<EasedRow> plain = Rows();
  CBoardDataEncoder expected;
  for (EasedRow& r : plain) {
    r.ease = Ease::Linear;
    expected.AddRow(r.stepTime, r.pose);
  }
  expected.Finish();
  QCOMPARE(expected.Bin().toHex(' '), kPlainBin.toHex(' '));
  QCOMPARE(expected.Text(), kPlainText);
  CWindow w;
  w.dlg->OnCommand(kGenerateFile);
  QCOMPARE(w.Bin().toHex(' '), kPlainBin.toHex(' '));
  QCOMPARE(w.Text(), kPlainText);
  QCOMPARE(w.ui.Texts(), (QStringList{Str::T(Str::kExportWarning), Str::T(Str::kExportDone)}));
  // Eases set, then taken back: the same again.
  w.SetEases(Rows());
  w.dlg->m_edits->History().SetEases({0, 1, 2, 3, 4}, Ease::Linear);
  QFile::remove(w.dir.filePath("out/data_H.bin"));
  w.dlg->OnCommand(kGenerateFile);
  QCOMPARE(w.Bin(), kPlainBin);
  QCOMPARE(w.ui.Texts().last(), Str::T(Str::kExportDone));
}

QTEST_MAIN(TestEasedExport)
#include "tst_eased_export.moc"
