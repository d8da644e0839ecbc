// The value box under each channel's slider takes a typed position: Enter or
// leaving the box moves the slider there, held within the channel's limits
// (the slider's range); with live control on, the board follows at the next
// tick. A linked channel's box shows its derived value and takes nothing.
// While the operator types, the transfers leave the box's text alone. A
// click into a box selects its number, so that a typed one replaces it.
// config.ini "[界面]" "滑竿向上增大=1" turns the channel sliders so that up is
// a larger value; without it the lower limit stays at the top.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class CPelmoraDlg;

// The position a typed text asks for, held within lo..hi; none when the text
// is not a whole number.
std::optional<int> TypedPosition(const QString& text, int lo, int hi);

class CValueBoxes : public QObject {
  Q_OBJECT
 public:
  explicit CValueBoxes(CPelmoraDlg& dlg);
  // Channel k's typed position to its slider (k = 1..16).
  void Commit(int k);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CPelmoraDlg& m_dlg;
};

// The channel sliders' direction as config.ini gives it (read afresh).
void ApplySliderDirection(CPelmoraDlg& dlg);
