// The window's remote control: OSC and HTTP commands act through the
// window's own handlers, exactly as its buttons and its record list do, so
// that the window shows them.
#pragma once

#include <QString>

class CPelmoraDlg;
struct RemoteOptions;

// Starts the listeners `options` asks for, owned by the window (they end
// with it). Returns why they could not listen, empty when they do (or when
// none was asked for).
QString StartWindowRemote(CPelmoraDlg& dlg, const RemoteOptions& options);
