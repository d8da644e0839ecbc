// The file dialogs open in the folder last used for their kind of file, kept
// in config.ini's "[文件夹]"; a kind never used opens as before.
#include "app/FileFolders.h"
#include "app/Gbk.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QDir>
#include <QtTest>

class TestFileFolders : public QObject {
  Q_OBJECT
 private slots:
  void startPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("expected");  // %1: the test's folder
    QTest::newRow("name kept") << "%1/a" << "/elsewhere/song.mdb" << "%1/a/song.mdb";
    QTest::newRow("no name") << "%1/a" << "" << "%1/a/";
    QTest::newRow("initial a folder") << "%1/a" << "/elsewhere/" << "%1/a/";
    QTest::newRow("never used") << "" << "/elsewhere/song.mdb" << "/elsewhere/song.mdb";
    QTest::newRow("folder gone") << "%1/gone" << "/elsewhere/song.mdb" << "/elsewhere/song.mdb";
  }
  void startPath() {
    QFETCH(QString, folder);
    QFETCH(QString, initial);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("a"));
    QCOMPARE(StartPathIn(folder.arg(dir.path()), initial), expected.arg(dir.path()));
  }

  // Each kind its own folder, written once per change, and found again by
  // the next start.
  void foldersKeptPerKindAcrossStarts() {
    QTemporaryDir shared;
    const QString seqs = shared.filePath("seqs"), music = shared.filePath("music");
    QVERIFY(QDir().mkpath(seqs) && QDir().mkpath(music));
    MakeNumberedSequence(seqs + "/a.mdb", 2);
    QByteArray configBefore;
    {
      CTestWindow w;
      QVERIFY(w.Start());
      configBefore = ReadRaw(w.Path("config.ini"));
      w.ui.fileAnswers = {{seqs + "/a.mdb"}};
      w.dlg->OnCommand(1038);  // 载入
      QCOMPARE(w.ui.fileDialogs.size(), 1);
      QCOMPARE(w.ui.fileDialogs[0].initialPath, w.Path("data.mdb"));  // as before: never used
      w.ui.fileAnswers = {{music + "/song.wav"}};
      w.dlg->OnCommand(1113);  // 打开 (media)
      QCOMPARE(w.ui.fileDialogs.size(), 2);
      QCOMPARE(w.ui.fileDialogs[1].initialPath, QString());  // the media kind not used yet
      // The sequence opened is kept too, as the last one ([最近]).
      QCOMPARE(ReadRaw(w.Path("config.ini")),
               configBefore + ToGbk(QStringLiteral("[文件夹]\r\n序列=%1\r\n媒体=%2\r\n[最近]\r\n序列=%3\r\n")
                                        .arg(seqs, music, seqs + "/a.mdb")));
      w.dlg->OnCommand(1113);  // cancelled: nothing changes
      QCOMPARE(w.ui.fileDialogs[2].initialPath, music + "/");

      // The next start, in the same folders.
      const QByteArray config = ReadRaw(w.Path("config.ini"));
      w.dlg.reset();
      CloseSequenceDatabase();
      QFile::remove(w.Path("data.mdb"));
      w.ui.fileDialogs.clear();
      QVERIFY(w.Start());
      w.dlg->OnCommand(1038);
      QCOMPARE(w.ui.fileDialogs[0].initialPath, seqs + "/data.mdb");
      w.dlg->OnCommand(1113);
      QCOMPARE(w.ui.fileDialogs[1].initialPath, music + "/");
      QCOMPARE(ReadRaw(w.Path("config.ini")), config);  // cancelled dialogs write nothing
    }
  }

  // Without a config.ini nothing is written: a file of this section alone
  // would hide the channels' defaults at the next start.
  void nothingWrittenWithoutConfig() {
    QTemporaryDir dir;
    CScriptedUi ui;
    SetFileFoldersConfig(dir.filePath("config.ini"));
    ui.fileAnswers = {{dir.filePath("x/song.wav")}};
    FileDialogRequest request;
    QCOMPARE(FileDialogOfKind(nullptr, request, DialogFolder::kMedia), QStringList{dir.filePath("x/song.wav")});
    QVERIFY(!QFile::exists(dir.filePath("config.ini")));
    SetFileFoldersConfig(QString());
  }
};

QTEST_MAIN(TestFileFolders)
#include "tst_file_folders.moc"
