// A board that stops reading while one-channel messages go to it, wired as
// the window wires the serial component and the board writer: the line drops
// waiting messages and says so on the thread that sent, whose listener marks
// the dropped channels not sent in the writer. Nothing hangs, from the
// window's thread or with the playback thread sending at the same time, and
// once the board reads again it ends up where the writer's table says.
#include "link/BoardWriter.h"
#include "link/MSComm.h"
#include "res/Strings.h"
#include "res/StringsPort.h"
#include "sequence/SequenceDb.h"
#include "sequence/RecordList.h"
#include "support/Watchdog.h"
#include "support/Window.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

using Cmd = CPelmoraDlg::CmdSource;

// The board's view of a byte stream of whole messages: where each channel was put last.
Pose BoardPositions(const QByteArray& stream) {
  Pose at;
  at.fill(125);
  for (const QByteArray& m : stream.split(char(0xFF))) {
    if (m.size() == 3 && m[0] == 1) {
      at[size_t(quint8(m[1]))] = quint8(m[2]);
    } else if (m.size() >= 2 && m[0] == 2) {
      for (int j = 2; j + 1 < m.size();) {
        if (quint8(m[j]) >= 201) ++j;  // a rate code comes first
        at[size_t(quint8(m[j]))] = quint8(m[j + 1]);
        j += 2;
      }
    }
  }
  return at;
}

// The single-channel test as the operator makes it: fields, then 发送.
void SendTest(CPelmoraDlg& dlg, int channel, int position) {
  dlg.SetDlgItemText(1022, QString::number(channel));
  dlg.SetDlgItemText(1023, QString::number(position));
  dlg.OnCommand(1025, Cmd::Button);
}

// Whether the window's thread runs a timer of its own within `ms`.
bool WindowAnswers(int ms = 1000) {
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  QElapsedTimer t;
  t.start();
  while (!fired && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return fired;
}

// The board reads again, until nothing more comes and nothing waits.
QByteArray ReadUntilSettled(CTestWindow& w) {
  QByteArray stream;
  QElapsedTimer t;
  t.start();
  for (;;) {
    const QByteArray more = w.pty.ReadN(1 << 20, 300);
    stream += more;
    if ((more.isEmpty() && w.dlg->m_comm->WaitingBytes() == 0) || t.elapsed() > 60000) return stream;
  }
}

// Rows for automatic playback, 20 ms each: channel 1 moves in the first,
// channel 2 alone in every other.
void AddOneChannelRows(CPelmoraDlg& dlg, int count) {
  for (int i = 0; i < count; ++i) {
    Pose pose;
    pose.fill(125);
    pose[0] = 10;
    pose[1] = i == 0 ? 125 : i % 2 ? 40 : 200;
    g_recordset.AddNew();
    g_recordset.SetFieldValue(kColStepTime, 20);
    g_recordset.SetFieldValue(kColTotalTime, 0);
    for (int k = 0; k < 16; ++k) g_recordset.SetFieldValue(kColChannel1 + k, pose[size_t(k)]);
    g_recordset.Update();
  }
  dlg.m_listRecords->DeleteAllItems();
  dlg.FillRecordList();
}

}  // namespace

class TestBoardDrops : public QObject {
  Q_OBJECT
 private slots:
  // What the line does while it takes a message may call the writer again:
  // mark channels not sent and send. The message sent from inside goes on the
  // line after the one being taken, and the tables say so.
  void lineMayCallBackIntoTheWriter() {
    QList<QByteArray> line;
    CBoardWriter* self = nullptr;
    CBoardWriter writer([&](const QByteArray& m) {
      line << m;
      if (line.size() > 1) return;
      self->MarkNotSent({5});
      self->SendTestItem(3, 10, 200);
    });
    self = &writer;
    CWatchdog dog(30000, "a line that calls the writer back");
    writer.SendTestItem(0, 10, 200);
    dog.Done();
    // 125 -> 10 in 200 ms on each: duration 10, too fast for a rate code.
    QCOMPARE(line, (QList<QByteArray>{QByteArray::fromHex("020a000aff"), QByteArray::fromHex("020a030aff")}));
    QCOMPARE(writer.LastSent()[0], 10);
    QCOMPARE(writer.LastSent()[3], 10);
    QVERIFY(writer.NotSent()[5]);
  }

  // Channel 2 back and forth until the line is full, channel 1 once, then
  // channel 2 again: channel 1's message is dropped from what waits, which
  // the line says on the window's thread while the single-channel test is
  // sending.
  void oneChannelSendsOnTheWindowThread() {
    CTestWindow w;
    QVERIFY(w.Start());
    QSignalSpy dropped(w.dlg->m_comm, &CMSComm::Dropped);
    w.dlg->SetDlgItemText(1047, QStringLiteral("200"));
    int sent = 0, afterDrop = -1, channel2 = 125;
    auto moveChannel2 = [&] { SendTest(*w.dlg, 2, channel2 = ++sent % 2 ? 40 : 200); };
    {
      CWatchdog dog(30000, "single-channel sends to a board that stopped reading");
      while (w.ui.messages.isEmpty() && sent < 100000) moveChannel2();
      SendTest(*w.dlg, 1, 30);
      while (sent < 200000 && afterDrop < 2000) {
        moveChannel2();
        if (afterDrop >= 0) ++afterDrop;
        else if (!dropped.isEmpty()) afterDrop = 0;
      }
    }
    QVERIFY2(!dropped.isEmpty(), "the line never dropped a message");
    QCOMPARE(dropped.first().first().value<QList<int>>(), QList<int>{0});
    QVERIFY(w.dlg->m_writer->NotSent()[0]);  // to be sent again
    QVERIFY(WindowAnswers());
    QVERIFY(w.dlg->m_comm->GetPortOpen());
    QCOMPARE(w.ui.Texts(), QStringList{Str::T(Str::kPortCongested)});

    // The board reads again; the next whole pose carries the dropped channel.
    QByteArray stream = ReadUntilSettled(w);
    w.dlg->SendPoseWithRamp(w.dlg->m_writer->LastSent());
    stream += ReadUntilSettled(w);
    QCOMPARE(BoardPositions(stream), w.dlg->m_writer->LastSent());
    QCOMPARE(BoardPositions(stream)[0], 30);
    QCOMPARE(BoardPositions(stream)[1], channel2);
  }

  // Automatic playback sends one-channel rows from its thread while the
  // single-channel test sends from the window's: both fill the line, and
  // drops are said on both threads.
  void oneChannelSendsFromBothThreads() {
    CTestWindow w;
    QVERIFY(w.Start());
    AddOneChannelRows(*w.dlg, 200);
    w.dlg->m_listRecords->SetSelectionMark(0);
    QSignalSpy dropped(w.dlg->m_comm, &CMSComm::Dropped);
    QSignalSpy rowsSent(&w.dlg->m_playback->Engine(), &CPlaybackEngine::RowSent);
    w.dlg->SetDlgItemText(1047, QStringLiteral("200"));
    w.dlg->OnCommand(1041, Cmd::Button);  // 自动播放
    QVERIFY(w.dlg->m_playback->IsPlaying());
    {
      CWatchdog dog(30000, "sends from two threads to a board that stopped reading");
      QElapsedTimer t;
      t.start();
      for (int i = 0; t.elapsed() < 3000; ++i) {
        SendTest(*w.dlg, 16, 190);
        if (i % 50 == 0) QCoreApplication::processEvents();
      }
      QVERIFY(WindowAnswers());
      QVERIFY(rowsSent.size() > 50);  // the playback thread went on sending
      w.dlg->OnCommand(1041, Cmd::Button);  // stops
    }
    QVERIFY(!w.dlg->m_playback->IsPlaying());
    QVERIFY2(!dropped.isEmpty(), "the line never dropped a message");
    QVERIFY(w.dlg->m_comm->GetPortOpen());

    QByteArray stream = ReadUntilSettled(w);
    w.dlg->SendPoseWithRamp(w.dlg->m_writer->LastSent());
    stream += ReadUntilSettled(w);
    QCOMPARE(BoardPositions(stream), w.dlg->m_writer->LastSent());
  }
};

QTEST_MAIN(TestBoardDrops)
#include "tst_board_drops.moc"
