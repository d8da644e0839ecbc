/*
 * Vets the options the listeners are to run with and supplies the token that HTTP callers must
 * present. RemoteRefusal and ReadTokenFile return a QString that is empty on success and otherwise
 * gives the reason, so an empty answer is the good one. ReadTokenFile holds what it reads to
 * IsUsableToken before handing it out, and TokensEqual compares a presented token with the
 * expected one.
 */
#include "remote/RemoteOptions.h"

#include <QFile>
#include <QHostAddress>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString RemoteRefusal(const RemoteOptions& options) {
  if (!options.Any()) return {};
  QHostAddress address;
  if (!address.setAddress(options.listen))
    return QStringLiteral("--listen takes an IP address, not \"%1\"").arg(options.listen);
  if (address.isLoopback()) return {};
  if (options.httpPort != 0 && options.token.isEmpty())
    return QStringLiteral("HTTP on %1 (beyond this machine) needs a token (--token-file, PELMORA_TOKEN or "
                          "--token): anyone who can reach it could start and stop the show")
        .arg(options.listen);
  if (options.oscPort != 0 && options.allow.isEmpty())
    return QStringLiteral("OSC on %1 (beyond this machine) needs --allow with the senders to take "
                          "commands from: anyone who can reach it could start and stop the show")
        .arg(options.listen);
  // Runs with HTTP alone too, so one malformed entry refuses the whole start.
  for (const QString& sender : options.allow)
    if (QHostAddress(sender).isNull())
      return QStringLiteral("--allow takes IP addresses, not \"%1\"").arg(sender);
  return {};
}

bool TokensEqual(QByteArrayView given, QByteArrayView expected) {
  // Every byte of the longer one is looked at; the lengths differing counts
  // as a difference of its own.
  const qsizetype n = std::max(given.size(), expected.size());
  // Past its end the shorter side reads as 0, so "ab" against "ab" plus a NUL byte would show no
  // difference in the loop; starting from 1 keeps them unequal.
  unsigned diff = given.size() == expected.size() ? 0u : 1u;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    const unsigned char b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0;
    diff |= unsigned(a ^ b);
  }
  // Two empty tokens leave diff at 0; the second test makes an empty expected token match nothing.
  return diff == 0 && !expected.isEmpty();
}

bool IsUsableToken(const QByteArray& token) {
  if (token.isEmpty()) return false;
  // Without the cast, bytes from 0x80 up would be negative where char is signed and count as below
  // the space.
  for (char c : token)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
  return true;
}

QString ReadTokenFile(const QString& path, QByteArray* token) {
  const QString named = QStringLiteral("--token-file %1").arg(path);
  // Opened first and looked at through the descriptor, so that what is
  // checked is what is read; not waiting on a pipe.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return QStringLiteral("%1: cannot open it: %2").arg(named, QString::fromLocal8Bit(std::strerror(errno)));
  struct stat st {};
  // The checks fill `why` instead of returning, so that each path reaches the close below. Mode
  // 0640 gives 0640 & 077 = 040 and is refused as open to its group; 0600 and 0400 give 0.
  QString why;
  if (::fstat(fd, &st) != 0)
    why = QStringLiteral("%1: %2").arg(named, QString::fromLocal8Bit(std::strerror(errno)));
  else if (!S_ISREG(st.st_mode))
    why = QStringLiteral("%1: not a regular file").arg(named);
  else if (st.st_uid != ::geteuid())
    why = QStringLiteral("%1 belongs to another user (uid %2), not to you (uid %3): the token must be in a file "
                         "of your own")
              .arg(named)
              .arg(st.st_uid)
              .arg(::geteuid());
  else if ((st.st_mode & 077) != 0)
    why = QStringLiteral("%1 is open to %2 (mode %3): anyone there could read the token; make it yours "
                         "alone with: chmod 600 %4")
              .arg(named,
                   (st.st_mode & 070) != 0 ? QStringLiteral("its group") : QStringLiteral("other users"),
                   QString::number(st.st_mode & 0777, 8).rightJustified(4, u'0'), path);
  QByteArray head;
  if (why.isEmpty()) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) why = QStringLiteral("%1: %2").arg(named, QString::fromLocal8Bit(std::strerror(errno)));
    else head = QByteArray(buffer, qsizetype(n));
  }
  ::close(fd);
  if (!why.isEmpty()) return why;
  const qsizetype end = head.indexOf('\n');
  // A full buffer without a newline may hold only part of the line, so it is refused rather than
  // cut short.
  if (end < 0 && head.size() == 4096) return QStringLiteral("%1: its first line is too long for a token").arg(named);
  QByteArray line = end < 0 ? head : head.left(end);
  if (line.endsWith('\r')) line.chop(1);
  // An empty file ends here with an empty line; *token is written only after this test.
  if (!IsUsableToken(line))
    return QStringLiteral("%1: its first line must hold the token, without spaces").arg(named);
  *token = line;
  return {};
}
