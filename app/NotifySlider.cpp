#include "app/NotifySlider.h"

#include "app/SliderTicks.h"

#include <QStyle>
#include <QStyleOptionSlider>

void CNotifySlider::SetAutoTickGap(int minGap) {
  m_nAutoTickGap = minGap;
  UpdateTickInterval();
}

int CNotifySlider::TrackPixels() const {
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  const int length = orientation() == Qt::Horizontal ? width() : height();
  return length - style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
}

void CNotifySlider::paintEvent(QPaintEvent* e) {
  QSlider::paintEvent(e);
  emit Drawn();
}

void CNotifySlider::sliderChange(SliderChange change) {
  // Runs before the repaint the change asks for, so no paint sees a range
  // with the interval of the one before.
  if (change == SliderRangeChange) UpdateTickInterval();
  QSlider::sliderChange(change);
}

void CNotifySlider::resizeEvent(QResizeEvent* e) {
  UpdateTickInterval();
  QSlider::resizeEvent(e);
}

void CNotifySlider::UpdateTickInterval() {
  if (m_nAutoTickGap <= 0) return;
  // maximum - minimum in 64 bits: INT_MIN..INT_MAX spans 2^32 - 1 steps.
  const int64_t span = int64_t(maximum()) - int64_t(minimum());
  setTickInterval(TickIntervalFor(span, TrackPixels(), m_nAutoTickGap));
}
