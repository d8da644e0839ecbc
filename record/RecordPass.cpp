#include "record/RecordPass.h"

#include "sequence/BoardPath.h"

CRecordPass::CRecordPass(quint16 armedMask, qint64 startMs) : m_armed(armedMask), m_start(startMs) {
  m_path.startMs = startMs;
  for (int ch = 0; ch < 16; ++ch)
    if (armedMask & (1u << ch)) m_path.channels.push_back(ch);
  m_path.samples.resize(m_path.channels.size());
}

void CRecordPass::Sample(qint64 nowMs, const Pose& inputs) {
  if (nowMs < m_start) return;
  const int upTo = int((nowMs - m_start) / BoardPath::kSampleMs);  // the last grid point passed
  if (upTo < m_count) return;
  const int from = m_count;
  for (size_t k = 0; k < m_path.channels.size(); ++k) {
    std::vector<double>& s = m_path.samples[k];
    const double now = inputs[size_t(m_path.channels[k])];
    const double last = s.empty() ? now : s.back();
    const int gap = upTo - from + 1;  // points to add; the last is `now`
    for (int i = 1; i <= gap; ++i) s.push_back(s.empty() ? now : last + (now - last) * i / gap);
  }
  m_count = upTo + 1;
}

PassMerge CRecordPass::Merge(const std::vector<MotionRecord>& rows, int tolerance,
                             const std::vector<Ease>& eases) const {
  ReduceLimits limits;
  limits.tolerance = tolerance;
  return MergePass(rows, m_path, limits, eases);
}
