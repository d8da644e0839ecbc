// The mouth's curve drawn before it is applied: position (closed at the
// bottom, open at the top) over media time, with the span's start and end.
#pragma once

#include "sound/MouthPass.h"

#include <QWidget>

class CMouthPreview : public QWidget {
  Q_OBJECT
 public:
  explicit CMouthPreview(QWidget* parent = nullptr);
  void SetPass(const MouthPass& pass, int closed, int open);
  const MouthPass& Pass() const { return m_pass; }
  QSize sizeHint() const override { return {520, 120}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  MouthPass m_pass;
  int m_closed = 0, m_open = 0;
};
