// The song a sequence was made with, kept in its file: opening a medium with a
// sequence open keeps it, Save as carries it along, and loading the sequence
// offers to open it again. A file that names no song is left as it was.
#include "sequence/SongStore.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/Window.h"

#include <QtTest>
#include <sqlite3.h>

namespace {

// A second of 8 kHz 16-bit mono silence as a RIFF/WAVE file.
void WriteWav(const QString& path) {
  const quint32 samples = 8000, dataBytes = samples * 2;
  QByteArray b;
  auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](quint16 v) { b.append(char(v & 0xff)); b.append(char(v >> 8)); };
  b += "RIFF"; u32(36 + dataBytes); b += "WAVEfmt "; u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
  b += "data"; u32(dataBytes); b.append(QByteArray(int(dataBytes), '\0'));
  WriteRaw(path, b);
}

// Through a connection of the test's own: whether the file has a "Song"
// table, and the path its first row holds ("<none>" without one).
struct SongTable {
  bool exists = false;
  QString path = QStringLiteral("<none>");
};
SongTable ReadSongTable(const QString& file) {
  SongTable out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name='Song'", -1, &st, nullptr);
  out.exists = st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
  sqlite3_finalize(st);
  if (out.exists && sqlite3_prepare_v2(db, "SELECT \xE8\xB7\xAF\xE5\xBE\x84 FROM Song", -1, &st, nullptr) == SQLITE_OK) {
    if (sqlite3_step(st) == SQLITE_ROW)
      out.path = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

QString AskText(const QString& song) {
  return QString::fromUtf8("这个序列是和歌曲“%1”一起做的。现在打开这首歌曲吗？").arg(song);
}

}  // namespace

class TestSequenceSong : public QObject {
  Q_OBJECT
 private slots:
  // 打开 (media) with a sequence open names the song in the file; Save as
  // copies it; each load of the copy offers it, OK opens it, Cancel does not.
  void keptOfferedAndCopied_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("OK") << 1 << true;
    QTest::newRow("Cancel") << 2 << false;
  }
  void keptOfferedAndCopied() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    CTestWindow w;
    QVERIFY(w.Start());
    const QString first = w.Path("first song.wav"), second = w.Path("second.wav");
    WriteWav(first);
    WriteWav(second);
    w.ui.fileAnswers = {{first}};
    w.dlg->OnCommand(1113);  // 打开 (media)
    QCOMPARE(w.dlg->m_strMediaPath, first);
    QCOMPARE(ReadSongTable(w.Path("data.mdb")).path, first);

    w.ui.fileAnswers = {{w.Path("copy.mdb")}};
    w.dlg->OnCommand(1117);  // 另存为
    QCOMPARE(ReadSongTable(w.Path("copy.mdb")).path, first);

    // Another medium: the open file (still data.mdb) now names it.
    w.ui.fileAnswers = {{second}};
    w.dlg->OnCommand(1113);
    QCOMPARE(ReadSongTable(w.Path("data.mdb")).path, second);
    QCOMPARE(ReadSongTable(w.Path("copy.mdb")).path, first);

    const int shownBefore = w.ui.messages.size();
    w.ui.boxAnswers = {answer};
    w.ui.fileAnswers = {{w.Path("copy.mdb")}};
    w.dlg->OnCommand(1038);  // 载入
    QCOMPARE(w.dlg->m_strDbPath, w.Path("copy.mdb"));
    QCOMPARE(w.ui.messages.size(), shownBefore + 1);
    QCOMPARE(w.ui.messages.last().text, AskText(first));
    QCOMPARE(w.ui.messages.last().buttons, MsgButtons::OkCancel);
    QCOMPARE(w.dlg->m_strMediaPath, opened ? first : second);
    QCOMPARE(ReadSongTable(w.Path("copy.mdb")).path, first);  // neither answer changes the file
  }

  // data.mdb, which a start opens, naming a song on disk: the song is offered
  // once the window runs, as a load offers it; OK opens it.
  void offeredAtStart_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("OK") << 1 << true;
    QTest::newRow("Cancel") << 2 << false;
  }
  void offeredAtStart() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    CTestWindow w;
    const QString song = w.Path("dance song.wav");
    WriteWav(song);
    MakeNumberedSequence(w.Path("data.mdb"), 3);
    ExecOnFile(w.Path("data.mdb"),
               QString::fromUtf8("CREATE TABLE Song(路径 text); INSERT INTO Song VALUES('%1')").arg(song));
    w.ui.boxAnswers = {answer};
    QVERIFY(w.Start());
    QTRY_COMPARE(w.ui.Texts().filter(QString::fromUtf8("一起做的")).size(), 1);
    QCOMPARE(w.ui.messages.last().text, AskText(song));
    QCOMPARE(w.dlg->m_strMediaPath == song, opened);
    QCOMPARE(ReadSongTable(w.Path("data.mdb")).path, song);
  }

  // A song that is gone, or the medium open already, is not offered.
  void notOfferedWhenGoneOrOpen() {
    CTestWindow w;
    QVERIFY(w.Start());
    const QString song = w.Path("song.wav");
    WriteWav(song);
    MakeNumberedSequence(w.Path("gone.mdb"), 2);
    ExecOnFile(w.Path("gone.mdb"), QString::fromUtf8("CREATE TABLE Song(路径 text); INSERT INTO Song VALUES('%1')")
                                       .arg(w.Path("missing.wav")));
    w.ui.fileAnswers = {{song}};
    w.dlg->OnCommand(1113);
    w.ui.fileAnswers = {{w.Path("data.mdb")}};
    w.dlg->OnCommand(1038);  // names the song open now
    w.ui.fileAnswers = {{w.Path("gone.mdb")}};
    w.dlg->OnCommand(1038);  // names a file that is not there
    QVERIFY2(w.ui.Texts().filter(QString::fromUtf8("一起做的")).isEmpty(), qPrintable(w.ui.Texts().join('\n')));
    QCOMPARE(w.dlg->m_strMediaPath, song);
  }

  // A sequence without the table, loaded and let go again, is the same file
  // byte for byte, and has no table made by the load.
  void fileWithoutSongUnchanged() {
    CTestWindow w;
    QVERIFY(w.Start());
    MakeNumberedSequence(w.Path("plain.mdb"), 3);
    const QByteArray before = ReadRaw(w.Path("plain.mdb"));
    w.ui.fileAnswers = {{w.Path("plain.mdb")}};
    w.dlg->OnCommand(1038);
    QCOMPARE(w.dlg->m_strDbPath, w.Path("plain.mdb"));
    QVERIFY(!ReadSongTable(w.Path("plain.mdb")).exists);
    w.ui.fileAnswers = {{w.Path("data.mdb")}};
    w.dlg->OnCommand(1038);
    QVERIFY(!ReadSongTable(w.Path("plain.mdb")).exists);
    QCOMPARE(ReadRaw(w.Path("plain.mdb")), before);
    QVERIFY(w.ui.Texts().filter(QString::fromUtf8("一起做的")).isEmpty());
  }

  // The store alone: nothing for a missing table, a foreign one or a
  // non-text cell; a path with quotes kept as it is; no write of the same.
  void store() {
    QTemporaryDir dir;
    const QString file = dir.filePath("s.mdb");
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(ReadSongPath(db), QString());
    QCOMPARE(sqlite3_exec(db, "CREATE TABLE Song(x int); INSERT INTO Song VALUES(3)", nullptr, nullptr, nullptr),
             SQLITE_OK);
    QCOMPARE(ReadSongPath(db), QString());
    QCOMPARE(sqlite3_exec(db, "DROP TABLE Song", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString odd = QString::fromUtf8("/音乐/it's \"a\"; DROP TABLE DataTable.wav");
    WriteSongPath(db, odd);
    QCOMPARE(ReadSongPath(db), odd);
    const int changes = sqlite3_total_changes(db);
    WriteSongPath(db, odd);
    QCOMPARE(sqlite3_total_changes(db), changes);
    WriteSongPath(db, "/b.wav");
    QCOMPARE(ReadSongPath(db), QStringLiteral("/b.wav"));
    sqlite3_close(db);
    QCOMPARE(ReadSongTable(file).path, QStringLiteral("/b.wav"));
  }
};

QTEST_MAIN(TestSequenceSong)
#include "tst_sequence_song.moc"
