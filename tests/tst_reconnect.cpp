// A lost board and its return, on real pseudo-terminals behind a symlink (as
// the virtual board's link is): the loss is said once with its real reason,
// the device is reopened when its path comes back, every channel is sent
// again, nothing leaks over many cycles, and a board that stops reading is
// not a lost one.
#include "link/BoardConnection.h"
#include "link/MSComm.h"
#include "res/Strings.h"
#include "res/StringsPort.h"
#include "res/Templates.h"
#include "support/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSlider>
#include <QThread>
#include <QtTest>

#include <ctime>
#include <unistd.h>

namespace {
QByteArray Hex(const char* s) { return QByteArray::fromHex(s); }

int OpenDescriptors() {
  return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// The board's view of a byte stream made of whole messages: where each channel was put last.
std::array<int, 16> BoardPositions(const QByteArray& stream, std::array<int, 16> start) {
  for (int i = 0; i < stream.size();) {
    const int end = stream.indexOf(char(0xFF), i);
    if (end < 0) break;
    const QByteArray m = stream.mid(i, end - i + 1);
    if (m.size() == 4 && m[0] == 1) {
      start[size_t(m[1])] = static_cast<unsigned char>(m[2]);
    } else if (m[0] == 2) {
      for (int j = 2; j < m.size() - 1;) {
        if (static_cast<unsigned char>(m[j]) >= 201) ++j;
        start[size_t(m[j])] = static_cast<unsigned char>(m[j + 1]);
        j += 2;
      }
    }
    i = end + 1;
  }
  return start;
}

struct LinkedWindow : CTestWindow {
  QString link = Path(QStringLiteral("board"));
  std::unique_ptr<CPty> board;  // the board now behind the link (w.pty first)
  LinkedWindow() {
    QVERIFY(PointLink(link, pty.SlavePath()));
    options.portDevice = link;
  }
  CPty& Board() { return board ? *board : pty; }
  // The cable is pulled: the board's side closes.
  void Pull() {
    Board().CloseSlave();
    Board().CloseMaster();
  }
  // A board comes back behind the same path.
  void Return() {
    board = std::make_unique<CPty>();
    QVERIFY(PointLink(link, board->SlavePath()));
  }
};
}  // namespace

class TestReconnect : public QObject {
  Q_OBJECT
 private slots:
  void pulledBoardComesBackAndGetsEveryChannel() {
    LinkedWindow w;
    QVERIFY(w.Start());
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);  // live control
    QByteArray expected;
    for (int k = 0; k < 16; ++k) {
      w.dlg->m_sliderCh[size_t(k)]->setValue(100 + k);
      expected += BuildDirect(k, 100 + k);
    }
    QCOMPARE(w.pty.ReadN(64, 10000), expected);

    w.Pull();
    QTRY_COMPARE_WITH_TIMEOUT(w.ui.messages.size(), 1, 10000);
    const QString lost = w.ui.messages[0].text;
    QVERIFY(lost.startsWith(Str::T(Str::kPortLost) + Str::T(Str::kPortWillReconnect)));
    // Its real reason: the line hung up (EIO), not Qt's stale errno text.
    QVERIFY2(lost.contains(QStringLiteral("Input/output error")), qPrintable(lost));
    QVERIFY(!lost.contains(QStringLiteral("No such file or directory")));
    QVERIFY(w.dlg->m_board->IsWatching());
    QCOMPARE(w.dlg->m_board->WatchedDevice(), w.link);

    w.Return();
    QTRY_COMPARE_WITH_TIMEOUT(w.ui.messages.size(), 2, 2000);
    QCOMPARE(w.ui.messages[1].text, Str::T(Str::kPortReconnected).arg(w.link));
    QVERIFY(w.ui.messages[0].notice && w.ui.messages[1].notice);
    // The board may have restarted: each channel once from its slider, lowest first.
    QCOMPARE(w.board->ReadN(64, 10000), expected);
    QCOMPARE(w.board->ReadN(1, 200), QByteArray());
    QCOMPARE(w.ui.messages.size(), 2);
  }

  // A pseudo-terminal's number goes to whatever terminal opens next: a bare
  // /dev/pts/N is not watched for, and the operator is told to choose again.
  void barePseudoTerminalIsNotWatched() {
    CTestWindow w;
    QVERIFY(w.Start());
    w.pty.CloseSlave();
    w.pty.CloseMaster();
    QTRY_COMPARE_WITH_TIMEOUT(w.ui.messages.size(), 1, 10000);
    QVERIFY(w.ui.messages[0].text.startsWith(Str::T(Str::kPortLost) + Str::T(Str::kPortNoReconnect)));
    QVERIFY(!w.dlg->m_board->IsWatching());
  }

  // Through a link, a pseudo-terminal is reopened only when some link on the
  // way was made since the loss; any other device whenever its path is there.
  void whatMayBeReopened() {
    QTemporaryDir dir;
    CPty pty;
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    const QString stale = dir.filePath(QStringLiteral("stale"));
    const QString outer = dir.filePath(QStringLiteral("outer"));
    const QString node = dir.filePath(QStringLiteral("ttyUSB0"));  // stands for a device node
    QVERIFY(PointLink(stale, pty.SlavePath()));
    QVERIFY(PointLink(outer, fresh));
    QFile f(node);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QThread::msleep(30);  // beyond a tick of the file times' clock
    timespec lost{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &lost);
    QThread::msleep(30);
    QVERIFY(PointLink(fresh, pty.SlavePath()));
    QVERIFY(!MayReopen(pty.SlavePath(), lost));  // bare
    QVERIFY(!MayReopen(stale, lost));            // an old link whose number came back
    QVERIFY(MayReopen(fresh, lost));             // made again by a board that came back
    QVERIFY(MayReopen(outer, lost));             // an old link to a new one
    QVERIFY(MayReopen(node, lost));
    QVERIFY(!MayReopen(dir.filePath(QStringLiteral("missing")), lost));
  }

  // Playback sends whole poses: the first one after a return carries every
  // channel, also those at their last-sent position (slowest rate code).
  void firstPoseAfterAReturnCarriesEveryChannel() {
    LinkedWindow w;
    QVERIFY(w.Start());
    w.Pull();
    QTRY_COMPARE_WITH_TIMEOUT(w.ui.messages.size(), 1, 10000);
    w.Return();
    QTRY_COMPARE_WITH_TIMEOUT(w.ui.messages.size(), 2, 2000);
    Pose pose;
    pose.fill(125);
    pose[1] = 25;  // channel 2: 125 -> 25 in 120 ms, rate 833: no code
    w.dlg->SendPoseWithRamp(pose);
    QByteArray expected = Hex("0206");
    for (int k = 0; k < 16; ++k)
      expected += k == 1 ? Hex("0119") : Hex("C9") + char(k) + Hex("7D");
    expected += Hex("FF");
    QCOMPARE(w.board->Read(), expected);
    w.dlg->SendPoseWithRamp(pose);
    QCOMPARE(w.board->Read(), Hex("0206FF"));
  }

  void manyPullsAndReturnsLeakNothing() {
    LinkedWindow w;
    QVERIFY(w.Start());
    const int before = OpenDescriptors();
    for (int cycle = 1; cycle <= 50; ++cycle) {
      w.Pull();
      QTRY_COMPARE_WITH_TIMEOUT(w.ui.messages.size(), 2 * cycle - 1, 10000);
      w.Return();
      QTRY_COMPARE_WITH_TIMEOUT(w.ui.messages.size(), 2 * cycle, 10000);
      QVERIFY(w.dlg->m_comm->GetPortOpen());
    }
    // The board's pty now stands where the first one stood.
    QCOMPARE(OpenDescriptors(), before);
    for (int i = 0; i < w.ui.messages.size(); ++i)
      QCOMPARE(w.ui.messages[i].text.startsWith(Str::T(Str::kPortLost)), i % 2 == 0);
    w.dlg->OnCommand(1025, CPelmoraDlg::CmdSource::Button);
    QCOMPARE(w.board->Read().left(2), Hex("020A"));
  }

  // The program's own notice box: shown without a loop of its own, one box
  // whatever happens, and live control goes on meanwhile.
  void noticesNeitherBlockNorStack() {
    LinkedWindow w;
    QVERIFY(w.Start());
    CQtUiSeam qt;
    SetUiSeam(&qt);
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);
    w.dlg->m_sliderCh[3]->setValue(42);
    w.Pull();
    auto box = [&] { return w.dlg->findChildren<QMessageBox*>(); };
    QTRY_COMPARE_WITH_TIMEOUT(box().size(), 1, 10000);
    QVERIFY(box()[0]->isVisible());
    QVERIFY(!box()[0]->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    w.Return();
    QTRY_COMPARE_WITH_TIMEOUT(box()[0]->text(), Str::T(Str::kPortReconnected).arg(w.link), 2000);
    QCOMPARE(box().size(), 1);
    // Live control goes on while the box is shown.
    QByteArray expected;
    for (int k = 0; k < 16; ++k) expected += BuildDirect(k, k == 3 ? 42 : 125);
    QCOMPARE(w.board->ReadN(64, 10000), expected);
    QVERIFY(box()[0]->isVisible());
    SetUiSeam(&w.ui);
  }

  // A board that never reads: the line fills (about 20 KB on a pty) and the
  // write fails with EAGAIN. The port stays, what waits stays bounded, the
  // operator hears of it once, and once the board reads again it ends up
  // where the sliders are.
  void boardThatNeverReadsIsNotLost() {
    CTestWindow w;
    QVERIFY(w.Start());
    CMSComm& comm = *w.dlg->m_comm;
    const qint64 bound = comm.Outbox().Capacity() + 51;  // the outbox and at most one message in the port
    Pose a, b;
    a.fill(60);
    b.fill(190);
    w.dlg->m_nRecordTime = 1000;
    int sent = 0;
    while (w.ui.messages.isEmpty() && sent < 100000) w.dlg->SendPoseWithRamp(++sent % 2 ? a : b);
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kPortCongested)});
    QVERIFY2(sent > 100, "the line took bytes first");
    for (int i = 0; i < 20000; ++i) {
      w.dlg->SendPoseWithRamp(i % 2 ? a : b);
      if (i % 1000 == 0) QVERIFY(comm.WaitingBytes() <= bound);
    }
    QVERIFY(comm.GetPortOpen());

    // The window goes on: live control ticks and shows the sliders.
    w.dlg->OnCommand(1003, CPelmoraDlg::CmdSource::Button);
    for (int k = 0; k < 16; ++k) w.dlg->m_sliderCh[size_t(k)]->setValue(30 + k);
    QTRY_COMPARE_WITH_TIMEOUT(w.dlg->GetDlgItemText(ChannelValueEditId(16)), QStringLiteral("45"), 10000);
    QTest::qWait(300);  // many ticks, each wanting to send
    QVERIFY(comm.WaitingBytes() <= bound);
    QVERIFY(comm.GetPortOpen());
    QCOMPARE(w.ui.messages.size(), 1);

    // The board reads again.
    QByteArray stream;
    QElapsedTimer t;
    t.start();
    for (;;) {
      const QByteArray more = w.pty.ReadN(1 << 20, 300);
      stream += more;
      const bool settled = more.isEmpty() && comm.WaitingBytes() == 0 &&
                           w.dlg->m_writer->NotSent() == std::array<bool, 16>{};
      if (settled || t.elapsed() > 60000) break;
    }
    std::array<int, 16> start;
    start.fill(125);
    std::array<int, 16> sliders;
    for (int k = 0; k < 16; ++k) sliders[size_t(k)] = 30 + k;
    QCOMPARE(BoardPositions(stream, start), sliders);
    QCOMPARE(w.dlg->m_writer->LastSent(), sliders);
    QCOMPARE(w.ui.messages.size(), 1);
  }
};

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
