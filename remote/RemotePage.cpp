/*
 * Builds the control page by filling the named placeholders of one fixed template with texts in
 * the language of the run. Labels and tooltips go in HTML-escaped, while the texts the script
 * needs go in together as the JSON object T. In the browser, call() makes the requests and deals
 * with the token, and show() turns each status answer into the lines under the buttons.
 */
#include "remote/RemotePage.h"

#include "res/StringsDetours.h"
#include "res/StringsRemote.h"
#include "res/StringsSafety.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Escapes double quotes as well, which the title="…" and aria-label="…" attributes need.
QString Html(const char* source) { return Str::T(source).toHtmlEscaped(); }

const char kPage[] = R"(<!DOCTYPE html>
<html lang="%LANG%"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%TITLE%</title>
<style>
body{font-family:sans-serif;margin:1em;max-width:30em}
button{font-size:2em;width:100%;margin:.3em 0;padding:.5em}
#status{font-size:1.3em;margin-top:1em}
#estop{background:#c00;color:#fff;font-weight:bold;font-size:3em;padding:.8em;border:.1em solid #600}
</style></head><body>
<h1>%TITLE%</h1>
<button id="play" type="button" title="%PLAYTIP%" aria-describedby="status">%PLAY%</button>
<button id="fromstart" type="button" title="%FROMSTARTTIP%" aria-describedby="status">%FROMSTART%</button>
<button id="stop" type="button" title="%STOPTIP%" aria-describedby="status">%STOP%</button>
<button id="home" type="button" title="%HOMETIP%" aria-describedby="status">%HOME%</button>
<button id="estop" type="button" title="%ESTOPTIP%" aria-describedby="status">%ESTOP%</button>
<section aria-label="%STATUS%"><div id="status" role="status" aria-live="polite"></div>
<div id="file"></div></section>
<script>
const T = %TEXTS%;
const key = "pelmora-token";
function headers() {
  const h = {"Content-Type": "application/json"};
  const t = localStorage.getItem(key);
  if (t) h["Authorization"] = "Bearer " + t;
  return h;
}
async function call(method, path, body) {
  for (let i = 0; i < 2; ++i) {
    const r = await fetch(path, {method, headers: headers(), body});
    if (r.status !== 401) return r;
    const t = prompt(T.ask);
    if (t === null) return r;
    localStorage.setItem(key, t);
  }
  return fetch(path, {method, headers: headers(), body});
}
function show(s) {
  const parts = [s.estop ? T.estop : s.playing ? T.playing : T.stopped,
                 T.line.replace("%1", s.line).replace("%2", s.rows)];
  if (s.mediaMs > 0) parts.push(T.media.replace("%1", (s.mediaMs / 1000).toFixed(1)));
  document.getElementById("status").textContent = parts.join(" · ");
  document.getElementById("file").textContent = T.file.replace("%1", s.file);
}
async function refresh() {
  try {
    const r = await call("GET", "/api/status");
    if (r.ok) show(await r.json());
    else document.getElementById("status").textContent = T.refused;
  } catch (e) {
    document.getElementById("status").textContent = T.unreachable;
  }
}
async function command(path) {
  try {
    const r = await call("POST", path, "{}");
    if (r.ok) show(await r.json());
    else document.getElementById("status").textContent = T.refused;
  } catch (e) {
    document.getElementById("status").textContent = T.unreachable;
  }
}
document.getElementById("play").addEventListener("click", () => command("/api/play"));
async function fromStart() {
  try {
    for (const [path, body] of [["/api/stop", "{}"], ["/api/line", '{"line":1}']]) {
      const r = await call("POST", path, body);
      if (!r.ok) { document.getElementById("status").textContent = T.refused; return; }
    }
  } catch (e) {
    document.getElementById("status").textContent = T.unreachable;
    return;
  }
  command("/api/play");
}
document.getElementById("fromstart").addEventListener("click", fromStart);
document.getElementById("stop").addEventListener("click", () => command("/api/stop"));
document.getElementById("home").addEventListener("click", () => command("/api/home"));
document.getElementById("estop").addEventListener("click", () => command("/api/estop"));
refresh();
setInterval(refresh, 500);
</script></body></html>
)";

}  // namespace

QByteArray RemotePageHtml() {
  // The keys are the names the script reads from T; renaming one here needs the same change in
  // kPage. The values stay without HTML escaping, because textContent and prompt would show
  // "&amp;" as written.
  QJsonObject texts;
  texts.insert(QStringLiteral("playing"), Str::T(Str::kRemotePlaying));
  texts.insert(QStringLiteral("stopped"), Str::T(Str::kRemoteStopped));
  texts.insert(QStringLiteral("line"), Str::T(Str::kRemoteLine));
  texts.insert(QStringLiteral("media"), Str::T(Str::kRemoteMedia));
  texts.insert(QStringLiteral("file"), Str::T(Str::kRemoteFile));
  texts.insert(QStringLiteral("ask"), Str::T(Str::kRemoteAskToken));
  texts.insert(QStringLiteral("unreachable"), Str::T(Str::kRemoteUnreachable));
  texts.insert(QStringLiteral("refused"), Str::T(Str::kRemoteRefused));
  texts.insert(QStringLiteral("estop"), Str::T(Str::kRemoteEstopped));
  // Inside a script, "</" would end it: JSON may write it as "<\/".
  QString json = QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
  // The script reads the escaped form back as "</", so the operator sees the text unchanged.
  json.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
  // The language of the run: a translation installed means English.
  const bool english = Str::T(Str::kRemotePlay) != QString::fromUtf8(Str::kRemotePlay);
  // Filled with replace() and not arg(), because the script holds "%1" and "%2" of its own that
  // must reach the browser untouched. The closing % keeps %PLAY% from matching inside %PLAYTIP%,
  // and replace() fills both places of %TITLE%.
  QString page = QString::fromUtf8(kPage);
  page.replace(QStringLiteral("%LANG%"), english ? QStringLiteral("en") : QStringLiteral("zh-CN"));
  page.replace(QStringLiteral("%TITLE%"), Html(Str::kRemoteTitle));
  page.replace(QStringLiteral("%PLAYTIP%"), Html(Str::kRemotePlayTip));
  page.replace(QStringLiteral("%PLAY%"), Html(Str::kRemotePlay));
  page.replace(QStringLiteral("%FROMSTARTTIP%"), Html(Str::kRemoteFromStartTip));
  page.replace(QStringLiteral("%FROMSTART%"), Html(Str::kPlayFromStart));
  page.replace(QStringLiteral("%STOPTIP%"), Html(Str::kRemoteStopTip));
  page.replace(QStringLiteral("%STOP%"), Html(Str::kRemoteStop));
  page.replace(QStringLiteral("%STATUS%"), Html(Str::kRemoteStatus));
  page.replace(QStringLiteral("%HOMETIP%"), Html(Str::kRemoteHomeTip));
  page.replace(QStringLiteral("%HOME%"), Html(Str::kHomeMenu));
  page.replace(QStringLiteral("%ESTOPTIP%"), Html(Str::kRemoteEstopTip));
  page.replace(QStringLiteral("%ESTOP%"), Html(Str::kEmergencyStopMenu));
  // Comes last so that no later replacement searches the JSON, whose texts carry their own "%1"
  // and "%2" for the script.
  page.replace(QStringLiteral("%TEXTS%"), json);
  return page.toUtf8();
}
