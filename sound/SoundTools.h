// Motion from the sound in the timeline's bar: "从声音生成…" opens the mouth
// dialog, "检测节拍" finds the tempo and first beat of the open medium and
// offers them for the beat grid (the grid stays editable as a typed one). A
// child of the timeline window; it answers to its host, which it keeps.
#pragma once

#include <QObject>
#include <memory>

class CSoundHost;
class QPushButton;
class QWidget;

class CSoundTools : public QObject {
  Q_OBJECT
 public:
  CSoundTools(std::unique_ptr<CSoundHost> host, QWidget* window);
  ~CSoundTools() override;

  QPushButton* MouthButton() const { return m_mouth; }
  QPushButton* BeatsButton() const { return m_beats; }
  void OpenMouthDialog();
  void DetectBeats();
  void RetranslateUi();

 private:
  bool eventFilter(QObject* watched, QEvent* e) override;  // the window's language change

  std::unique_ptr<CSoundHost> m_host;
  QWidget* m_window;
  QPushButton* m_mouth;
  QPushButton* m_beats;
};
