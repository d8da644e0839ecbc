// 生成文件 with boards beyond board 1: board 1's "data_H.bin"/"data_D.txt"
// as always and board k's "data_H_k.bin"/"data_D_k.txt" beside them, each
// holding that board's channels alone (indices 0..15), the message naming
// them all; a sequence of board 1 alone gives the very bytes and message of
// a window without boards. Board 2's file is played by the virtual board.
#include "app/PelmoraDlg.h"
#include "config/ChannelConfig.h"
#include "sequence/BoardExport.h"
#include "sequence/EditHistory.h"
#include "sequence/SequenceDb.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"
#include "tools/vboard/DataFile.h"

#include <QProcess>
#include <QtTest>

namespace {

// config.ini: the default, then `sections` (GBK bytes).
void WriteConfig(const QString& path, const QByteArray& sections) {
  if (!WriteDefaultConfig(path)) qFatal("cannot write config.ini");
  WriteRaw(path, ReadRaw(path) + sections);
}

// Two rows of 100 ms: channel 1 to 200 then 50; with `extra`, channel 17 to
// 200 in the first and channel 32 to 0 in the second (the others at 125).
void MakeSequence(const QString& path, bool extra) {
  CreateSequenceDatabase(path);
  for (int ch1 : {200, 50}) {
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, 100);
    g_recordset.SetFieldValue(kColTotalTime, 0);
    for (int k = 1; k <= 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k - 1, k == 1 ? ch1 : 125);
    g_recordset.Update();
  }
  if (extra) {
    CEditHistory history(g_recordset);
    std::vector<int> board2(16, 125);
    board2[0] = 200;
    for (int i = 0; i < 2; ++i) {
      GoToRow(i);
      const MotionRecord r = ReadRecord();
      if (i == 1) board2[15] = 0;
      history.Modify(i, r.stepTime, r.positions, board2);
    }
  }
  CloseSequenceDatabase();
}

QString Executable() { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + QStringLiteral("/pelmora-vboard"); }

const QByteArray kBoard2("[\xB0\xE5" "2]\r\n\xC3\xFB\xB3\xC6=Face\r\n");  // [板2] 名称=Face

}  // namespace

class TestBoardExport : public QObject {
  Q_OBJECT
 private slots:
  void filesOfEveryBoard_data() {
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<bool>("extra");
    QTest::addColumn<QStringList>("message");
    QTest::addColumn<QByteArray>("bin2");  // data_H_2.bin; null: none written
    QTest::addColumn<QByteArray>("text2");
    const QStringList alone{QString::fromUtf8("生成文件成功！")};
    QTest::newRow("board 1 alone") << QByteArray() << false << alone << QByteArray() << QByteArray();
    QTest::newRow("board 1 alone, old channels 17.. in the file") << QByteArray() << true << alone << QByteArray()
                                                                    << QByteArray();
    QTest::newRow("boards 1 and 2")
        << kBoard2 << true
        << QStringList{QString::fromUtf8("生成文件成功！\n已写入的文件：data_D.txt, data_H.bin, data_D_2.txt, data_H_2.bin")}
        << QByteArray::fromHex("000500C8FF050F00FFFE") << QByteArray("5,0,200,255,5,15,0,255,254");
    // Channel 17 limited to 50 a second: its 750 a second carries class 6's code up (CE).
    QTest::newRow("boards 1 and 2, channel 17 limited")
        << kBoard2 + "[\xCF\xDE\xCB\xD9]\r\n\xCD\xA8\xB5\xC0" "17=50\r\n" << true
        << QStringList{QString::fromUtf8("生成文件成功！\n已写入的文件：data_D.txt, data_H.bin, data_D_2.txt, data_H_2.bin")}
        << QByteArray::fromHex("0005CE00C8FF050F00FFFE") << QByteArray("5,206,0,200,255,5,15,0,255,254");
    QTest::newRow("board 2 in config.ini, none of its channels stored")
        << kBoard2 << false
        << QStringList{QString::fromUtf8("生成文件成功！\n已写入的文件：data_D.txt, data_H.bin, data_D_2.txt, data_H_2.bin")}
        << QByteArray::fromHex("0005FF05FFFE") << QByteArray("5,255,5,255,254");
  }
  void filesOfEveryBoard() {
    QFETCH(QByteArray, sections);
    QFETCH(bool, extra);
    QFETCH(QStringList, message);
    QFETCH(QByteArray, bin2);
    QFETCH(QByteArray, text2);
    CTestWindow w;
    WriteConfig(w.Path("config.ini"), sections);
    MakeSequence(w.Path("data.mdb"), extra);
    QVERIFY(w.Start());
    QCOMPARE(w.ui.Texts(), QStringList());
    QDir::setCurrent(w.dir.path());
    w.dlg->OnCommand(1099, CPelmoraDlg::CmdSource::Button);  // 生成文件 (its question answered OK)

    // Board 1: channel 1 to 200, then to 50, 100 ms each; nothing of board 2.
    QCOMPARE(ReadRaw(w.Path("data_H.bin")), QByteArray::fromHex("000500C8FF050032FFFE"));
    QCOMPARE(ReadRaw(w.Path("data_D.txt")), QByteArray("5,0,200,255,5,0,50,255,254"));
    QCOMPARE(w.ui.Texts().mid(1), message);  // after the question
    QCOMPARE(QFileInfo::exists(w.Path("data_H_2.bin")), !bin2.isNull());
    QCOMPARE(QFileInfo::exists(w.Path("data_D_2.txt")), !bin2.isNull());
    if (bin2.isNull()) return;
    QCOMPARE(ReadRaw(w.Path("data_H_2.bin")), bin2);
    QCOMPARE(ReadRaw(w.Path("data_D_2.txt")), text2);
    // The virtual board's reader takes board 2's text beside its binary and finds them one.
    const DataFileCheck check = LoadDataFile(w.Path("data_H_2.bin"));
    QVERIFY(check.textFound);
    QVERIFY2(check.Clean(), qPrintable(check.content.errors.join(u'\n') + check.textErrors.join(u'\n')));
  }

  // Boards 2, 3 and 5 (4 not in use) in one export: each board's files from
  // its own 16 channels and with its own limits, in the order of the boards.
  void eachBoardFromItsOwnChannelsAndLimits() {
    MotionRecord row;
    row.stepTime = 100;
    row.positions.fill(125);
    row.extra.assign(64, 125);
    row.extra[0] = 20;    // board 2, channel 1
    row.extra[16] = 200;  // board 3, channel 1
    row.extra[31] = 40;   // board 3, channel 16
    row.extra[48] = 50;   // board 5, channel 1
    SpeedLimit::Limits board3{};
    board3[0] = 50;  // its 750 a second carries class 6's code up (CE)
    const std::vector<BoardExport> boards = EncodeBoards({row}, {}, {2, 3, 5}, {}, {{3, board3}});
    QCOMPARE(int(boards.size()), 4);
    const std::vector<std::pair<int, QByteArray>> expected{
        {1, "5,255,254"}, {2, "5,0,20,255,254"}, {3, "5,206,0,200,15,40,255,254"}, {5, "5,0,50,255,254"}};
    for (size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(boards[i].board, expected[i].first);
      QCOMPARE(boards[i].records, 1);
      QCOMPARE(boards[i].encoder.Text(), expected[i].second);
    }
    QCOMPARE(boards[2].encoder.Bin(), QByteArray::fromHex("0005CE00C80F28FFFE"));
  }

  // The virtual board plays board 2's file through, its text beside it agreeing.
  void virtualBoardPlaysBoardTwo() {
    CTestWindow w;
    WriteConfig(w.Path("config.ini"), kBoard2);
    MakeSequence(w.Path("data.mdb"), true);
    QVERIFY(w.Start());
    QDir::setCurrent(w.dir.path());
    w.dlg->OnCommand(1099, CPelmoraDlg::CmdSource::Button);
    QProcess proc;
    proc.start(Executable(), {"--play", w.Path("data_H_2.bin"), "--once", "--log", "-"});
    QVERIFY(proc.waitForFinished(20000));
    const QString log = QString::fromUtf8(proc.readAllStandardOutput());
    QCOMPARE(proc.exitCode(), 0);
    QVERIFY2(!log.contains(QStringLiteral("mismatch")) && !log.contains(QStringLiteral("error")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("play 1/2")) && log.contains(QStringLiteral("play 2/2")) &&
                 log.contains(QStringLiteral("play finished")),
             qPrintable(log));
  }
};

QTEST_MAIN(TestBoardExport)
#include "tst_board_export.moc"
