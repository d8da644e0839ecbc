// The window's 演出 (演出 → 打开演出…) on a pseudo-terminal: a show of three
// small sequences told apart by channel 1's positions at the board (startup
// 10 14, idle 60 64 68, main 200 204) runs through the window's playback:
// startup once, then idle looped (its pass counted); the 演出 window lists the items with their
// play buttons and trigger keys, says what plays and what follows; main's
// play button and its key (F5, in the main window) start it and idle
// follows; a key the program already uses (F12, 急停) is refused and said;
// 立即停止 leaves the emergency stop's hold and nothing after it.
#include "app/WindowShow.h"
#include "legacy/JetConvert.h"
#include "res/Templates.h"
#include "showlist/ShowPanel.h"
#include "showlist/ShowRunner.h"
#include "support/Window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

void WriteSequence(const QString& path, const QList<int>& positions) {
  std::vector<MotionRecord> rows;
  for (int p : positions) {
    MotionRecord r;
    r.stepTime = 150;
    r.positions.fill(125);
    r.positions[0] = p;
    rows.push_back(r);
  }
  WriteSequenceFile(path, rows);
}

// The messages in `bytes`, each with its end byte.
QList<QByteArray> Messages(const QByteArray& bytes) {
  QList<QByteArray> out;
  int start = 0;
  for (int i = 0; i < bytes.size(); ++i)
    if (uchar(bytes[i]) == 0xff) {
      out << bytes.mid(start, i + 1 - start);
      start = i + 1;
    }
  return out;
}

// Channel 1's position in each message (a rate code of 0xC0 or more skipped).
QString Positions(const QByteArray& bytes) {
  QStringList out;
  for (const QByteArray& m : Messages(bytes)) {
    int position = -1;
    for (int i = 2; i + 1 < m.size();) {
      if (uchar(m[i]) >= 0xc0) ++i;
      if (i + 1 >= m.size()) break;
      if (m[i] == 0) position = uchar(m[i + 1]);
      i += 2;
    }
    out << QString::number(position);
  }
  return out.join(u' ');
}

bool IsHold(const QByteArray& m) {
  if (m.size() != 35 || m[0] != 2 || m[1] != 0) return false;
  for (int i = 0; i < 16; ++i)
    if (m[2 + 2 * i] != i || uchar(m[3 + 2 * i]) > 250) return false;
  return true;
}

}  // namespace

class TestShowWindow : public QObject {
  Q_OBJECT
  QByteArray m_board;

  // Reads the board's line, the event loop running, until channel 1's positions end with `tail`.
  bool WaitForTail(CTestWindow& w, const QString& tail, int ms = 8000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      m_board += w.pty.Read(0);
      if (Positions(m_board).endsWith(tail)) return true;
      QTest::qWait(10);
    }
    qWarning("board: %s", qPrintable(Positions(m_board)));
    return false;
  }

 private slots:
  void aShowRunsInTheWindow() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.dlg->show();
    w.dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.dlg.get()));
    WriteSequence(w.Path("startup.db"), {10, 14});
    WriteSequence(w.Path("idle.db"), {60, 64, 68});
    WriteSequence(w.Path("main.db"), {200, 204});
    {
      QFile f(w.Path("show.json"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(R"({"startup": {"sequence": "startup.db"}, "idle": {"sequence": "idle.db"},
        "items": [{"name": "main", "sequence": "main.db"}, {"name": "other", "sequence": "main.db"}],
        "triggers": [{"key": "F5", "play": "main"}, {"key": "F12", "play": "other"}]})");
    }
    w.pty.Drain();
    w.ui.fileAnswers.push_back({w.Path("show.json")});
    w.dlg->OnCommand(ID_SHOW_OPEN);
    QVERIFY(w.dlg->m_show);
    CShowPanel* panel = w.dlg->m_show->Panel();
    QVERIFY(panel && panel->isVisible());

    // Startup once, then idle looped, through the window's playback.
    QVERIFY(WaitForTail(w, QStringLiteral("60 64 68 60 64")));
    QVERIFY2(Positions(m_board).startsWith(QStringLiteral("10 14 60 64 68")), qPrintable(Positions(m_board)));
    QStringList labels;
    for (QLabel* l : panel->findChildren<QLabel*>()) labels << l->text();
    // Idle's second pass.
    QVERIFY2(labels.contains(QStringLiteral("正在播放：idle（第 2 遍）")) && labels.contains(QStringLiteral("接下来：idle")) &&
                 labels.contains(QStringLiteral("按键 F5")) && !labels.contains(QStringLiteral("按键 F12")) &&
                 labels.contains(QStringLiteral("下一次定时：无")),
             qPrintable(labels.join(u'|')));
    // F12 is 急停's: refused, and said.
    QVERIFY2(panel->findChild<QPlainTextEdit*>()->toPlainText().contains(QStringLiteral("按键 F12 已用于")),
             qPrintable(panel->findChild<QPlainTextEdit*>()->toPlainText()));

    // main's play button: main, then idle again.
    QPushButton* play = panel->findChild<QPushButton*>(QStringLiteral("play:main"));
    QVERIFY(play);
    QCOMPARE(play->accessibleName(), QStringLiteral("播放“main”"));
    m_board.clear();
    play->click();
    QVERIFY(WaitForTail(w, QStringLiteral("200 204 60 64")));

    // F5 in the main window: main again.
    m_board.clear();
    w.dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.dlg.get()));
    QTest::keyClick(w.dlg.get(), Qt::Key_F5);
    QVERIFY(WaitForTail(w, QStringLiteral("200 204 60 64")));

    // 立即停止: the hold, nothing after it; nothing plays.
    m_board += w.pty.Read(0);
    const int before = int(Messages(m_board).size());
    panel->findChild<QPushButton*>(QStringLiteral("stopNow"))->click();
    QTest::qWait(600);
    m_board += w.pty.Read(0);
    const QList<QByteArray> after = Messages(m_board).mid(before);
    QVERIFY2(!after.isEmpty() && after.size() <= 2 && IsHold(after.last()), qPrintable(m_board.toHex(' ')));
    QVERIFY(w.dlg->m_show->Runner()->Status().playing.isEmpty());
    QVERIFY(!w.dlg->m_playback->IsPlaying());
  }
};

QTEST_MAIN(TestShowWindow)
#include "tst_show_window.moc"
