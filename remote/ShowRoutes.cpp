/*
 * Answers the show's HTTP requests through CShowTarget and encodes its status for both protocols.
 * A request passes from path to method to its one body field, then to the show, and a successful
 * answer carries the status read after the command. Empty texts become null in JSON but stay empty
 * strings in OSC, where receivers tell the values by position.
 */
#include "remote/ShowRoutes.h"

#include "remote/RemoteTarget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <lo/lo.h>

#include <algorithm>
#include <memory>

namespace {

// `why` goes in unescaped, so it must hold no quote or backslash.
QByteArray Error(const char* why) { return QByteArray("{\"error\": \"") + why + "\"}"; }

// The body's one text field `key`; null when the body is no JSON object with it.
std::optional<QString> TextField(const QByteArray& body, const char* key) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  // For a failed parse or an array, object() is empty and the value undefined, so looking it up
  // before the checks does no harm. An empty string counts as present.
  const QJsonValue v = doc.object().value(QLatin1String(key));
  if (error.error != QJsonParseError::NoError || !doc.isObject() || !v.isString()) return std::nullopt;
  return v.toString();
}

}  // namespace

QByteArray ShowStatusJson(const ShowRemoteStatus& s) {
  QJsonObject o;
  const auto textOrNull = [](const QString& t) { return t.isEmpty() ? QJsonValue() : QJsonValue(t); };
  o.insert(QStringLiteral("playing"), textOrNull(s.playing));
  o.insert(QStringLiteral("pass"), s.pass);
  o.insert(QStringLiteral("restart"), s.restart);
  o.insert(QStringLiteral("follows"), textOrNull(s.follows));
  o.insert(QStringLiteral("stopping"), textOrNull(s.stopping));
  o.insert(QStringLiteral("nextStart"),
           s.nextStart.isValid() ? QJsonValue(s.nextStart.toString(Qt::ISODate)) : QJsonValue());
  o.insert(QStringLiteral("nextItem"), textOrNull(s.nextItem));
  o.insert(QStringLiteral("problem"), textOrNull(s.problem));
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool AnswerShowRequest(CRemoteTarget& target, const HttpRequest& request, int* status, QByteArray* body) {
  CShowTarget* show = target.Show();
  const QByteArray& path = request.path;
  // Returning false leaves *status and *body untouched for the caller.
  if (!show || (path != "/api/show" && path != "/api/show/play" && path != "/api/show/stop")) return false;
  const bool get = request.method == "GET", post = request.method == "POST";
  *status = 200;
  if (path == "/api/show") {
    // The comma expression sets both outputs and then returns its last operand, true.
    if (!get) return *status = 405, *body = Error("Method Not Allowed"), true;
  } else if (!post) {
    return *status = 405, *body = Error("Method Not Allowed"), true;
  } else if (path == "/api/show/play") {
    const std::optional<QString> item = TextField(request.body, "item");
    if (!item) return *status = 400, *body = Error("Bad Request"), true;
    // Only Started leaves the switch and goes on to the status below.
    switch (show->PlayItemByHttp(*item)) {
      case CShowTarget::Result::Started: break;
      case CShowTarget::Result::Ignored: return *status = 409, *body = Error("Conflict"), true;
      case CShowTarget::Result::Unknown: return *status = 404, *body = Error("Not Found"), true;
      case CShowTarget::Result::Refused: return *status = 400, *body = Error("Bad Request"), true;
    }
  } else {
    const std::optional<QString> how = TextField(request.body, "how");
    // Without a valid "how" the show is not called at all.
    if (!how || !show->StopShow(*how)) return *status = 400, *body = Error("Bad Request"), true;
  }
  *body = ShowStatusJson(show->ShowStatus());
  return true;
}

QByteArray EncodeOscShowStatus(const ShowRemoteStatus& s) {
  const std::unique_ptr<std::remove_pointer_t<lo_message>, void (*)(lo_message)> message(lo_message_new(),
                                                                                           lo_message_free);
  // The order of these calls is the message's layout, type tags "sisss"; moving one changes what
  // receivers read.
  lo_message_add_string(message.get(), s.playing.toUtf8().constData());
  lo_message_add_int32(message.get(), s.pass);
  lo_message_add_string(message.get(), s.follows.toUtf8().constData());
  // The temporary UTF-8 bytes live until the whole call ends, long enough for liblo to copy them.
  lo_message_add_string(message.get(), s.nextStart.isValid() ? s.nextStart.toString(Qt::ISODate).toUtf8().constData() : "");
  lo_message_add_string(message.get(), s.nextItem.toUtf8().constData());
  static const char kPath[] = "/pelmora/show/status";
  // The length covers path, type tags and arguments, each padded to 4 bytes: with all texts empty,
  // 24 + 8 + 20 = 52.
  QByteArray out(qsizetype(lo_message_length(message.get(), kPath)), '\0');
  size_t size = size_t(out.size());
  lo_message_serialise(message.get(), kPath, out.data(), &size);
  out.resize(qsizetype(size));
  return out;
}
