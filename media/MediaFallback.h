// The medium to go back to when one chosen after it cannot play: the file
// chosen before and where it stood. Opening a file over a chosen medium keeps
// that medium here; the first move of the new medium's position shows that it
// plays and forgets it; an error of the new medium takes it back. While one is
// kept, a further Open keeps the same one (the file in between never played).
#pragma once

#include <QString>
#include <optional>

struct MediaBefore {
  QString path;
  bool started = false;  // it was playing or paused (its device open)
  qint64 positionMs = 0;
};

class CMediaFallback {
 public:
  // Keeps `before` unless one is kept already.
  void Keep(const MediaBefore& before) {
    if (!m_kept) m_kept = before;
  }
  void Forget() { m_kept.reset(); }
  bool Holds() const { return m_kept.has_value(); }
  // The medium kept, now given back (none is kept afterwards).
  std::optional<MediaBefore> Take() {
    std::optional<MediaBefore> kept = std::move(m_kept);
    m_kept.reset();
    return kept;
  }

 private:
  std::optional<MediaBefore> m_kept;
};
