// The remote control's page (GET /): play, stop and the status, for a
// phone's browser, in the language of the run. It reads /api/status twice a
// second. Beyond loopback it asks once for the token, keeps it in the
// browser's local storage and sends it with every request; a refused token
// is asked for again.
#pragma once

#include <QByteArray>

QByteArray RemotePageHtml();
