// The show's HTTP routes and OSC messages, answered through CShowTarget:
//   GET  /api/show         {"playing", "pass", "restart", "follows", "stopping",
//                           "nextStart" (local ISO time or null), "nextItem", "problem"}
//   POST /api/show/play    {"item": NAME}: 200 and the show's status when it
//                          started, 409 ignored (an item plays), 404 no item
//                          open to HTTP by that name, 400 malformed or a path
//   POST /api/show/stop    {"how": "now" | "graceful" | "afterloop"}: 200 and
//                          the status, 400 for anything else
//   /pelmora/show/stop s   the same stops by OSC
//   /pelmora/show/status   answered with /pelmora/show/status s playing,
//                          i pass, s follows, s nextStart, s nextItem
#pragma once

#include "remote/HttpRequest.h"
#include "remote/ShowTarget.h"

#include <QByteArray>

class CRemoteTarget;

QByteArray ShowStatusJson(const ShowRemoteStatus& s);
// Answers a request under /api/show when the target has a show: true, with
// the status code and body; false when the request is none of the show's.
bool AnswerShowRequest(CRemoteTarget& target, const HttpRequest& request, int* status, QByteArray* body);
QByteArray EncodeOscShowStatus(const ShowRemoteStatus& s);
