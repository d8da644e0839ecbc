// The window's remote control: OSC and HTTP commands act through the
// window's own handlers, exactly as its buttons and its record list do, so
// that the window shows them. It reaches the window only through
// CRemoteWindowHost.
#pragma once

#include "remote/RemoteTarget.h"

#include <QString>

class CRemoteWindowHost;
class QObject;
struct RemoteOptions;

// The commands as the window's controls: play is "自动播放" pressed while
// stopped (with no line selected, line 1 is selected first: the button alone
// would ask for a line), stop is the same button while it plays, a line is
// selected as a click selects it.
class CWindowRemoteTarget : public CRemoteTarget {
 public:
  explicit CWindowRemoteTarget(CRemoteWindowHost& window) : m_window(window) {}
  bool Play() override;
  void Stop() override;
  bool SelectLine(int line) override;
  RemoteStatus Status() override;
  void Home() override;           // the 操作 menu's 归位
  void EmergencyStop() override;  // the 操作 menu's 急停

 private:
  CRemoteWindowHost& m_window;
};

// Starts the listeners `options` asks for, driving `window`, owned by
// `owner` (they end with it). Returns why they could not listen, empty when
// they do (or when none was asked for).
QString StartWindowRemote(CRemoteWindowHost& window, QObject* owner, const RemoteOptions& options);
