// 文件 → 导入… and 导出… through the real window: the menu's actions, the
// scripted seam answering the file dialogs and message boxes, the options
// dialogs shown and answered by keyboard through their own fields. Fixtures
// are written here from the published layouts; the exported FSEQ is read
// back by a reader written here.
#include "app/PelmoraDlg.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "interchange/ExportDlg.h"
#include "interchange/ImportDlg.h"
#include "res/StringsInterchange.h"
#include "res/StringsLang.h"
#include "res/Templates.h"
#include "sequence/BoardPath.h"
#include "sequence/EasedExport.h"
#include "sequence/RecordList.h"
#include "support/CaptionFit.h"
#include "support/Files.h"
#include "support/SequenceFile.h"
#include "support/ShownTexts.h"
#include "support/Window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

namespace {
using Str::T;

// A slow swing of two channels over 6 s, one the board's rate classes
// follow: a frame every 50 ms.
double Swing(int t, int k) { return 125 + (30 + 8 * k) * std::sin(2 * M_PI * t / 6000.0 + k); }
QByteArray FramesCsv() {
  QByteArray b = "ms,jaw,neck\n";
  for (int t = 0; t <= 6000; t += 50)
    b += QByteArray::number(t) + ',' + QByteArray::number(Swing(t, 0), 'f', 1) + ',' +
         QByteArray::number(Swing(t, 1), 'f', 1) + '\n';
  return b;
}

// Three channels (quarter-µs), two sequences.
constexpr char kMaestro[] =
    "<UscSettings version=\"1\">\n"
    "  <Channels MiniMaestroServoPeriod=\"80000\">\n"
    "    <Channel name=\"Head\" mode=\"Servo\" min=\"4000\" max=\"8000\" homemode=\"Goto\" home=\"6000\" />\n"
    "    <Channel name=\"Jaw\" mode=\"Servo\" min=\"6000\" max=\"10000\" homemode=\"Off\" home=\"6000\" />\n"
    "    <Channel name=\"\" mode=\"Servo\" min=\"2000\" max=\"10000\" homemode=\"Goto\" home=\"2000\" />\n"
    "  </Channels>\n"
    "  <Sequences>\n"
    "    <Sequence name=\"Nod\"><Frame name=\"a\" duration=\"500\">4000 6000 2000</Frame></Sequence>\n"
    "    <Sequence name=\"Talk\">\n"
    "      <Frame name=\"Frame 0\" duration=\"1000\">8000 10000 6000</Frame>\n"
    "      <Frame name=\"Frame 1\" duration=\"340\">6000 0 10000</Frame>\n"
    "    </Sequence>\n"
    "  </Sequences>\n"
    "</UscSettings>\n";

// The options dialog of type D, shown, filled by `fill`, then Enter pressed
// in the field that has the focus (the dialog's default button).
template <class D>
void AnswerDialog(CTestWindow& w, std::function<void(D&)> fill, int* asked = nullptr) {
  w.ui.onModal = [fill, asked](QDialog& dialog) {
    auto* d = qobject_cast<D*>(&dialog);
    if (!d) return int(IDCANCEL);
    if (asked) ++*asked;
    d->show();
    d->activateWindow();
    if (!QTest::qWaitForWindowActive(d)) return int(IDCANCEL);
    fill(*d);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Return);
    return dialog.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
  };
}

void Trigger(CTestWindow& w, int id) {
  QAction* a = w.dlg->MenuAction(id);
  QVERIFY(a && a->isEnabled());
  a->trigger();
}

// A message naming a number we cannot know beforehand (%6): the rest literal.
bool MatchesWithNumber(const QString& shown, const QString& expected, const QString& placeholder) {
  QString pattern = QRegularExpression::escape(expected);
  pattern.replace(QRegularExpression::escape(placeholder), QStringLiteral("([0-9.]+)"));
  return QRegularExpression(u'^' + pattern + u'$').match(shown).hasMatch();
}

ChannelConfig ChannelOnDisk(const QString& config, int k) {
  CIniFile ini;
  ini.SetFileName(config);
  return ReadChannelConfig(ini, ChannelSection(k));
}

quint32 U16(const QByteArray& f, int at) { return quint32(uchar(f[at])) | quint32(uchar(f[at + 1])) << 8; }
quint32 U32(const QByteArray& f, int at) { return U16(f, at) | U16(f, at + 2) << 16; }
}  // namespace

class TestInterchangeWindow : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { InstallLanguage(UiLanguage::Chinese); }

  void framesCsvBecomesANewSequenceOpenedAsLoaded() {
    CTestWindow w;
    QVERIFY(w.Start());
    const QString source = w.Path("curve.csv"), target = w.Path("curve.mdb");
    const QByteArray bytes = FramesCsv();
    WriteRaw(source, bytes);
    int asked = 0;
    AnswerDialog<CImportDlg>(w, [](CImportDlg& d) { QCOMPARE(d.Kind(), FileKind::Frames); }, &asked);
    w.ui.fileAnswers = {{source}, {w.Path("curve")}};  // the new file's name typed without ".mdb"
    Trigger(w, ID_FILE_IMPORT);

    QCOMPARE(asked, 1);
    QCOMPARE(w.ui.fileDialogs.size(), 2);
    QVERIFY(!w.ui.fileDialogs[0].save);
    QVERIFY(w.ui.fileDialogs[1].save);
    QCOMPARE(ReadRaw(source), bytes);  // the source is never written
    QCOMPARE(w.dlg->m_strDbPath, target);
    QVERIFY(w.dlg->windowTitle().contains(target));
    const QList<QList<int>> rows = PoseRows(target);
    QVERIFY2(rows.size() >= 4 && rows.size() < 121, qPrintable(QString::number(rows.size())));
    QCOMPARE(w.dlg->m_listRecords->GetItemCount(), rows.size());
    int total = 0;
    for (const QList<int>& r : rows) {
      QVERIFY(r[0] >= 120 && r[0] <= 5000 && r[0] % 20 == 0);
      total += r[0];
    }
    QVERIFY2(total >= 5900 && total <= 6100, qPrintable(QString::number(total)));
    QVERIFY(std::abs(rows.last()[1] - Swing(6000, 0)) <= 2);  // where the curve ends, within the reducer's tolerance
    QVERIFY(std::abs(rows.last()[2] - Swing(6000, 1)) <= 2);
    // One message: rows, frames and the largest error; nothing left behind.
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY2(w.ui.messages[0].icon == MsgIcon::None, qPrintable(w.ui.messages[0].text));
    const QString said = T(Str::kIxImportDone).arg(source, FileKindCaption(FileKind::Frames), target)
                             .arg(rows.size()).arg(121);
    QVERIFY2(MatchesWithNumber(w.ui.messages[0].text, said, QStringLiteral("%6")),
             qPrintable(w.ui.messages[0].text));

    // A name already taken is refused: that file, the source and the open
    // sequence stay as they are.
    const QString taken = w.Path("taken.mdb");
    WriteRaw(taken, "not a sequence");
    w.ui.fileAnswers = {{source}, {taken}};
    Trigger(w, ID_FILE_IMPORT);
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.ui.messages[1].text, T(Str::kIxTargetExists).arg(taken));
    QCOMPARE(ReadRaw(taken), QByteArray("not a sequence"));
    QCOMPARE(w.dlg->m_strDbPath, target);
    QCOMPARE(PoseRows(target), rows);
  }

  void maestroChannelsReachConfigOnlyWithAgreement_data() {
    QTest::addColumn<bool>("agreed");
    QTest::newRow("declined") << false;
    QTest::newRow("agreed") << true;
  }
  void maestroChannelsReachConfigOnlyWithAgreement() {
    QFETCH(bool, agreed);
    CTestWindow w;
    QVERIFY(w.Start());
    const QString source = w.Path("robot.xml"), target = w.Path("talk.mdb"), config = w.Path("config.ini");
    WriteRaw(source, kMaestro);
    const QByteArray configBefore = ReadRaw(config);
    QVERIFY(configBefore.size() > 100);
    AnswerDialog<CImportDlg>(w, [agreed](CImportDlg& d) {
      QCOMPARE(d.Kind(), FileKind::Maestro);
      QCOMPARE(d.SequenceBox()->count(), 2);
      d.SequenceBox()->setFocus();
      QTest::keyClick(d.SequenceBox(), Qt::Key_Down);  // "Nod" -> "Talk"
      QCOMPARE(d.SequenceBox()->currentText(), QStringLiteral("Talk"));
      // Before and after, for the three channels the file defines.
      QTableWidget* t = d.ChannelTable();
      QCOMPARE(t->rowCount(), 3);
      QCOMPARE(t->item(0, 1)->text(), T(Str::kIxChannelCell).arg(T(Str::kDefaultChannelName).arg(1)).arg(0).arg(250).arg(125));
      QCOMPARE(t->item(0, 2)->text(), T(Str::kIxChannelCell).arg("Head").arg(63).arg(188).arg(125));
      QVERIFY(!d.ApplyChannelsBox()->isChecked());  // unticked unless the operator ticks it
      if (agreed) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);  // its mnemonic
        QTRY_VERIFY(d.ApplyChannelsBox()->isChecked());  // the button's click is animated
      }
      QCOMPARE(d.ApplyChannelsBox()->isChecked(), agreed);
      d.SequenceBox()->setFocus();
    });
    w.ui.fileAnswers = {{source}, {target}};
    Trigger(w, ID_FILE_IMPORT);

    QCOMPARE(w.dlg->m_strDbPath, target);
    const QList<QList<int>> rows = PoseRows(target);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][0], 1000);
    QCOMPARE(rows[1][0], 340);
    QCOMPARE(w.ui.messages.size(), 1);
    if (!agreed) {
      QCOMPARE(ReadRaw(config), configBefore);  // byte for byte
      QCOMPARE(rows[0][1], 250);                // 8000 at the top of 4000..8000: our 0..250's top
      QVERIFY(w.ui.messages[0].text.contains(T(Str::kIxChannelsKept)));
      QCOMPARE(w.dlg->m_sliderCh[0]->maximum(), 250);
    } else {
      const ChannelConfig head = ChannelOnDisk(config, 1);
      QCOMPARE(head.name, QStringLiteral("Head"));
      QCOMPARE(head.minLimit, 63);
      QCOMPARE(head.maxLimit, 188);
      QCOMPARE(head.centre, 125);
      QCOMPARE(ChannelOnDisk(config, 3).centre, 0);
      QCOMPARE(ChannelOnDisk(config, 4).centre, 125);  // channels the file lacks are kept
      QCOMPARE(rows[0][1], 188);                        // to the file's limits
      QVERIFY(w.ui.messages[0].text.contains(T(Str::kIxChannelsWritten).arg(config)));
      // The window took the channels over.
      QCOMPARE(w.dlg->m_sliderCh[0]->minimum(), 63);
      QCOMPARE(w.dlg->m_sliderCh[0]->maximum(), 188);
    }
  }

  void exportToFseqNamesTheSongAndHoldsTheBoardsPath() {
    CTestWindow w;
    QVERIFY(w.Start());
    const QString seq = w.Path("show.mdb");
    const QList<int> steps = {400, 1000, 240};
    MakeSequenceOf(seq, steps, [](int i) { return i * 100; },
                   [](int i, int k) { return k == 0 ? 40 + 90 * i : (i * 61 + k * 17) % 251; });
    w.ui.fileAnswers = {{seq}, {w.Path("song.mp3")}};
    Trigger(w, 1038);  // 载入
    Trigger(w, 1113);  // 媒体播放 > 打开
    QCOMPARE(w.dlg->m_strDbPath, seq);
    QString songShown;
    AnswerDialog<CExportDlg>(w, [&songShown](CExportDlg& d) {
      QComboBox* f = d.FormatBox();
      f->setFocus();
      while (d.Kind() != ExportKind::Fseq && f->currentIndex() + 1 < f->count()) QTest::keyClick(f, Qt::Key_Down);
      QCOMPARE(d.Kind(), ExportKind::Fseq);
      QVERIFY(!d.FpsField()->isEnabled());
      QVERIFY(d.StepBox()->isEnabled());
      d.StepBox()->setFocus();
      QTest::keyClick(d.StepBox(), Qt::Key_Up);  // 25 -> 20
      QCOMPARE(d.StepBox()->currentText(), QStringLiteral("20"));
      for (QLabel* l : d.findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral("song.mp3"))) songShown = l->text();
    });
    w.ui.fileAnswers = {{w.Path("out")}};
    Trigger(w, ID_FILE_EXPORT);
    QCOMPARE(songShown, T(Str::kIxExportSong).arg("song.mp3"));
    QCOMPARE(w.ui.fileDialogs.last().defaultExt, QStringLiteral("fseq"));
    const QString out = w.Path("out.fseq");
    const QByteArray f = ReadRaw(out);

    // The layout: "PSEQ", the data's offset, minor 0, major 2, the fixed
    // header's length, channels per frame, frames, ms per frame, then
    // compression none, no blocks, no sparse ranges; variable headers up to
    // the data: "mf" the song's name.
    QCOMPARE(f.left(4), QByteArray("PSEQ"));
    QCOMPARE(int(f[6]), 0);
    QCOMPARE(int(f[7]), 2);
    QCOMPARE(U16(f, 8), 32u);
    QCOMPARE(U32(f, 10), 16u);
    QCOMPARE(int(uchar(f[18])), 20);
    QCOMPARE(int(f[20]) & 0x0F, 0);
    QCOMPARE(int(f[21]), 0);
    QCOMPARE(int(f[22]), 0);
    const int data = int(U16(f, 4));
    QMap<QByteArray, QByteArray> headers;
    for (int at = 32; at + 4 <= data;) {
      const int len = int(U16(f, at));
      QVERIFY(len >= 4 && at + len <= data);
      headers[f.mid(at + 2, 2)] = f.mid(at + 4, len - 4);
      at += len;
    }
    QCOMPARE(headers.value("mf"), QByteArray("song.mp3\0", 9));
    const quint32 frames = U32(f, 14);
    QCOMPARE(qint64(f.size()), qint64(data) + qint64(frames) * 16);

    // Every frame is where the board stands then, from the data file's start
    // pose, each channel's 0..250 as 0..255.
    std::vector<BoardPath::Row> rows;
    int span = 0;
    for (int i = 0; i < steps.size(); ++i) {
      Pose p{};
      for (int k = 0; k < 16; ++k) p[size_t(k)] = k == 0 ? 40 + 90 * i : (i * 61 + k * 17) % 251;
      rows.push_back({steps[i], p});
      span += BoardPath::RowSpanMs(steps[i]);
    }
    QCOMPARE(frames, quint32(span / 20 + 1));
    for (int k = 0; k < 16; ++k) {
      const std::vector<double> trace = BoardPath::Trace(DataFileStartPose(), rows, k, int(span / 20 + 1));
      for (quint32 i = 0; i < frames; ++i) {
        const int want = std::clamp(int(std::lround(trace[i] * 255.0 / 250.0)), 0, 255);
        QCOMPARE(int(uchar(f[data + int(i) * 16 + k])), want);
      }
    }
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, T(Str::kIxExportDone).arg(seq, out, "fseq").arg(3).arg(frames));
  }

  // An FSEQ's "mf" is offered as the medium when a file of that name lies
  // beside it (whatever folders the name carries); taken only when agreed.
  void fseqSongBesideItIsOfferedAsTheMedium_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("taken") << int(IDOK);
    QTest::newRow("declined") << int(IDCANCEL);
  }
  void fseqSongBesideItIsOfferedAsTheMedium() {
    QFETCH(int, answer);
    CTestWindow w;
    QVERIFY(w.Start());
    QVERIFY(QDir(w.dir.path()).mkdir("show"));
    const QString fseq = w.Path("show/lights.fseq"), song = w.Path("show/tune.mp3");
    WriteRaw(song, "");
    // Version 2, 4 channels, 3 frames of 50 ms, uncompressed; "mf" with a
    // folder of another machine.
    const QByteArray media = "C:\\Shows\\tune.mp3";
    QByteArray f = "PSEQ";
    const int var = 4 + int(media.size()) + 1;
    auto le = [&f](quint32 v, int bytes) { for (int i = 0; i < bytes; ++i) f.append(char(v >> (8 * i) & 0xFF)); };
    le(quint32(32 + var), 2);
    f.append(char(0)).append(char(2));
    le(32, 2);
    le(4, 4);
    le(3, 4);
    f.append(char(50)).append(char(0)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    f += QByteArray(8, '\0');
    le(quint32(var), 2);
    f += "mf" + media + '\0';
    f += QByteArray::fromHex("00ff8040" "40ff8040" "80ff8040");
    WriteRaw(fseq, f);
    AnswerDialog<CImportDlg>(w, [](CImportDlg& d) { QCOMPARE(d.Kind(), FileKind::Fseq); });
    w.ui.fileAnswers = {{fseq}, {w.Path("lights.mdb")}};
    w.ui.boxAnswers = {IDOK, answer};
    Trigger(w, ID_FILE_IMPORT);
    QCOMPARE(w.dlg->m_strDbPath, w.Path("lights.mdb"));
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.ui.messages[1].text, T(Str::kIxOpenSong).arg("tune.mp3"));
    QCOMPARE(w.ui.messages[1].buttons, MsgButtons::OkCancel);
    QCOMPARE(w.dlg->m_bMediaOpened, answer == IDOK);
    if (answer == IDOK) QCOMPARE(w.dlg->m_strMediaPath, song);
  }

  // The dialogs as the operator sees them: every caption whole in both
  // languages, nothing Chinese under English but the data.
  void dialogsSpeakTheLanguageWhole_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("Chinese") << false;
    QTest::newRow("English") << true;
  }
  void dialogsSpeakTheLanguageWhole() {
    QFETCH(bool, english);
    if (english) InstallLanguage(UiLanguage::English);
    ChannelSet ours{};
    for (int k = 0; k < 16; ++k) ours[size_t(k)] = DefaultChannelConfig(k + 1);
    auto check = [english](QDialog& d) {
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      if (english) QCOMPARE(ChineseShown(&d), QStringList());
      QCOMPARE(CaptionsCutShort(&d), QStringList());
    };
    const QByteArray fseq = QByteArray("PSEQ") + QByteArray(28, '\0');
    for (const auto& [kind, bytes] : std::vector<std::pair<std::optional<FileKind>, QByteArray>>{
             {FileKind::Maestro, kMaestro}, {FileKind::Fseq, fseq}, {std::nullopt, "\x01\x02"},
             {FileKind::Blender, "{}"}, {FileKind::VsaCsv, "1,2\n"}}) {
      CImportDlg d(QStringLiteral("/tmp/a.file"), bytes, kind, ours);
      check(d);
    }
    CExportDlg none{QString()};
    check(none);
    CExportDlg song(QStringLiteral("song.mp3"));
    check(song);
  }
};

QTEST_MAIN(TestInterchangeWindow)
#include "tst_interchange_window.moc"
