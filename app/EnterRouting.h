// Where Enter goes in the main window. Only the single-channel test's own
// fields (通道, 指令, 速度) let it reach the window's default button "发送";
// a focused button takes Enter itself, as always. Enter in the interval field
// applies the interval, in the jump field jumps, in the time setting applies
// the period (to live control at once when it is on); anywhere else it does
// nothing, so that confirming a typed value never moves a servo.
#pragma once

#include <QObject>

class CPelmoraDlg;

class CEnterRouting : public QObject {
  Q_OBJECT
 public:
  // Watches `dlg`'s keys for the window's life (the window owns it).
  explicit CEnterRouting(CPelmoraDlg* dlg);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What Enter does with the keyboard focus in control `id` (0: any control
  // that is no edit of the window).
  enum class Route { SendTest, ApplyInterval, Jump, ApplyPeriod, Nothing };
  static Route RouteFor(int id);
  void Run(Route route);
  CPelmoraDlg* m_dlg;
};
