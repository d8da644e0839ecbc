// Whether a config.ini that is there can be used at all: it must be read and
// hold at least one of the 16 channel sections. Otherwise the reason, for the
// one message given at start-up.
#pragma once

#include <QString>

class CIniSnapshot;

// Empty when the file is missing (it is then made with the defaults) or holds
// at least one of the sections "通道1" to "通道16"; otherwise what is wrong
// with it, in the operator's words.
QString ConfigProblem(const CIniSnapshot& ini);
