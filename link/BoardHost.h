// What the board connection (link/BoardConnection.h) needs of the main
// window, and nothing more: the window its messages and dialogs belong to,
// the board writer's record of what the board holds, the config file its
// choice is remembered in, and the window's way of running a menu command.
// The window's side is link/BoardGlue.cpp.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

class CBoardHost {
 public:
  virtual ~CBoardHost() = default;

  // The parent of the connection's messages and dialogs (and of the connection).
  virtual QWidget* Window() = 0;
  // Positions of these channel indices never reached the board: each is sent again.
  virtual void MarkNotSent(const QList<int>& channels) = 0;
  // After a (re)connection the board may have restarted: every channel is sent again.
  virtual void MarkAllNotSent() = 0;
  virtual QString ConfigPath() = 0;
  // A menu item's command, run as the window runs the commands of its menus.
  virtual void RunMenuCommand(const std::function<void()>& command) = 0;
};
