// The 拍 choice beside "间隔时间" in the main window: the step time of 添加,
// 插入 and 修改 given in beats of the sequence file's beat grid
// (sequence/BeatSteps.h). The choice the operator made last is the one used:
// a number of beats (½, 1, 2, 4 or a typed one) until the interval is typed
// or its slider moved, which returns to milliseconds. With beats, the
// interval field shows the milliseconds the next row gets.
#pragma once

#include "sequence/BeatSteps.h"

#include <QObject>

class CPelmoraDlg;
class QComboBox;

class CBeatStepGlue : public QObject {
  Q_OBJECT
 public:
  explicit CBeatStepGlue(CPelmoraDlg& dlg);

  // Before a row takes the interval: with beats, the field is set to the
  // step time they give now. False when beats are chosen but the file has no
  // grid (said, and milliseconds chosen again).
  bool BeforeUse();
  // A row took the interval: the drift goes to the next, which the field shows.
  void Took();
  // With beats, the field shows their step time again (after a line's step
  // time was loaded into it).
  void Show();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  void Choose(std::optional<double> beats);
  void ChooseTyped();
  void BackToMs();
  std::optional<BeatGrid> Grid() const;

  CPelmoraDlg& m_dlg;
  QComboBox* m_box = nullptr;
  CBeatSteps m_steps;
};

// The window's glue (none before the window is built).
CBeatStepGlue* BeatStepsOf(CPelmoraDlg& dlg);
