// A slider that reports each time it has been drawn, as a custom-draw
// notification does; the notification is queued, so handlers run after the
// paint, never inside it. With tick marks on, it spaces them itself: the tick
// interval follows the range and the slider's length (app/SliderTicks.h), so
// a paint costs the same for 0..250 as for INT_MIN..INT_MAX.
#pragma once

#include <QSlider>

class CNotifySlider : public QSlider {
  Q_OBJECT
 public:
  using QSlider::QSlider;

  // Ticks at least `minGap` pixels apart from now on, kept so through every
  // change of range or size. 0 leaves the tick interval to the caller.
  void SetAutoTickGap(int minGap);
  // Pixels the range is spread over (the track less the handle), as the
  // style places ticks and the handle.
  int TrackPixels() const;

 signals:
  void Drawn();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void sliderChange(SliderChange change) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void UpdateTickInterval();
  int m_nAutoTickGap = 0;
};
