// The channel settings in config.ini: the default file byte for byte, reading
// and writing one channel, and the main window applying the file at start-up.
#include "app/Gbk.h"
#include "app/PelmoraDlg.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/Strings.h"
#include "res/StringsConfig.h"
#include "res/Templates.h"
#include "support/Files.h"
#include "support/Pty.h"
#include "support/ScriptedUi.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The names as the GBK bytes existing files hold.
const QByteArray kTongDao("\xCD\xA8\xB5\xC0");                  // 通道
const QByteArray kName("\xC3\xFB\xB3\xC6");                     // 名称
const QByteArray kMinLimit("\xD7\xEE\xD0\xA1\xBC\xAB\xCF\xDE");  // 最小极限
const QByteArray kMaxLimit("\xD7\xEE\xB4\xF3\xBC\xAB\xCF\xDE");  // 最大极限
const QByteArray kCentre("\xD6\xD0\xCE\xBB");                   // 中位

QByteArray DefaultFileBytes() {
  QByteArray out;
  for (int k = 1; k <= 16; ++k) {
    const QByteArray section = kTongDao + QByteArray::number(k);
    out += "[" + section + "]\r\n";
    out += kName + "=" + section + "\r\n";
    out += kMaxLimit + "=250\r\n";
    out += kMinLimit + "=0\r\n";
    out += kCentre + "=125\r\n";
  }
  return out;
}


// The default file with one channel's lines replaced (an empty list drops
// the section).
QByteArray DefaultFileWith(int k, const QList<QByteArray>& lines) {
  QByteArray out;
  for (int j = 1; j <= 16; ++j) {
    const QByteArray section = kTongDao + QByteArray::number(j);
    if (j != k) {
      out += "[" + section + "]\r\n" + kName + "=" + section + "\r\n" + kMaxLimit + "=250\r\n" + kMinLimit +
             "=0\r\n" + kCentre + "=125\r\n";
    } else if (!lines.isEmpty()) {
      out += "[" + section + "]\r\n";
      for (const QByteArray& l : lines) out += l + "\r\n";
    }
  }
  return out;
}

struct Window {
  QTemporaryDir dir;
  CPty pty;
  CScriptedUi ui;
  std::unique_ptr<CPelmoraDlg> dlg;

  bool Start(const QString& configDir = QString()) {
    StartupOptions o;
    o.configDir = configDir.isEmpty() ? dir.path() : configDir;
    o.dataDir = dir.path();
    o.portDevice = pty.SlavePath();
    dlg = std::make_unique<CPelmoraDlg>(o);
    return dlg->Create();
  }
  QSlider* Slider(int k) const { return qobject_cast<QSlider*>(dlg->GetDlgItem(ChannelSliderId(k))); }
  QString Value(int k) const { return dlg->GetDlgItemText(ChannelValueEditId(k)); }
  QString Label(int k) const { return dlg->GetDlgItemText(ChannelLabelId(k)); }
};
}  // namespace

class TestChannelConfig : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(ToGbk(ChannelSection(12)), kTongDao + "12");
    QCOMPARE(DefaultFileBytes().count("\r\n"), 80);
  }

  // A new store builds the default file, whatever stood at the path before.
  void defaultFile_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("no file") << QByteArray("<missing>");
    QTest::newRow("other content") << QByteArray("[x]\r\ny=1\r\n[") + kTongDao + "1]\r\n" + kCentre + "=7\r\n";
  }

  void defaultFile() {
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    if (before != "<missing>") WriteRaw(path, before);
    QVERIFY(WriteDefaultConfig(path));
    QCOMPARE(ReadRaw(path), DefaultFileBytes());
  }

  void defaultFileAppearsWhole() {
    // A first start cut short left a half-built file under the building name.
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteRaw(path + ".building", QByteArray("[") + kTongDao + "1]\r\n");
    QVERIFY(WriteDefaultConfig(path));
    QCOMPARE(ReadRaw(path), DefaultFileBytes());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"});
  }

  void defaultFileUnwritable() {
    QTemporaryDir dir;
    QVERIFY(!WriteDefaultConfig(dir.filePath("missing/config.ini")));
    QVERIFY(QDir(dir.path()).isEmpty());
  }

  void readChannel_data() {
    QTest::addColumn<QByteArray>("section");  // the lines after the header; "<none>": no section
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minLimit");
    QTest::addColumn<int>("maxLimit");
    QTest::addColumn<int>("centre");
    QTest::newRow("all four") << kName + "= " + ToGbk(QString::fromUtf8("左臂")) + " \r\n" + kMinLimit + "=-3\r\n" + kMaxLimit + "=300\r\n" + kCentre +
                                     "=90\r\n"
                              << QString::fromUtf8("左臂") << -3 << 300 << 90;
    QTest::newRow("no section") << QByteArray("<none>") << QString() << 0 << 0 << 0;
    QTest::newRow("no upper limit") << kMinLimit + "=40\r\n" + kCentre + "=60\r\n" << QString() << 40 << 0 << 60;
    QTest::newRow("values that are not numbers") << kMaxLimit + "=abc\r\n" + kCentre + "=\r\n" << QString() << 0
                                                 << 0 << 0;
  }

  void readChannel() {
    QFETCH(QByteArray, section);
    QFETCH(QString, name);
    QFETCH(int, minLimit);
    QFETCH(int, maxLimit);
    QFETCH(int, centre);
    QTemporaryDir dir;
    QByteArray file = "[" + kTongDao + "2]\r\n" + kCentre + "=1\r\n";
    if (section != "<none>") file += "[" + kTongDao + "3]\r\n" + section;
    file += "[" + kTongDao + "4]\r\n" + kMaxLimit + "=9\r\n";
    WriteRaw(dir.filePath("config.ini"), file);
    CIniFile ini;
    ini.SetFileName(dir.filePath("config.ini"));
    const ChannelConfig c = ReadChannelConfig(ini, ChannelSection(3));
    QCOMPARE(c.name, name);
    QCOMPARE(c.minLimit, minLimit);
    QCOMPARE(c.maxLimit, maxLimit);
    QCOMPARE(c.centre, centre);
  }

  // Start-up in an empty folder writes the default file and applies it.
  void startupWritesAndAppliesDefaults() {
    Window w;
    QVERIFY(w.Start());
    QCOMPARE(ReadRaw(w.dir.filePath("config.ini")), DefaultFileBytes());
    QCOMPARE(w.dlg->m_strConfigPath, w.dir.filePath("config.ini"));
    QCOMPARE(w.dlg->m_iniFile.FileName(), w.dir.filePath("config.ini"));
    for (int k = 1; k <= 16; ++k) {
      QCOMPARE(w.Label(k), QString::fromUtf8("通道") + QString::number(k));
      QCOMPARE(w.Slider(k)->minimum(), 0);
      QCOMPARE(w.Slider(k)->maximum(), 250);
      QCOMPARE(w.Slider(k)->value(), 125);
      QCOMPARE(w.Value(k), QString("125"));
      QCOMPARE(w.dlg->m_nPosCh[size_t(k - 1)], 125);
    }
    QVERIFY(w.ui.messages.isEmpty());
  }

  // One channel of an otherwise default file, as the window shows it.
  void startupAppliesFile_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("sliderMin");
    QTest::addColumn<int>("sliderMax");
    QTest::addColumn<int>("sliderPos");
    QTest::addColumn<QString>("value");
    QTest::newRow("renamed") << 3 << QList<QByteArray>{kName + "=" + ToGbk(QString::fromUtf8("左臂")),
                                                       kMaxLimit + "=200", kMinLimit + "=20", kCentre + "=110"}
                             << QString::fromUtf8("左臂") << 20 << 200 << 110 << "110";
    QTest::newRow("section missing") << 5 << QList<QByteArray>{} << QString() << 0 << 0 << 0 << "0";
    QTest::newRow("centre above the upper limit")
        << 16 << QList<QByteArray>{kName + "=x", kMaxLimit + "=250", kMinLimit + "=0", kCentre + "=300"} << "x"
        << 0 << 250 << 250 << "300";
    QTest::newRow("centre below the lower limit")
        << 1 << QList<QByteArray>{kName + "=x", kMaxLimit + "=250", kMinLimit + "=10", kCentre + "=-4"} << "x"
        << 10 << 250 << 10 << "-4";
    QTest::newRow("upper limit missing") << 8 << QList<QByteArray>{kMinLimit + "=-30", kCentre + "=-10"}
                                         << QString() << -30 << 0 << -10 << "-10";
    // A lower limit above the upper one pins the slider at the lower limit.
    QTest::newRow("lower limit above the upper")
        << 9 << QList<QByteArray>{kName + "=x", kMaxLimit + "=100", kMinLimit + "=200", kCentre + "=150"} << "x"
        << 200 << 200 << 200 << "150";
  }

  void startupAppliesFile() {
    QFETCH(int, channel);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QString, label);
    QFETCH(int, sliderMin);
    QFETCH(int, sliderMax);
    QFETCH(int, sliderPos);
    QFETCH(QString, value);
    Window w;
    const QByteArray file = DefaultFileWith(channel, lines);
    WriteRaw(w.dir.filePath("config.ini"), file);
    QVERIFY(w.Start());
    QCOMPARE(w.Label(channel), label);
    QCOMPARE(w.Slider(channel)->minimum(), sliderMin);
    QCOMPARE(w.Slider(channel)->maximum(), sliderMax);
    QCOMPARE(w.Slider(channel)->value(), sliderPos);
    QCOMPARE(w.Value(channel), value);
    // The neighbours keep the defaults, and start-up never writes the file.
    const int other = channel == 1 ? 2 : channel - 1;
    QCOMPARE(w.Label(other), QString::fromUtf8("通道") + QString::number(other));
    QCOMPARE(w.Slider(other)->maximum(), 250);
    QCOMPARE(w.Value(other), QString("125"));
    QCOMPARE(ReadRaw(w.dir.filePath("config.ini")), file);
  }

  // No file can be made: every channel takes the missing-key defaults, quietly.
  void startupWithoutWritableConfig() {
    Window w;
    QVERIFY(w.Start(w.dir.filePath("missing")));
    QVERIFY(!QFileInfo::exists(w.dir.filePath("missing")));
    for (int k = 1; k <= 16; ++k) {
      QCOMPARE(w.Label(k), QString());
      QCOMPARE(w.Slider(k)->maximum(), 0);
      QCOMPARE(w.Value(k), QString("0"));
    }
    QVERIFY(w.ui.messages.isEmpty());
  }

  // One "修改" is one replacement of the file: writers killed at random
  // moments, over and over, leave the channel wholly old or wholly new and
  // the rest of the file as it was.
  void killedWriterNeverLeavesHalfAChannel() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QString section = ChannelSection(7);
    const ChannelConfig a = DefaultChannelConfig(7);
    ChannelConfig b;
    b.name = QString::fromUtf8("右膝");
    b.maxLimit = 200;
    b.minLimit = 20;
    b.centre = 90;
    const QByteArray fileA = DefaultFileBytes();
    const QByteArray fileB = DefaultFileWith(7, {kName + "=" + ToGbk(b.name), kMaxLimit + "=200",
                                                 kMinLimit + "=20", kCentre + "=90"});
    WriteRaw(path, fileA);

    // How long one write takes here, to spread the kills over the first three.
    QElapsedTimer timer;
    timer.start();
    CIniFile probe;
    probe.SetFileName(path);
    for (int i = 0; i < 4; ++i) QVERIFY(WriteChannelConfig(probe, section, a));
    const int spreadUs = int(std::clamp<qint64>(timer.nsecsElapsed() / 1000 * 3 / 4, 200, 100000));

    std::mt19937 rng(std::random_device{}());
    int changed = 0;
    for (int round = 0; round < 100; ++round) {
      int ready[2];
      QCOMPARE(::pipe(ready), 0);
      const pid_t pid = ::fork();
      QVERIFY(pid >= 0);
      if (pid == 0) {
        ::close(ready[0]);
        CIniFile ini;
        ini.SetFileName(path);
        if (::write(ready[1], "r", 1) != 1) ::_exit(1);
        for (unsigned i = 0;; ++i) WriteChannelConfig(ini, section, (i + unsigned(round)) % 2 ? b : a);
      }
      ::close(ready[1]);
      char c;
      QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));  // the loop starts
      ::usleep(useconds_t(std::uniform_int_distribution<int>(0, spreadUs)(rng)));
      ::kill(pid, SIGKILL);
      int status = 0;
      QCOMPARE(::waitpid(pid, &status, 0), pid);
      ::close(ready[0]);
      QVERIFY(WIFSIGNALED(status));
      const QByteArray now = ReadRaw(path);
      if (now != fileA && now != fileB) {
        CIniFile left;
        left.SetFileName(path);
        const ChannelConfig c = ReadChannelConfig(left, section);
        QFAIL(qPrintable(QStringLiteral("kill %1 left channel 7 as %2, %3..%4, %5")
                             .arg(round)
                             .arg(c.name)
                             .arg(c.minLimit)
                             .arg(c.maxLimit)
                             .arg(c.centre)));
      }
      changed += now == fileB;
      // The temporary file of the write cut short.
      for (const QString& left : QDir(dir.path()).entryList({"config.ini.*"}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(left));
    }
    qInfo("%d of 100 kills left the new channel, the others the old one", changed);
  }

  // One load of config.ini per operation, not one per key.
  void oneLoadPerOperation() {
    Window w;
    QVERIFY(w.Start());
    const QString path = w.dir.filePath("config.ini");
    CIniFile ini;
    ini.SetFileName(path);
    QCOMPARE(OpensDuring(path, [&] { ReadAllChannelConfigs(ini); }), 1);
    QCOMPARE(OpensDuring(path, [&] { ReadChannelConfig(ini, ChannelSection(3)); }), 1);
    QCOMPARE(OpensDuring(path, [&] { QVERIFY(WriteChannelConfig(ini, ChannelSection(3), DefaultChannelConfig(3))); }),
             1);
    QCOMPARE(OpensDuring(path, [&] { w.dlg->LoadChannelConfigs(); }), 1);
  }

  // A config.ini that is there but gives none of the 16 channel sections is
  // said once at start-up, naming the file and what is wrong; the file stays
  // as it is and the channels take the missing-key defaults.
  void unusableConfigIsSaidOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");  // the file's content, for the kinds that are files
    QTest::addColumn<QString>("reason");    // the reason given, or its start
    const QString s = Str::T(Str::kIniNotRegular);
    const QString cannotOpen = Str::T(Str::kIniCannotOpen);
    const QString tooLarge = Str::T(Str::kIniTooLarge);
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder utf8(QStringEncoder::Utf8);
    const QString text = FromGbk(DefaultFileBytes());
    QByteArray random(4096, Qt::Uninitialized);
    std::mt19937 rng(14);
    for (char& c : random) c = char(rng() & 0xFF);
    QTest::newRow("empty") << "file" << QByteArray() << Str::T(Str::kConfigEmpty);
    QTest::newRow("random bytes") << "file" << random << Str::T(Str::kConfigNotText);
    QTest::newRow("UTF-16") << "file" << QByteArray(utf16(text)) << Str::T(Str::kConfigUtf16);
    QTest::newRow("UTF-8") << "file" << QByteArray(utf8(text)) << Str::T(Str::kConfigUtf8);
    QTest::newRow("other sections only") << "file" << ToGbk(QString::fromUtf8("[串口]\r\n端口=/dev/ttyUSB0\r\n"))
                                         << Str::T(Str::kConfigNoChannels);
    QTest::newRow("a folder") << "folder" << QByteArray() << s.arg(Str::T(Str::kIniKindDirectory));
    QTest::newRow("a pipe") << "pipe" << QByteArray() << s.arg(Str::T(Str::kIniKindPipe));
    QTest::newRow("a link to /dev/zero") << "zero" << QByteArray() << s.arg(Str::T(Str::kIniKindDevice));
    QTest::newRow("larger than 1 MiB") << "file" << DefaultFileBytes() + QByteArray(kMaxIniFileBytes, '\n')
                                       << tooLarge.left(tooLarge.indexOf(u'%'));
    QTest::newRow("mode 0200, read as another user")
        << "write-only" << DefaultFileBytes() << cannotOpen.left(cannotOpen.indexOf(u'%'));
  }

  void unusableConfigIsSaidOnce() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Window w;
    const QString path = w.dir.filePath("config.ini");
    const QByteArray name = QFile::encodeName(path);
    if (kind == "file" || kind == "write-only") WriteRaw(path, bytes);
    if (kind == "folder") QVERIFY(QDir(w.dir.path()).mkdir("config.ini"));
    if (kind == "pipe") QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    if (kind == "zero") QVERIFY(QFile::link("/dev/zero", path));
    std::optional<CAsOtherUser> as;
    if (kind == "write-only") {
      // The whole start-up runs as that user: its folder and port are its own.
      QVERIFY(MakeWriteOnly(path));
      QVERIFY(CAsOtherUser::Own(w.dir.path()));
      QVERIFY(CAsOtherUser::Own(w.pty.SlavePath()));
      QVERIFY(as.emplace().ok());
    }
    CPipeWatch watch(path);  // a start-up waiting on the pipe would be set free, and fail here
    QVERIFY(w.Start());
    QVERIFY(!watch.End());
    as.reset();

    QCOMPARE(w.ui.messages.size(), 1);
    const ShownMessage& m = w.ui.messages[0];
    QCOMPARE(m.icon, MsgIcon::Warning);
    QCOMPARE(m.buttons, MsgButtons::Ok);
    const QString message = Str::T(Str::kConfigUnusable);
    QVERIFY2(m.text.startsWith(message.left(message.indexOf("%2")).arg(path) + reason), qPrintable(m.text));
    // The channels as with no sections: no names, range 0..0.
    for (int k : {1, 16}) {
      QCOMPARE(w.Label(k), QString());
      QCOMPARE(w.Slider(k)->minimum(), 0);
      QCOMPARE(w.Slider(k)->maximum(), 0);
      QCOMPARE(w.Value(k), QString("0"));
    }
    // The file is as it was.
    struct stat st {};
    QCOMPARE(::lstat(name.constData(), &st), 0);
    if (kind == "file" || kind == "write-only") QCOMPARE(ReadRaw(path), bytes);
    if (kind == "write-only") QCOMPARE(int(st.st_mode & 0777), 0200);
    if (kind == "folder") QVERIFY(S_ISDIR(st.st_mode));
    if (kind == "pipe") QVERIFY(S_ISFIFO(st.st_mode));
    if (kind == "zero") QCOMPARE(QFileInfo(path).symLinkTarget(), QString("/dev/zero"));
    QVERIFY(!QFileInfo::exists(path + ".building"));

    // Said once: taking the settings over again says nothing.
    w.dlg->LoadChannelConfigs();
    QCOMPARE(w.ui.messages.size(), 1);
  }

  // A file holding at least one channel section is used as it is, quietly.
  void oneChannelSectionIsEnough() {
    Window w;
    WriteRaw(w.dir.filePath("config.ini"), "[" + kTongDao + "9]\r\n" + kCentre + "=60\r\n");
    QVERIFY(w.Start());
    QVERIFY(w.ui.messages.isEmpty());
    QCOMPARE(w.Value(9), QString("60"));
  }

  // A reload takes the file as it is now.
  void reloadFollowsTheFile() {
    Window w;
    QVERIFY(w.Start());
    WriteRaw(w.dir.filePath("config.ini"),
             DefaultFileWith(4, {kName + "=new", kMaxLimit + "=180", kMinLimit + "=30", kCentre + "=60"}));
    w.dlg->m_nValueCh[3] = 999;
    w.dlg->LoadChannelConfigs();
    QCOMPARE(w.Label(4), QString("new"));
    QCOMPARE(w.Slider(4)->minimum(), 30);
    QCOMPARE(w.Slider(4)->maximum(), 180);
    QCOMPARE(w.Slider(4)->value(), 60);
    QCOMPARE(w.Value(4), QString("60"));
  }
};

QTEST_MAIN(TestChannelConfig)
#include "tst_channelconfig.moc"
