// The board connection beyond start-up: the "串口" menu (choose a device,
// type any path, disconnect), the choice remembered in config.ini, a lost
// device watched for and reopened when it comes back, and what the operator
// hears about a board that does not keep up. After every (re)connection each
// channel counts as not yet sent, since the board may have restarted.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "link/BoardHost.h"
#include "link/SerialDevices.h"

#include <ctime>
#include <memory>

class CMSComm;
class QAction;
class QFileSystemWatcher;
class QMenu;
class QTimer;

// The line settings and first read of the start-up sequence, for any opening.
void ConfigureBoardLine(CMSComm& comm);

// Writes `name` as config.ini's "端口" key of `section` ("串口", board 1's,
// when empty) through the INI store, every other byte of the file kept.
// Returns why it failed, empty on success. A file that exists but cannot be
// read is not written (the store would replace it with the key alone).
QString SavePortChoice(const QString& configPath, const QString& name, const QString& section = QString());

// A device's name where there is little room (the menu's caption): the path
// below /dev ("ttyUSB0", "pts/3"), else the file's name.
QString PortShortName(const QString& device);

// Whether two paths lead to the same device (symlinks followed).
bool SameDevice(const QString& a, const QString& b);

// Whether a lost device may be reopened through `path` now that it is there
// again, the loss having happened at `lostAt` (CLOCK_REALTIME_COARSE, the
// clock of file times). A pseudo-terminal's number is reused by whatever
// terminal opens next, so a pseudo-terminal is reopened only through a link
// made (or remade) since the loss, as a board that came back makes it; a
// bare /dev/pts/N, or an old link whose number came back, leads to some other
// program's terminal. Any other device may be reopened (an adapter plugged
// in again gets its node and links made anew).
bool MayReopen(const QString& path, const struct timespec& lostAt);
bool IsPseudoTerminal(const QString& path);  // symlinks followed

// The devices of the "串口" menu, in an order that holds while the program
// runs: first those met in this run (`met`, in the order first met) that the
// system does not list (pseudo-terminals, links, a device gone), then the
// system's devices (`listed`) by path. Connecting, disconnecting, losing or
// choosing a device moves none of them.
QStringList PortMenuOrder(const QStringList& met, const QList<SerialDevice>& listed);

class CBoardConnection : public QObject {
  Q_OBJECT
 public:
  // A child of the host's window; everything it needs of the window goes through `host`.
  CBoardConnection(std::unique_ptr<CBoardHost> host, CMSComm* comm);

  // The board this connection is for. Board 1 (the default) is "[串口]"
  // 端口 and the captions it always had; a board k of 2..8 remembers its
  // choice as "[板k]" 端口 and names itself (its 名称, else "板 k") in the
  // menu's caption, the port dialog's title and what it says.
  void SetBoard(int number, const QString& name);
  int Board() const { return m_boardNumber; }

  // Lists the devices present at the top of `menu` each time it opens, and
  // shows the state in its caption, until the menu is detached (another
  // board's connection takes the menu).
  void AttachMenu(QMenu* menu);
  void DetachMenu();
  QMenu* Menu() const { return m_menu; }
  bool IsOpen() const;

  // A device item or a typed name: opens it (the port in use stays when that
  // fails) and remembers it in config.ini.
  void ChoosePort(const QString& name);
  void OnOtherPort();   // "其他端口…"
  void OnDisconnect();  // "断开"
  void OnPortLost(const QString& why);
  // At start the port remembered from this menu could not be opened (`why`):
  // the program goes on without it, says so once, and watches for it as for
  // a lost port, connecting when it appears.
  void StartWithoutRememberedPort(const QString& why);

  // A lost device is tried again once a second until it opens, and at once
  // when its folder changes (a link put back, an adapter plugged in), but
  // never twice within a second.
  static constexpr int kWatchPeriodMs = 1000;
  bool IsWatching() const;
  QString WatchedDevice() const { return m_watched; }

  // The devices connected in this run, the latest first: they stay in the
  // menu after "断开" and are offered by "其他端口…".
  QStringList UsedDevices() const { return m_used; }
  // The menu's own caption: the device connected, or not connected.
  void ShowState();

 signals:
  // Connected, disconnected, lost or watched for: the state ShowState shows.
  void StateChanged();

 private:
  QString Said(const QString& text) const;  // what is said, with the board named beyond board 1
  void Remember(const QString& name);
  void Meet(const QString& name);  // into m_met, unless met already
  void FillMenu();
  void TryReconnect();
  void StopWatching();
  bool WatchFor(const QString& device);  // false for a bare pseudo-terminal, never watched for
  void Connected();

  std::unique_ptr<CBoardHost> m_host;
  QWidget* m_window;  // the host's window
  CMSComm* m_comm;
  QMenu* m_menu = nullptr;
  QList<QAction*> m_listed;  // the device items and their separator, rebuilt at each opening
  QTimer* m_watch;
  QFileSystemWatcher* m_folder;  // the lost device's folder
  QElapsedTimer m_lastTry;       // the last attempt to open the lost device
  QString m_watched;             // the device lost, while it is watched for
  struct timespec m_lostAt {};
  bool m_lostShown = false;  // once per connection
  QStringList m_used;
  QStringList m_met;  // every device used or watched for in this run, in the order first met
  int m_boardNumber = 1;
  QString m_boardName;
};
