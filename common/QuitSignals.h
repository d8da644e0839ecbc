// SIGTERM and SIGINT, turned into a call on the Qt event loop so that a
// program can end cleanly when told to stop (the virtual board removing its
// link, pelmora --play between two messages).
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QSocketNotifier;

class CQuitSignals : public QObject {
  Q_OBJECT
 public:
  explicit CQuitSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
  ~CQuitSignals() override;  // restores the default handlers
  // `signal` (SIGHUP: a show read again) reaches onSignal too.
  void Catch(int signal);

 private:
  void OnPipe();
  std::function<void(int)> m_onSignal;
  QSocketNotifier* m_notifier = nullptr;
  std::vector<int> m_caught;
};
