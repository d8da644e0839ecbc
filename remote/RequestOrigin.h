// Whether an HTTP request comes from a client of this machine's own and not
// from a web page elsewhere: a page open in a browser on the show machine
// can send requests to the listener (a plain form or a no-cors fetch needs
// no permission), and a name of its own pointed at this machine (DNS
// rebinding) reaches it too. Such a request names another host, or carries
// its page's origin (every browser sends one with a request it makes for a
// page; a request without one comes from no browser and is taken, whatever
// its body).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QStringList>

// The names and addresses the listener answers to.
struct OwnHosts {
  QList<QHostAddress> addresses;  // the listen address and the machine's own
  QStringList names;              // "localhost" and the machine's names
  quint16 port = 0;               // the listener's
};
// The listen address, loopback, every address of the machine's interfaces,
// "localhost" and the machine's host name (with its domain, when it has one).
OwnHosts OwnHostsNow(const QHostAddress& listen, quint16 port);

// Whether a Host header's value ("name:port", "1.2.3.4:port", "[::1]:port")
// names this machine: one of its names (in any case) or addresses, with the
// listener's port when a port is given.
bool HostIsOwn(const QByteArray& host, const OwnHosts& own);
// Whether an Origin header's value is the page's own: none given (no
// browser sends the request), or "http://" and the request's own Host.
bool OriginIsOwn(const QByteArray& origin, const QByteArray& host);
