// Recording through the real window: a pass over existing rows on a real
// pseudo-terminal (the rows play the unarmed channels, the armed ones go out
// live, every message whole), and a whole pass over a real medium made with
// ffmpeg, driven from a scripted input, written, undone and redone to the
// exact rows of the sequence file.
#include "record/RecordDlg.h"
#include "record/RecordGlue.h"
#include "res/Templates.h"
#include "sequence/BoardPath.h"
#include "sequence/RecordList.h"
#include "support/Requirement.h"
#include "support/SequenceRows.h"
#include "support/Window.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <set>

namespace {

struct Message {
  int type = 0;                        // 1: direct position, 2: timed move
  std::vector<std::pair<int, int>> items;  // (channel index, position)
};

// The bytes cut into messages; false when any is not whole and well formed
// (two writers' bytes mixed would break one).
bool Parse(const QByteArray& bytes, std::vector<Message>& out, QString& why) {
  int k = 0;
  while (k < bytes.size()) {
    const int end = bytes.indexOf(char(0xFF), k);
    if (end < 0) {
      why = QStringLiteral("a message without its end at %1").arg(k);
      return false;
    }
    const QByteArray m = bytes.mid(k, end - k);
    Message msg;
    msg.type = m.isEmpty() ? 0 : quint8(m[0]);
    if (msg.type == 1 && m.size() == 3 && quint8(m[1]) < 16 && quint8(m[2]) <= 250) {
      msg.items.push_back({quint8(m[1]), quint8(m[2])});
    } else if (msg.type == 2 && m.size() >= 2) {
      // Items: a rate code (201..226; none for a travel too fast for every
      // class), the channel index, the position.
      for (int i = 2; i < m.size();) {
        if (quint8(m[i]) >= 201 && quint8(m[i]) <= 226) ++i;
        if (i + 1 >= m.size() || quint8(m[i]) >= 16 || quint8(m[i + 1]) > 250) {
          why = QStringLiteral("a bad item in %1").arg(QString::fromLatin1(m.toHex(' ')));
          return false;
        }
        msg.items.push_back({quint8(m[i]), quint8(m[i + 1])});
        i += 2;
      }
      std::set<int> seen;
      for (const auto& item : msg.items)
        if (!seen.insert(item.first).second) {
          why = QStringLiteral("a channel twice in %1").arg(QString::fromLatin1(m.toHex(' ')));
          return false;
        }
    } else {
      why = QStringLiteral("a bad message: %1").arg(QString::fromLatin1(m.toHex(' ')));
      return false;
    }
    out.push_back(msg);
    k = end + 1;
  }
  return true;
}

bool Ffmpeg(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Rows added through the window: each a step time and channel 1..3's positions.
void AddRows(CPelmoraDlg& d, const std::vector<std::array<int, 4>>& rows) {
  for (const auto& r : rows) {
    d.Edit(1042)->setText(QString::number(r[0]));
    for (int c = 0; c < 3; ++c) d.m_sliderCh[size_t(c)]->setValue(r[size_t(c + 1)]);
    d.OnCommand(1036);
  }
}

CRecordDlg* OpenRecordDlg(CPelmoraDlg& d) {
  d.OnCommand(ID_RECORD);
  return d.findChild<CRecordDlg*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

class TestRecordWindow : public QObject {
  Q_OBJECT
 private slots:
  void rowsPlayTheUnarmedChannelsLiveSendsTheArmed();
  void wholePassOverMusicUndoneAndRedone();
  void closingTheWindowEndsAPass();
  void aClickOnAChannelsNameArmsIt();
};

// A click on 通道5's name above its slider arms channel 5 in the open record
// dialog, a second click disarms it; during a pass a click changes nothing.
void TestRecordWindow::aClickOnAChannelsNameArmsIt() {
  CTestWindow w;
  QVERIFY(w.Start());
  w.dlg->show();
  CRecordDlg* rec = OpenRecordDlg(*w.dlg);
  QVERIFY(rec);
  rec->SetArmed(0b1);
  QWidget* name = w.dlg->GetDlgItem(ChannelLabelId(5));
  QTest::mouseClick(name, Qt::LeftButton);
  QCOMPARE(rec->ArmedMask(), quint16(0b10001));
  QTest::mouseClick(name, Qt::LeftButton);
  QCOMPARE(rec->ArmedMask(), quint16(0b1));
  AddRows(*w.dlg, {{400, 60, 200, 30}});
  w.dlg->m_listRecords->SetSelectionMark(0);
  rec->StartPass();
  QVERIFY(rec->Recording());
  QTest::mouseClick(name, Qt::LeftButton);
  QCOMPARE(rec->ArmedMask(), quint16(0b1));
  rec->StopPass();
}

// Three rows move channels 1 and 2 (and 3, which is armed); during the pass
// channel 3 follows its slider. What reaches the board: the rows' timed moves
// without an item for channel 3, direct messages for channel 3 alone, each
// message whole.
void TestRecordWindow::rowsPlayTheUnarmedChannelsLiveSendsTheArmed() {
  CTestWindow w;
  QVERIFY(w.Start());
  CPelmoraDlg& d = *w.dlg;
  AddRows(d, {{400, 60, 200, 30}, {400, 190, 40, 220}, {400, 80, 160, 10}});
  d.m_listRecords->SetSelectionMark(0);
  w.pty.Drain();

  d.m_sliderCh[2]->setValue(100);
  CRecordDlg* rec = OpenRecordDlg(d);
  QVERIFY(rec);
  rec->SetArmed(0b100);  // channel 3
  rec->findChildren<QComboBox*>()[0]->setCurrentIndex(1);  // from 0
  QVERIFY(!d.m_bSlidersEnabled && !d.m_sliderCh[2]->isEnabled());  // live control off
  rec->StartPass();
  // A check failing during the pass ends it, so that the failure shows at once.
  const auto endPass = qScopeGuard([rec] {
    if (rec->Recording()) rec->StopPass();
  });
  QVERIFY(rec->Recording());
  // The armed channel's slider is the operator's during the pass; the others stay locked.
  QTRY_VERIFY(d.m_sliderCh[2]->isEnabled());
  QVERIFY(!d.m_sliderCh[1]->isEnabled());
  QByteArray got;
  QElapsedTimer t;
  t.start();
  int step = 0;
  while (t.elapsed() < 1500) {
    d.m_sliderCh[2]->setValue(100 + (step++ % 50));  // the operator's hand on channel 3
    got += w.pty.ReadN(1 << 20, 20);
  }
  rec->StopPass();
  QVERIFY(!d.m_sliderCh[2]->isEnabled());  // locked again with live control off
  got += w.pty.Read(200);

  std::vector<Message> messages;
  QString why;
  QVERIFY2(Parse(got, messages, why), qPrintable(why));
  int rows = 0, live = 0;
  std::set<int> rowChannels;
  for (const Message& m : messages) {
    for (const auto& [ch, pos] : m.items) {
      if (m.type == 2) {
        QVERIFY2(ch != 2, "a row sent the armed channel");
        rowChannels.insert(ch);
      } else {
        QCOMPARE(ch, 2);
        QVERIFY2(pos >= 100 && pos < 150, qPrintable(QString::number(pos)));
      }
    }
    (m.type == 2 ? rows : live) += 1;
  }
  QVERIFY2(rows >= 3, qPrintable(QString::fromLatin1(got.toHex(' '))));  // every row once, at least
  QVERIFY(live >= 10);
  QVERIFY(rowChannels.count(0) && rowChannels.count(1));
  // After the pass automatic playback sends every channel again: row 2
  // takes channel 3 from where the hand left it to 220.
  d.m_listRecords->SetSelectionMark(1);
  d.OnCommand(1041);
  const QByteArray again = w.pty.ReadN(1, 2000) + w.pty.Read(600);
  d.OnCommand(1041);
  std::vector<Message> after;
  QVERIFY2(Parse(again, after, why), qPrintable(why + u' ' + QString::fromLatin1(again.toHex(' '))));
  bool armedSentByRows = false;
  for (const Message& m : after)
    if (m.type == 2 && std::count(m.items.begin(), m.items.end(), std::pair<int, int>{2, 220}) == 1) armedSentByRows = true;
  QVERIFY2(armedSentByRows, qPrintable(QString::fromLatin1(again.toHex(' '))));
}

// A 4 s tone made with ffmpeg is the music; channel 2 is armed over three
// rows of 1 s and follows a scripted hand that reads the music's clock. The
// pass written is one step of the history: undone, the file holds the rows
// it held before; redone, the rows the pass wrote, byte for byte.
void TestRecordWindow::wholePassOverMusicUndoneAndRedone() {
  PELMORA_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                  QStringLiteral("ffmpeg, which makes this test's music, is not installed: ") +
                      InstallTestPackagesHint());
  CTestWindow w;
  const QString mp3 = w.Path("song.mp3");
  QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", "4", "-c:a", "libmp3lame", mp3}));
  QVERIFY(w.Start());
  CPelmoraDlg& d = *w.dlg;
  AddRows(d, {{1000, 50, 125, 200}, {1000, 150, 125, 100}, {1000, 60, 125, 180}});
  const QStringList before = SequenceFileRows(d.m_strDbPath);
  QCOMPARE(before.size(), 3);
  w.ui.fileAnswers.push_back({mp3});
  d.OnCommand(1113);  // the medium is open, stopped

  CRecordDlg* rec = OpenRecordDlg(d);
  QVERIFY(rec);
  rec->SetArmed(0b10);  // channel 2
  rec->findChildren<QComboBox*>()[0]->setCurrentIndex(1);
  rec->StartPass();
  const auto endPass = qScopeGuard([rec] {
    if (rec->Recording()) rec->StopPass();
  });
  // The hand: channel 2 rises from 125 to 225 over the first 2 s of the music, then holds.
  auto hand = [](qint64 ms) { return int(125 + 100 * std::clamp<qint64>(ms, 0, 2000) / 2000); };
  QTimer script;
  qint64 musicMs = 0;
  // The largest step the hand took between two ticks: on a loaded machine a
  // late tick makes a jump no row of 120 ms can follow within 2 steps.
  int lastHand = 125, largestJump = 0;
  QObject::connect(&script, &QTimer::timeout, [&] {
    musicMs = d.QueryMediaStatus(CPelmoraDlg::MCI_STATUS_POSITION);
    const int now = hand(musicMs);
    largestJump = std::max(largestJump, std::abs(now - lastHand));
    lastHand = now;
    d.m_sliderCh[1]->setValue(now);
  });
  script.start(5);
  QTRY_VERIFY_WITH_TIMEOUT(musicMs >= 2600, 10000);
  rec->StopPass();
  script.stop();
  QVERIFY(rec->Preview().has_value());
  // Within the tolerance (2 steps) wherever the hand moved smoothly, give or
  // take half a step: the unarmed channels end where their old rows did, and
  // the board's rate codes make whole steps, so their old paths and the
  // new rows' can differ by a fraction of one.
  QVERIFY2(rec->Preview()->largestError <= std::max(2, largestJump) + 0.5,
           qPrintable(QStringLiteral("largest error %1, largest jump of the hand %2")
                          .arg(rec->Preview()->largestError)
                          .arg(largestJump)));
  QVERIFY(rec->WritePass());

  const QStringList after = SequenceFileRows(d.m_strDbPath);
  QVERIFY(after != before);
  // The recorded path: the armed channel near the hand's at each row's end,
  // the unarmed ones on the path they had; each row's media time its own.
  qint64 start = 0;
  for (const QString& line : after) {
    const QStringList cells = line.split(u',');  // 时间, 总时间, 通道1..通道16
    const qint64 end = start + BoardPath::RowSpanMs(cells[0].toInt());
    if (end <= 2600) {  // a row of the pass
      QCOMPARE(cells[1].toLongLong(), start);
      QVERIFY2(qAbs(cells[3].toInt() - hand(end)) <= 12, qPrintable(after.join(u'\n')));
    }
    start = end;
  }
  QCOMPARE(after.back().split(u',')[2], QStringLiteral("60"));  // the unarmed channels end where they did
  QCOMPARE(after.back().split(u',')[4], QStringLiteral("180"));

  d.OnCommand(ID_EDIT_UNDO);
  QCOMPARE(SequenceFileRows(d.m_strDbPath), before);
  d.OnCommand(ID_EDIT_REDO);
  QCOMPARE(SequenceFileRows(d.m_strDbPath), after);
}

// The window closed (and destroyed, as at the program's end) during a pass:
// the pass ends before the window's parts go, and the board got whole
// messages only.
void TestRecordWindow::closingTheWindowEndsAPass() {
  CTestWindow w;
  QVERIFY(w.Start());
  AddRows(*w.dlg, {{400, 60, 200, 30}, {400, 190, 40, 220}, {400, 80, 160, 10}});
  w.dlg->m_listRecords->SetSelectionMark(0);
  w.pty.Drain();
  CRecordDlg* rec = OpenRecordDlg(*w.dlg);
  QVERIFY(rec);
  rec->SetArmed(0b100);
  rec->findChildren<QComboBox*>()[0]->setCurrentIndex(1);
  rec->StartPass();
  QVERIFY(rec->Recording());
  QByteArray got = w.pty.ReadN(1 << 20, 300);
  QVERIFY(!got.isEmpty());
  w.dlg.reset();
  got += w.pty.Read(200);
  QVERIFY2(got.endsWith(char(0xFF)), qPrintable(QString::fromLatin1(got.toHex(' '))));
  std::vector<Message> messages;
  QString why;
  QVERIFY2(Parse(got, messages, why), qPrintable(why));
}

QTEST_MAIN(TestRecordWindow)
#include "tst_record_window.moc"
