#include "app/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Qt's own table does not know "GBK"; the constructors that take a name reach
// ICU, which does. A converter is cheap to make and keeps no state between calls.
QString FromGbk(const QByteArray& bytes) {
  QStringDecoder dec("GBK");
  return dec(bytes);
}

QByteArray ToGbk(const QString& text) {
  QStringEncoder enc("GBK");
  return enc(text);
}
