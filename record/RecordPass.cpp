/*
 * Turns irregular clock ticks into evenly spaced samples, one list per armed channel, and hands
 * them to MergePass with the rows. The mask and Pose overloads convert and forward to the vector
 * ones. Every list holds m_count samples, which is also the index of the next grid point due.
 */
#include "record/RecordPass.h"

#include "sequence/BoardPath.h"

#include <algorithm>

namespace {
ArmedChannels ChannelsOf(quint16 mask) {
  ArmedChannels out;
  for (int ch = 0; ch < 16; ++ch)
    if (mask & (1u << ch)) out.push_back(ch);
  return out;
}
}  // namespace

CRecordPass::CRecordPass(quint16 armedMask, qint64 startMs) : CRecordPass(ChannelsOf(armedMask), startMs) {}

CRecordPass::CRecordPass(ArmedChannels armed, qint64 startMs) : m_armed(0), m_start(startMs) {
  m_path.startMs = startMs;
  m_path.channels = std::move(armed);
  for (int ch : m_path.channels)
    if (ch < 16) m_armed |= quint16(1u << ch);
  m_path.samples.resize(m_path.channels.size());
}

bool CRecordPass::IsArmed(int index) const {
  return std::find(m_path.channels.begin(), m_path.channels.end(), index) != m_path.channels.end();
}

void CRecordPass::Sample(qint64 nowMs, const Pose& inputs) { Sample(nowMs, std::vector<int>(inputs.begin(), inputs.end())); }

void CRecordPass::Sample(qint64 nowMs, const std::vector<int>& inputs) {
  if (nowMs < m_start) return;
  // With 20 ms steps, start 1000 and m_count 1, a tick at 1065 gives upTo 3 and adds points 1 to
  // 3.
  const int upTo = int((nowMs - m_start) / BoardPath::kSampleMs);  // the last grid point passed
  if (upTo < m_count) return;
  const int from = m_count;
  for (size_t k = 0; k < m_path.channels.size(); ++k) {
    std::vector<double>& s = m_path.samples[k];
    const size_t ch = size_t(m_path.channels[k]);
    // A channel beyond the inputs holds its last sample, or 125 before it has one.
    const double now = ch < inputs.size() ? inputs[ch] : (m_path.samples[k].empty() ? 125 : m_path.samples[k].back());
    const double last = s.empty() ? now : s.back();
    const int gap = upTo - from + 1;  // points to add; the last is `now`
    // From 100 to 130 over three points this adds 110, 120, 130.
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
