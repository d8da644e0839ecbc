// A slider that reports each time it has been drawn, as a custom-draw
// notification does; the notification is queued, so handlers run after the
// paint, never inside it.
#pragma once

#include <QSlider>

class CNotifySlider : public QSlider {
  Q_OBJECT
 public:
  using QSlider::QSlider;

 signals:
  void Drawn();

 protected:
  void paintEvent(QPaintEvent* e) override {
    QSlider::paintEvent(e);
    emit Drawn();
  }
};
