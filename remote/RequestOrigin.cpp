/*
 * Judges a request's Host and Origin headers against the listener's own names, addresses and port.
 * OwnHostsNow gathers these as they are at the call, and HostIsOwn looks up in them what SplitHost
 * parsed. OriginIsOwn compares only with the request's Host, so its answer means something once
 * HostIsOwn has accepted that Host.
 */
#include "remote/RequestOrigin.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace {

// The address or name of a Host value and its port (-1: none given, 0: not
// a port).
struct HostAndPort {
  QByteArray host;
  int port = -1;
};

// "[::1]:8080" gives host "::1" and port 8080. An IPv6 address without brackets is cut at its
// first colon, so "::1" leaves an empty host, which HostIsOwn refuses.
HostAndPort SplitHost(const QByteArray& value) {
  HostAndPort out;
  QByteArray rest;
  if (value.startsWith('[')) {
    const qsizetype close = value.indexOf(']');
    if (close < 0) return {};
    out.host = value.mid(1, close - 1);
    rest = value.mid(close + 1);
  } else {
    const qsizetype colon = value.indexOf(':');
    out.host = colon < 0 ? value : value.left(colon);
    rest = colon < 0 ? QByteArray() : value.mid(colon);
  }
  if (rest.isEmpty()) return out;
  if (!rest.startsWith(':') || rest.size() < 2 || rest.size() > 6) return {out.host, 0};
  bool ok = false;
  const int port = rest.mid(1).toInt(&ok);
  // toInt would also take a sign or leading spaces, as in "+80".
  for (char c : rest.mid(1))
    if (c < '0' || c > '9') ok = false;
  out.port = ok && port > 0 && port <= 65535 ? port : 0;
  return out;
}

}  // namespace

OwnHosts OwnHostsNow(const QHostAddress& listen, quint16 port) {
  OwnHosts own;
  own.port = port;
  own.addresses = QNetworkInterface::allAddresses();
  own.addresses << listen << QHostAddress(QHostAddress::LocalHost) << QHostAddress(QHostAddress::LocalHostIPv6);
  own.names << QStringLiteral("localhost");
  const QString name = QHostInfo::localHostName();
  if (!name.isEmpty()) own.names << name;
  const QString domain = QHostInfo::localDomainName();
  if (!name.isEmpty() && !domain.isEmpty()) own.names << name + u'.' + domain;
  return own;
}

bool HostIsOwn(const QByteArray& host, const OwnHosts& own) {
  const HostAndPort hp = SplitHost(host.trimmed());
  if (hp.host.isEmpty() || hp.port == 0) return false;
  if (hp.port > 0 && hp.port != own.port) return false;
  const QString name = QString::fromLatin1(hp.host);
  for (const QString& n : own.names)
    if (name.compare(n, Qt::CaseInsensitive) == 0) return true;
  QHostAddress address;
  if (!address.setAddress(name)) return false;
  for (const QHostAddress& a : own.addresses)
    if (a.isEqual(address, QHostAddress::TolerantConversion)) return true;
  return false;
}

bool OriginIsOwn(const QByteArray& origin, const QByteArray& host) {
  if (origin.isEmpty()) return true;
  // The scheme and port count too: "null" and https origins are refused.
  return origin.trimmed().toLower() == "http://" + host.trimmed().toLower();
}
