// pelmora --play of a sequence file with eased rows, with no display, to a
// pseudo-terminal: the board gets the data file's sub-moves (Bake from 125
// on every channel) as timed moves, in order, each end byte the sum of the
// sub-moves before it after the first (within what the pseudo-terminal's
// delivery adds on a busy machine).
#include "sequence/EasedExport.h"
#include "sequence/EditHistory.h"
#include "sequence/SequenceDb.h"
#include "support/BakedRows.h"
#include "support/BoardTap.h"
#include "support/Requirement.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qint64 kMs = 1000000;

QString Program() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora"); }

std::vector<EasedRow> Rows() {
  return {{300, CentredPose({140, 125, 125}), Ease::Linear},
          {1000, CentredPose({230, 40, 180}), Ease::InOut},
          {400, CentredPose({230, 40, 180}), Ease::Linear},
          {700, CentredPose({50, 210, 100}), Ease::Out}};
}

}  // namespace

class TestShowEased : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    PELMORA_REQUIRE(QFileInfo(Program()).isExecutable(), QStringLiteral("build the program: cmake --build build --target pelmora"));
  }
  void playSendsTheDataFilesSubMoves();
};

void TestShowEased::playSendsTheDataFilesSubMoves() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("eased.db"));
  CreateSequenceDatabase(file);
  {
    CEditHistory history(g_recordset);
    for (const EasedRow& r : Rows()) history.Add(MotionRecord{r.stepTime, 0, r.pose});
    for (int i = 0; i < int(Rows().size()); ++i) history.SetEases({i}, Rows()[size_t(i)].ease);
  }
  CloseSequenceDatabase();
  const BakeResult baked = Bake(DataFileStartPose(), Rows());

  CBoardTap tap;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(env);
  p.start(Program(), {"--play", file, "--port", tap.pty.SlavePath()});
  QVERIFY(p.waitForFinished(20000));
  QCOMPARE(p.exitCode(), 0);
  QTest::qWait(50);

  const QByteArray expected = BakedMessages(baked);
  const QList<qint64> ends = tap.EndsNs();
  QCOMPARE(tap.Bytes().toHex(' '), expected.toHex(' '));
  QCOMPARE(ends.size(), qsizetype(baked.rows.size()));
  qint64 due = 0;
  for (int j = 0; j < ends.size(); ++j) {
    const qint64 at = ends[j] - ends[0];
    QVERIFY2(qAbs(at - due) <= 10 * kMs,
             qPrintable(QStringLiteral("message %1: %2 ms against %3 ms").arg(j).arg(at / 1e6).arg(due / 1e6)));
    due += qint64(baked.rows[size_t(j)].stepTime) * kMs;
  }
}

QTEST_GUILESS_MAIN(TestShowEased)
#include "tst_show_eased.moc"
