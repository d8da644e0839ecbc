// Reading a legacy Jet file in the helper program pelmora-jetread: libmdb is
// not hardened against damaged files (a page of zeros can make it loop for
// ever or crash), so it runs where such a fault cannot take the window, or
// the command line's clean one-line answer, with it.
#pragma once

#include "legacy/JetReader.h"

#include <QByteArray>
#include <QString>

// As ReadJetSequenceHere, in the helper: a helper that crashes, or has not
// finished within the time limit, means a damaged file. When no helper is
// installed the file is read in this process.
JetSequence ReadJetSequence(const QString& path);

// The helper: $PELMORA_TOOLS_DIR/pelmora-jetread (the build tree, for tests),
// beside the program, or in the installation's libexec folder; empty when
// none exists.
QString JetReaderProgram();
// How long the helper may read (15 s; tests shorten it).
void SetJetReaderTimeout(int ms);

// What the helper writes on its standard output: "ok <3|4> <n>", then one
// line of 18 integers per row in column order; or "refused", then the
// operator's message on one line.
QByteArray EncodeJetReply(const JetSequence& seq);
QByteArray EncodeJetRefusal(const QString& message);
// Reads a reply: true with `seq` filled or `refusal` set; false when it is
// not a whole reply.
bool DecodeJetReply(const QByteArray& reply, JetSequence* seq, QString* refusal);
