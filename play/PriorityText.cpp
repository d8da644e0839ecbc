/*
 * Chooses the wording by the kind of priority granted, with anything but RealTime or Raised worded
 * as normal, and fills in the granted value.
 */
#include "play/PriorityText.h"

#include "res/Strings.h"
#include "sequence/PlaybackEngine.h"

QString PriorityGrantedText(const PlaybackPriority& p) {
  const char* text = p.kind == PlaybackPriority::RealTime ? Str::kPriorityRealTime
                     : p.kind == PlaybackPriority::Raised ? Str::kPriorityRaised
                                                          : Str::kPriorityNormal;
  return Str::T(text).arg(p.value);
}
