/*
 * Reads a number of beats from text and gives step times in multiples of 20 ms. Next previews a
 * row without using up the drift, and Took stores what its rounding left; both go through Ideal,
 * which clears the drift when the grid's period changes.
 */
#include "sequence/BeatSteps.h"

#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int kStepMs = 20;
constexpr double kFewestBeats = 1.0 / 16, kMostBeats = 64;
}  // namespace

std::optional<double> CBeatSteps::Parse(const QString& text) {
  static const QRegularExpression number(
      QStringLiteral("^\\s*(?:(\\d*)\\s*½|(\\d+)\\s*/\\s*(\\d+)|(\\d+(?:\\.\\d+)?|\\.\\d+))\\s*\\D*$"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return std::nullopt;
  double beats = 0;
  if (m.capturedStart(4) >= 0) {
    beats = m.captured(4).toDouble();
  } else if (m.capturedStart(2) >= 0) {
    const double d = m.captured(3).toDouble();
    if (d == 0) return std::nullopt;
    beats = m.captured(2).toDouble() / d;
  } else {
    beats = m.captured(1).toDouble() + 0.5;  // "½", "1½"
  }
  if (!(beats >= kFewestBeats && beats <= kMostBeats)) return std::nullopt;
  return beats;
}

void CBeatSteps::SetBeats(std::optional<double> beats) {
  if (beats != m_beats) m_drift = 0;
  m_beats = beats;
}

double CBeatSteps::Ideal(const BeatGrid& grid) {
  if (grid.PeriodMs() != m_period) {
    m_period = grid.PeriodMs();
    m_drift = 0;
  }
  return *m_beats * m_period + m_drift;
}

int CBeatSteps::Next(const BeatGrid& grid) {
  if (!m_beats || !grid.IsSet()) return 0;
  return int(std::llround(Ideal(grid) / kStepMs)) * kStepMs;
}

void CBeatSteps::Took(const BeatGrid& grid) {
  if (!m_beats || !grid.IsSet()) return;
  const double ideal = Ideal(grid);
  // Half a beat of 500 ms: 250 / 20 = 12.5 rounds to 13, so the row gets 260 and the drift is -10;
  // the next ideal is 240, which leaves 0.
  m_drift = ideal - double(std::llround(ideal / kStepMs) * kStepMs);
}
