#include "link/BoardConnection.h"

#include "app/Captions.h"

#include "app/UiSeam.h"
#include "config/BoardConfig.h"
#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "link/MSComm.h"
#include "link/PortPathDlg.h"
#include "link/SerialDevices.h"
#include "res/Strings.h"
#include "res/StringsBoards.h"
#include "res/StringsEditor.h"
#include "res/StringsPort.h"
#include "res/Templates.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

QString SavePortChoice(const QString& configPath, const QString& name, const QString& board) {
  const QString section = board.isEmpty() ? Str::Name(Str::kSerialSection) : board;
  const QString key = Str::Name(Str::kSerialPortKey);
  // Through the store's checks alone: a pipe or a device at the path is
  // never opened, and a missing file becomes the default one with this key.
  CIniFile ini;
  UseConfigFile(ini, configPath);
  if (!ini.WriteStrings({{section, key, name}})) return ini.LastWriteError();
  // The store reports nothing itself: what a fresh read finds is the result.
  CIniFile check;
  check.SetFileName(configPath);
  const QString sentinel = QStringLiteral("\x01");
  if (check.GetString(section, key, sentinel) != name) return Str::T(Str::kPortNotStored);
  return {};
}

QString PortShortName(const QString& device) {
  const QString dev = QStringLiteral("/dev/");
  return device.startsWith(dev) ? device.mid(dev.size()) : QFileInfo(device).fileName();
}

bool SameDevice(const QString& a, const QString& b) {
  if (a == b) return true;
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool IsPseudoTerminal(const QString& path) {
  return QFileInfo(path).canonicalFilePath().startsWith(QStringLiteral("/dev/pts/"));
}

bool MayReopen(const QString& path, const struct timespec& lostAt) {
  if (!QFileInfo::exists(path)) return false;
  if (!IsPseudoTerminal(path)) return true;
  // Some link on the way must be younger than the loss.
  QString p = path;
  for (int hop = 0; hop < 16; ++hop) {
    struct stat st {};
    if (::lstat(QFile::encodeName(p).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    const struct timespec& made = st.st_ctim;
    if (made.tv_sec > lostAt.tv_sec || (made.tv_sec == lostAt.tv_sec && made.tv_nsec >= lostAt.tv_nsec)) return true;
    const QString target = QFile::symLinkTarget(p);  // absolute
    if (target.isEmpty()) return false;
    p = target;
  }
  return false;
}

QStringList PortMenuOrder(const QStringList& met, const QList<SerialDevice>& listed) {
  QStringList order;
  for (const QString& m : met)
    if (std::none_of(listed.begin(), listed.end(), [&](const SerialDevice& d) { return SameDevice(d.path, m); }))
      order << m;
  for (const SerialDevice& d : listed) order << d.path;  // ordered by path (ListSerialDevices)
  return order;
}

CBoardConnection::CBoardConnection(std::unique_ptr<CBoardHost> host, CMSComm* comm)
    : QObject(host->Window()),
      m_host(std::move(host)),
      m_window(m_host->Window()),
      m_comm(comm), m_watch(new QTimer(this)), m_folder(new QFileSystemWatcher(this)) {
  m_watch->setInterval(kWatchPeriodMs);
  connect(m_watch, &QTimer::timeout, this, &CBoardConnection::TryReconnect);
  connect(m_folder, &QFileSystemWatcher::directoryChanged, this, &CBoardConnection::TryReconnect);
  // A board that does not keep up is said once per opening of the port.
  connect(m_comm, &CMSComm::Congested, this,
          [this] { Ui().Notify(m_window, Said(Str::T(Str::kPortCongested)), MsgIcon::Warning); });
  // A dropped position never reached the board: the channel is sent again.
  connect(m_comm, &CMSComm::Dropped, this, [this](const QList<int>& channels) { m_host->MarkNotSent(channels); });
}

void CBoardConnection::SetBoard(int number, const QString& name) {
  m_boardNumber = number;
  m_boardName = name;
}

QString CBoardConnection::Said(const QString& text) const {
  return m_boardNumber == 1 ? text : Str::T(Str::kBoardSays).arg(BoardTitle(m_boardNumber, m_boardName), text);
}

bool CBoardConnection::IsOpen() const { return m_comm->GetPortOpen(); }

void CBoardConnection::AttachMenu(QMenu* menu) {
  m_menu = menu;
  connect(menu, &QMenu::aboutToShow, this, &CBoardConnection::FillMenu);
  ShowState();
}

void CBoardConnection::DetachMenu() {
  if (!m_menu) return;
  disconnect(m_menu, &QMenu::aboutToShow, this, &CBoardConnection::FillMenu);
  qDeleteAll(m_listed);
  m_listed.clear();
  m_menu = nullptr;
}

void CBoardConnection::Remember(const QString& name) {
  if (name.isEmpty()) return;
  m_used.erase(std::remove_if(m_used.begin(), m_used.end(), [&](const QString& u) { return SameDevice(u, name); }),
               m_used.end());
  m_used.prepend(name);
  Meet(name);
}

void CBoardConnection::Meet(const QString& name) {
  if (std::none_of(m_met.begin(), m_met.end(), [&](const QString& m) { return SameDevice(m, name); })) m_met << name;
}

void CBoardConnection::ShowState() {
  emit StateChanged();
  if (!m_menu) return;
  const QString device = m_comm->DeviceName();
  if (m_comm->GetPortOpen()) Remember(device);
  const QString shortName = PortShortName(device);
  if (m_boardNumber != 1) {
    const QString title = BoardTitle(m_boardNumber, m_boardName);
    if (m_comm->GetPortOpen())
      SetCaption(m_menu, Str::kBoardPortMenuConnected, CaptionRole::Text, {title, shortName});
    else if (IsWatching())
      SetCaption(m_menu, Str::kBoardPortMenuWaiting, CaptionRole::Text, {title, shortName});
    else
      SetCaption(m_menu, Str::kBoardPortMenuNotConnected, CaptionRole::Text, {title});
  } else if (m_comm->GetPortOpen()) {
    SetCaption(m_menu, Str::kPortMenuConnected, CaptionRole::Text, {shortName});
  } else if (IsWatching()) {
    SetCaption(m_menu, Str::kPortMenuWaiting, CaptionRole::Text, {shortName});
  } else {
    SetCaption(m_menu, Str::kPortMenuNotConnected);
  }
}

void CBoardConnection::FillMenu() {
  qDeleteAll(m_listed);
  m_listed.clear();
  QAction* first = m_menu->actions().value(0);  // "其他端口…"

  const QString current = m_comm->DeviceName();
  const bool open = m_comm->GetPortOpen();
  auto add = [&](const QString& text, const QString& name, bool checked) {
    QString label = text;
    auto* a = new QAction(label.replace(u'&', QStringLiteral("&&")), m_menu);
    a->setCheckable(true);
    a->setChecked(checked);
    connect(a, &QAction::triggered, this, [this, name] {
      m_host->RunMenuCommand([this, name] { ChoosePort(name); });
    });
    m_menu->insertAction(first, a);
    m_listed << a;
  };

  // The device in use (or watched for) is listed by the name it goes by now.
  const QList<SerialDevice> devices = ListSerialDevices();
  const bool live = open || IsWatching();
  if (live) Meet(current);
  for (const QString& path : PortMenuOrder(m_met, devices)) {
    const bool inUse = live && SameDevice(path, current);
    const auto listed =
        std::find_if(devices.begin(), devices.end(), [&](const SerialDevice& d) { return d.path == path; });
    QString name = path, text = path;
    if (listed != devices.end()) {
      const QString about = DescribeSerialDevice(*listed);
      if (!about.isEmpty()) text = path + QStringLiteral("  (") + about + u')';
    } else if (inUse) {
      name = text = current;
    }
    if (inUse && !open) text = Str::T(Str::kPortWaiting).arg(text);
    add(text, name, open && inUse);
  }
  if (m_listed.isEmpty()) {
    auto* none = new QAction(Str::T(Str::kPortNoDevices), m_menu);
    none->setEnabled(false);
    m_menu->insertAction(first, none);
    m_listed << none;
  }
  m_listed << m_menu->insertSeparator(first);
}

void CBoardConnection::ChoosePort(const QString& typed) {
  const QString name = typed.trimmed();
  if (name.isEmpty()) return;
  const QString device = ResolvePortDevice(1, name, QString());
  if (m_comm->GetPortOpen() && SameDevice(device, m_comm->DeviceName())) {
    // The device in use: it stays open (a second opening of it is refused);
    // only the name it goes by changes.
    m_comm->SetDeviceNames(name, QString());
  } else {
    const bool wasOpen = m_comm->GetPortOpen();
    const QString old = m_comm->DeviceName();
    if (!m_comm->OpenDevice(name)) {
      QString text = Str::T(Str::kPortOpenFailed).arg(device, m_comm->LastOpenError());
      if (m_comm->LastOpenDenied()) text += Str::T(Str::kPortDialoutHint);
      if (wasOpen) text += Str::T(Str::kPortKeptOld).arg(old);
      Ui().MessageBox(m_window, Said(text), MsgButtons::Ok, MsgIcon::Warning);
      return;
    }
    ConfigureBoardLine(*m_comm);
  }
  Connected();
  Remember(name);
  ShowState();
  const QString failed =
      SavePortChoice(m_host->ConfigPath(), name, m_boardNumber == 1 ? QString() : BoardSection(m_boardNumber));
  if (!failed.isEmpty())
    Ui().MessageBox(m_window, Said(Str::T(Str::kPortSaveFailed).arg(device, failed)), MsgButtons::Ok,
                    MsgIcon::Warning);
}

void CBoardConnection::OnOtherPort() {
  if (m_comm->GetPortOpen()) Remember(m_comm->DeviceName());
  CPortPathDlg dlg(m_comm->DeviceName(), m_window, m_used);
  if (m_boardNumber != 1)
    dlg.setWindowTitle(Str::T(Str::kBoardPortDialogTitle).arg(BoardTitle(m_boardNumber, m_boardName)));
  if (Ui().RunModal(dlg) != IDOK) return;
  ChoosePort(dlg.Path());
}

// Sending goes nowhere afterwards, as after a lost port; nothing is watched for.
void CBoardConnection::OnDisconnect() {
  if (m_comm->GetPortOpen()) Remember(m_comm->DeviceName());
  StopWatching();
  m_comm->SetPortOpen(false);
  ShowState();
}

void CBoardConnection::StopWatching() {
  m_watch->stop();
  if (!m_folder->directories().isEmpty()) m_folder->removePaths(m_folder->directories());
  m_watched.clear();
  m_lastTry.invalidate();  // the guard is between attempts at one lost device
}

// The port is closed already. The operator hears of it once per connection;
// the device is then watched for, without blocking and without busy polling.
void CBoardConnection::OnPortLost(const QString& why) {
  const bool watch = WatchFor(m_comm->DeviceName());
  ShowState();
  if (m_lostShown) return;
  m_lostShown = true;
  QString text = Str::T(Str::kPortLost) + Str::T(watch ? Str::kPortWillReconnect : Str::kPortNoReconnect);
  if (!why.isEmpty()) text += QStringLiteral("\n(") + why + u')';
  Ui().Notify(m_window, Said(text), MsgIcon::Warning);
}

void CBoardConnection::StartWithoutRememberedPort(const QString& why) {
  const QString device = m_comm->DeviceName();
  const bool watch = WatchFor(device);
  m_lostShown = true;  // said here; once connected, a later loss is said again
  const QString text =
      Str::T(Str::kPortAbsentAtStart).arg(device, why) + Str::T(watch ? Str::kPortWillReconnect : Str::kPortNoReconnect);
  Ui().Notify(m_window, text, MsgIcon::Warning);
}

bool CBoardConnection::WatchFor(const QString& device) {
  // A bare pseudo-terminal never comes back as itself: not watched for.
  if (device.startsWith(QStringLiteral("/dev/pts/"))) return false;
  m_watched = device;
  ::clock_gettime(CLOCK_REALTIME_COARSE, &m_lostAt);
  m_watch->start();
  m_folder->addPath(QFileInfo(m_watched).absolutePath());  // a folder that cannot be watched leaves the timer
  return true;
}

bool CBoardConnection::IsWatching() const { return m_watch->isActive(); }

void CBoardConnection::TryReconnect() {
  if (m_watched.isEmpty()) return;
  if (m_comm->GetPortOpen()) {  // chosen again meanwhile
    StopWatching();
    return;
  }
  // A missing path costs no descriptor, nor does a pseudo-terminal number
  // taken by another program; a path that is there but cannot be opened yet
  // is tried again a second later. (The timer may fire a little early: a
  // tenth of the period is allowed for.)
  if (!MayReopen(m_watched, m_lostAt)) return;
  if (m_lastTry.isValid() && m_lastTry.elapsed() < kWatchPeriodMs * 9 / 10) return;
  m_lastTry.restart();
  m_comm->SetPortOpen(true);  // the device names are those of the lost port
  if (!m_comm->GetPortOpen()) return;
  ConfigureBoardLine(*m_comm);
  const QString device = m_watched;
  Connected();
  ShowState();
  Ui().Notify(m_window, Said(Str::T(Str::kPortReconnected).arg(device)), MsgIcon::None);
}

// The board may have restarted: every channel counts as not yet sent, and a
// later loss is told again.
void CBoardConnection::Connected() {
  StopWatching();
  m_host->MarkAllNotSent();
  m_lostShown = false;
}
