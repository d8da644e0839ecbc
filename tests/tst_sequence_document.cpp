// The open sequence as one document: each edit through its history reaches
// the SQLite file and then tells its change once; an undo puts the file back
// as it was; a file opened anew starts with no history and with its own eases.
#include "sequence/EditHistory.h"
#include "sequence/SequenceDocument.h"
#include "support/SequenceFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Edit = std::function<RowChange(CEditHistory&)>;

MotionRecord NewRow() {
  MotionRecord r;
  r.stepTime = 480;
  r.totalTime = 7;
  r.positions.fill(33);
  return r;
}

Pose PoseOf(int base) {
  Pose p{};
  for (int k = 0; k < 16; ++k) p[size_t(k)] = base + k;
  return p;
}

// What the signal said, and what the file held when it said it.
struct Heard {
  RowChange change;
  QStringList file;
  std::vector<Ease> eases;
};

}  // namespace

Q_DECLARE_METATYPE(Edit)

class TestSequenceDocument : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

 private slots:
  void cleanup() { CloseSequenceDatabase(); }

  void eachEditIsToldOnceAfterTheFileHoldsIt_data() {
    QTest::addColumn<Edit>("edit");
    QTest::newRow("add") << Edit([](CEditHistory& h) { return h.Add(NewRow()); });
    QTest::newRow("modify") << Edit([](CEditHistory& h) { return h.Modify(1, 260, PoseOf(40)); });
    QTest::newRow("delete") << Edit([](CEditHistory& h) { return h.Delete(2); });
    QTest::newRow("delete two") << Edit([](CEditHistory& h) { return h.DeleteRows({0, 3}); });
    QTest::newRow("move two down") << Edit([](CEditHistory& h) { return h.MoveRows({0, 2}, 1); });
    QTest::newRow("split") << Edit([](CEditHistory& h) { return h.SplitRow(1, NewRow(), 140); });
    QTest::newRow("ease") << Edit([](CEditHistory& h) { return h.SetEases({1, 2}, Ease::InOut); });
  }
  void eachEditIsToldOnceAfterTheFileHoldsIt() {
    QFETCH(Edit, edit);
    const QString path = Path("edits.mdb");
    QFile::remove(path);
    MakeNumberedSequence(path, 4);
    const QStringList before = StoredRows(path);
    OpenSequenceDatabase(path);
    CSequenceDocument doc;
    QList<Heard> heard;
    connect(&doc, &CSequenceDocument::Changed, this, [&](const RowChange& c) {
      heard << Heard{c, StoredRows(path), doc.Eases()};
    });
    const std::vector<Ease> easesBefore = doc.Eases();

    const RowChange done = edit(doc.History());
    const QStringList after = StoredRows(path);
    QCOMPARE(heard.size(), 1);
    QVERIFY(heard[0].change == done);
    QVERIFY(done.kind != RowChange::Kind::None);
    QCOMPARE(heard[0].file, after);  // the file held the change when it was told
    QVERIFY(heard[0].eases == doc.Eases());
    QCOMPARE(doc.RowCount(), int(doc.Records().size()));

    heard.clear();
    const RowChange undone = doc.History().Undo();
    QCOMPARE(heard.size(), 1);
    QVERIFY(heard[0].change == undone);
    QCOMPARE(StoredRows(path), before);  // every row, rowid and cell as it was
    QVERIFY(doc.Eases() == easesBefore);

    heard.clear();
    doc.History().Redo();
    QCOMPARE(heard.size(), 1);
    QCOMPARE(StoredRows(path), after);
  }

  // A command that changes nothing, one that fails and an undo with nothing
  // to take are not told.
  void noChangeIsNotTold() {
    const QString path = Path("still.mdb");
    MakeNumberedSequence(path, 3);
    const QStringList before = StoredRows(path);
    OpenSequenceDatabase(path);
    CSequenceDocument doc;
    int told = 0;
    connect(&doc, &CSequenceDocument::Changed, this, [&] { ++told; });
    QCOMPARE(int(doc.History().MoveRows({0, 2}, -1).kind), int(RowChange::Kind::None));  // row 0 is at the top
    QCOMPARE(int(doc.History().SetEases({0}, Ease::Linear).kind), int(RowChange::Kind::None));
    QVERIFY_THROWS_EXCEPTION(CEngineError, doc.History().Delete(3));
    QCOMPARE(int(doc.History().Undo().kind), int(RowChange::Kind::None));
    QCOMPARE(told, 0);
    QCOMPARE(StoredRows(path), before);
  }

  // The history and the eases are the open file's: after another file is
  // opened (and after the same file is opened again) nothing is undone, and
  // the eases read are the ones that file holds.
  void aFileOpenedAnewHasNoHistoryAndItsOwnEases() {
    const QString first = Path("first.mdb");
    const QString second = Path("second.mdb");
    MakeNumberedSequence(first, 3);
    MakeNumberedSequence(second, 3);
    CSequenceDocument doc;
    int told = 0;
    connect(&doc, &CSequenceDocument::Changed, this, [&] { ++told; });

    OpenSequenceDatabase(first);
    doc.History().SetEases({1}, Ease::In);
    doc.History().Delete(0);  // row 1 is now row 0
    QVERIFY(doc.History().CanUndo());
    const QStringList firstRows = StoredRows(first);

    OpenSequenceDatabase(second);
    const QStringList secondRows = StoredRows(second);
    QVERIFY(!doc.History().CanUndo());
    QVERIFY(doc.Eases() == std::vector<Ease>(3, Ease::Linear));
    told = 0;
    QCOMPARE(int(doc.History().Undo().kind), int(RowChange::Kind::None));
    QCOMPARE(told, 0);
    QCOMPARE(StoredRows(second), secondRows);
    QCOMPARE(StoredRows(first), firstRows);

    OpenSequenceDatabase(first);
    QVERIFY(!doc.History().CanUndo());
    QVERIFY(doc.Eases() == (std::vector<Ease>{Ease::In, Ease::Linear}));
    QCOMPARE(doc.RowCount(), 2);
  }
};

QTEST_GUILESS_MAIN(TestSequenceDocument)
#include "tst_sequence_document.moc"
