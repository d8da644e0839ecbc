/*
 * Checks listening options rule by rule, returning the first refusal, and compares tokens without
 * stopping at the first difference.
 */
#include "remote/RemoteOptions.h"

#include <QHostAddress>

QString RemoteRefusal(const RemoteOptions& options) {
  if (!options.Any()) return {};
  QHostAddress address;
  if (!address.setAddress(options.listen))
    return QStringLiteral("--listen takes an IP address, not \"%1\"").arg(options.listen);
  // On loopback neither token nor senders are required, and entries in `allow` are not checked.
  if (address.isLoopback()) return {};
  if (options.httpPort != 0 && options.token.isEmpty())
    return QStringLiteral("HTTP on %1 (beyond this machine) needs --token: anyone who can reach it "
                          "could start and stop the show")
        .arg(options.listen);
  if (options.oscPort != 0 && options.allow.isEmpty())
    return QStringLiteral("OSC on %1 (beyond this machine) needs --allow with the senders to take "
                          "commands from: anyone who can reach it could start and stop the show")
        .arg(options.listen);
  // Runs with HTTP alone too: one entry that does not parse refuses the whole start.
  for (const QString& sender : options.allow)
    if (QHostAddress(sender).isNull())
      return QStringLiteral("--allow takes IP addresses, not \"%1\"").arg(sender);
  return {};
}

bool TokensEqual(QByteArrayView given, QByteArrayView expected) {
  // Every byte of the longer one is looked at; the lengths differing counts
  // as a difference of its own.
  const qsizetype n = std::max(given.size(), expected.size());
  // Missing bytes are read as 0 below, so without this a token followed by a zero byte would equal
  // the token alone.
  unsigned diff = given.size() == expected.size() ? 0u : 1u;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    const unsigned char b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0;
    diff |= unsigned(a ^ b);
  }
  // An empty expected token matches nothing, not even an empty given one.
  return diff == 0 && !expected.isEmpty();
}
