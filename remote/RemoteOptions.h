// How the remote control listens: which ports, on which address, and whom it
// trusts beyond the loopback address.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

struct RemoteOptions {
  quint16 oscPort = 0;   // --osc: UDP port; 0: no OSC listener
  quint16 httpPort = 0;  // --http: TCP port; 0: no HTTP listener
  QString listen = QStringLiteral("127.0.0.1");  // --listen
  // --token, --token-file or PELMORA_TOKEN: every HTTP request must carry it
  // (beyond loopback). It travels in the clear, as HTTP carries everything.
  QByteArray token;
  // --allow: OSC senders taken beyond loopback. A filter, not
  // authentication: a UDP datagram's source address can be forged.
  QStringList allow;

  bool Any() const { return oscPort != 0 || httpPort != 0; }
};

// Why the listeners may not listen as asked (empty: they may): an address
// that is not one, or an address beyond loopback with an HTTP port and no
// token, or with an OSC port and no senders allowed.
QString RemoteRefusal(const RemoteOptions& options);

// The token in the file `path` (--token-file): its first line, without the
// line's end. The file must be a regular file of the user's own that nobody
// else may read or change (its group included: mode 600 or 400), so that the
// token shows in no process list and no other user's reach. Returns why it
// is not taken, empty when *token is set.
QString ReadTokenFile(const QString& path, QByteArray* token);
// Whether a token may be used: not empty, no spaces or control characters.
bool IsUsableToken(const QByteArray& token);

// Whether two tokens are equal, in a time that depends only on their
// lengths, never on where they first differ.
bool TokensEqual(QByteArrayView given, QByteArrayView expected);
