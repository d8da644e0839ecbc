// Reading a legacy Jet file in the helper program pelmora-jetread: libmdb is
// not hardened against damaged files (a page of zeros can make it loop for
// ever or crash), so it runs where such a fault cannot take the window, or
// the command line's clean one-line answer, with it. There is no other way
// to read one: without its helper the program converts nothing.
#pragma once

#include "legacy/JetFile.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <functional>

// One run of the helper on one file. Start() starts it; Finished() comes once
// it has ended, been stopped for taking too long or saying too much, been
// cancelled, or could not be found or started. Nothing blocks: the caller's
// event loop goes on while the helper reads.
class CJetReadJob : public QObject {
  Q_OBJECT
 public:
  explicit CJetReadJob(const QString& path, QObject* parent = nullptr);
  ~CJetReadJob() override;
  void Start();
  // Stops the helper; the read ends as cancelled.
  void Cancel();
  bool IsDone() const { return m_done; }
  const QString& Path() const { return m_path; }
  // The rows read; throws CEngineError with the operator's message for a
  // file that was not read (damaged, no helper, cancelled...).
  JetSequence Result() const;

 signals:
  void Finished();

 private:
  void Fail(const QString& operatorMessage);
  void Take();
  void Ended();

  QString m_path;
  QProcess m_reader;
  QTimer m_timeout;
  QByteArray m_reply;
  JetSequence m_seq;
  QString m_error;  // the operator's message when not read
  bool m_done = false;
};

// Waits until `job` has finished, keeping the caller's event loop going. The
// default runs a local event loop; the window installs one with a progress
// dialog that can cancel. An empty waiter restores the default.
using JetReadWaiter = std::function<void(CJetReadJob& job)>;
void SetJetReadWaiter(JetReadWaiter waiter);

// As ReadJetSequenceHere, in the helper, waited for by the installed waiter.
// A helper that is missing, cannot start, crashes, sends more than
// kMaxJetReplyBytes or anything but a whole reply, or has not finished
// within the time limit, means the file is not converted.
JetSequence ReadJetSequence(const QString& path);

// The helper: pelmora-jetread beside the program, or in the installation's
// libexec folder found from the program's folder; empty when none exists.
// Nothing from outside the program (no environment variable) changes where
// it is looked for.
QString JetReaderProgram();
// For tests only: look for the helper in `folder` instead (empty: as the
// program does). The program never calls it.
void SetJetReaderFolder(const QString& folder);
// How long the helper may read (15 s; tests shorten it).
void SetJetReaderTimeout(int ms);

// The most the helper's reply may hold: far beyond the largest sequence a Jet
// file of the old program holds (about 45,000 rows of under 120 bytes).
inline constexpr qsizetype kMaxJetReplyBytes = 64 * 1024 * 1024;

// What the helper writes on its standard output: "ok <3|4> <n>", then one
// line of 18 integers per row in column order; or "refused", then the
// operator's message on one line.
QByteArray EncodeJetReply(const JetSequence& seq);
QByteArray EncodeJetRefusal(const QString& message);
// Reads a reply: true with `seq` filled or `refusal` set; false when it is
// not a whole reply. The row count is held against the bytes that follow it
// before any memory is set aside for the rows.
bool DecodeJetReply(const QByteArray& reply, JetSequence* seq, QString* refusal);
