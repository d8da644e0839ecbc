/*
 * Draws a mouth pass as a line scaled between its closed and open positions, and puts the same
 * facts into words for screen readers. SetPass copies everything painting needs and requests a
 * repaint, so the caller's pass may go away afterwards.
 */
#include "sound/MouthPreview.h"

#include "res/StringsSound.h"

#include <QPainter>
#include <QPainterPath>

CMouthPreview::CMouthPreview(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(80);
  setFocusPolicy(Qt::StrongFocus);  // reachable by Tab, so that its description is heard
}

void CMouthPreview::SetPass(const MouthPass& pass, int closed, int open) {
  m_pass = pass;
  m_closed = closed;
  m_open = open;
  // Counts the steps from exactly closed to anything else: with closed at 125, the samples 125,
  // 140, 125, 150 make two openings. A pass that begins open does not count its first one.
  int opens = 0;
  for (size_t i = 1; i < pass.samples.size(); ++i)
    opens += pass.samples[i] != closed && pass.samples[i - 1] == closed ? 1 : 0;
  setAccessibleDescription(Str::T(Str::kMouthPreviewSays)
                               .arg(pass.startMs / 1000.0, 0, 'f', 2)
                               .arg((pass.startMs + qint64(pass.samples.size()) * 20) / 1000.0, 0, 'f', 2)
                               .arg(opens));
  update();
}

void CMouthPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().mid().color());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // Both divisions below depend on this: one sample would make n zero, and equal positions would
  // make the share's divisor zero.
  if (m_pass.samples.size() < 2 || m_open == m_closed) {
    p.setPen(palette().text().color());
    p.drawText(rect(), Qt::AlignCenter, Str::T(Str::kMouthPreviewEmpty));
    return;
  }
  const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
  const double n = double(m_pass.samples.size() - 1);
  QPainterPath path;
  for (size_t i = 0; i < m_pass.samples.size(); ++i) {
    // The signed division also serves a mouth that opens towards lower numbers: closed 200, open
    // 100 and sample 150 give -50 / -100 = 0.5.
    const double share = (m_pass.samples[i] - m_closed) / double(m_open - m_closed);
    const QPointF pt(r.left() + r.width() * double(i) / n, r.bottom() - r.height() * share);
    if (i == 0) path.moveTo(pt);
    else path.lineTo(pt);
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(palette().highlight().color(), 1.5));
  p.drawPath(path);
  p.setPen(palette().text().color());
  p.drawText(r, Qt::AlignLeft | Qt::AlignBottom, QString::number(m_pass.startMs / 1000.0, 'f', 2) + " s");
  p.drawText(r, Qt::AlignRight | Qt::AlignBottom,
             QString::number((m_pass.startMs + qint64(m_pass.samples.size()) * 20) / 1000.0, 'f', 2) + " s");
}
