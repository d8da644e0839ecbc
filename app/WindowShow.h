// The window's 演出: a show file run in the window (演出 → 打开演出…), through
// the show's runner (showlist/ShowRunner.h) over a deck of the window's one
// play session (showlist/WindowDeck.h), shown in the 演出 window
// (showlist/ShowPanel.h). The schedule reads the local clock; each key
// trigger becomes a key of the main window, unless the program already uses
// that key (then it is refused and said). 演出 → 重新载入 reads the file
// again, keeping what plays until its end. The window holds it by one pointer.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class CPelmoraDlg;
class CShowPanel;
class CShowRunner;
class CWindowDeck;
class QShortcut;
class QTimer;

class CWindowShow : public QObject {
  Q_OBJECT
 public:
  explicit CWindowShow(CPelmoraDlg& dlg);
  ~CWindowShow() override;

  // Runs the show file at `path`; false, with the refusal said, when it is refused.
  bool Open(const QString& path);
  void Reload();
  CShowRunner* Runner() { return m_runner.get(); }
  CShowPanel* Panel() { return m_panel; }

 private:
  class Host;
  void SetKeys();
  void Say(const QString& text);

  CPelmoraDlg& m_dlg;
  QString m_file;
  std::unique_ptr<Host> m_host;
  std::unique_ptr<CWindowDeck> m_deck;
  std::unique_ptr<CShowRunner> m_runner;
  CShowPanel* m_panel = nullptr;
  QTimer* m_tick;
  std::vector<QShortcut*> m_keys;
};

// 演出 → 打开演出…: a file chosen, run, its window shown.
void OnOpenShow(CPelmoraDlg& dlg);
// 演出 → 重新载入.
void OnReloadShow(CPelmoraDlg& dlg);
// Why `key` (as a show file writes it) cannot be a trigger in the window:
// unreadable, or a key the window already uses (its name); empty: it can.
QString KeyTriggerRefusal(CPelmoraDlg& dlg, const QString& key);
