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
  QByteArray token;      // --token: every HTTP request must carry it (beyond loopback)
  QStringList allow;     // --allow: OSC senders taken beyond loopback

  bool Any() const { return oscPort != 0 || httpPort != 0; }
};

// Why the listeners may not listen as asked (empty: they may): an address
// that is not one, or an address beyond loopback with an HTTP port and no
// token, or with an OSC port and no senders allowed.
QString RemoteRefusal(const RemoteOptions& options);

// Whether two tokens are equal, in a time that depends only on their
// lengths, never on where they first differ.
bool TokensEqual(QByteArrayView given, QByteArrayView expected);
