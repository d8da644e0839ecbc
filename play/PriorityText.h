// What the thread that times the rows was granted, in the words the window
// and show mode both print once on standard error.
#pragma once

#include <QString>

struct PlaybackPriority;  // sequence/PlaybackEngine.h

QString PriorityGrantedText(const PlaybackPriority& priority);
