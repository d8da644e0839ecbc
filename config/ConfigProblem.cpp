/*
 * Picks the message for a config.ini that cannot be used, or none. A single channel section is
 * enough to pass; otherwise the raw bytes are examined for the likeliest reason.
 */
#include "config/ConfigProblem.h"

#include "config/ChannelConfig.h"
#include "config/IniFile.h"
#include "res/Strings.h"
#include "res/StringsConfig.h"

#include <QStringDecoder>

namespace {
// Whether the bytes, taken in `encoding`, are text that names a channel
// section: how a config.ini saved by an editor in another encoding shows.
bool NamesChannelsIn(const QByteArray& bytes, QStringDecoder::Encoding encoding) {
  QStringDecoder decoder(encoding);
  const QString text = decoder(bytes);
  // The empty argument leaves the number out, so a section of whatever channel number matches.
  return !decoder.hasError() && text.contains(QLatin1Char('[') + Str::Name(Str::kChannelSection).arg(QString()));
}

bool IsGbkText(const QByteArray& bytes) {
  // A zero byte decodes without error, so it has to be ruled out separately.
  if (bytes.contains('\0')) return false;
  QStringDecoder decoder("GBK");
  (void)decoder(bytes);
  return !decoder.hasError();
}
}  // namespace

QString ConfigProblem(const CIniSnapshot& ini) {
  switch (ini.Status()) {
    case IniReadStatus::Missing:
      return QString();
    case IniReadStatus::Unreadable:
      return ini.Error();
    case IniReadStatus::Read:
      break;
  }
  for (int k = 1; k <= kChannelCount; ++k)
    if (ini.HasSection(ChannelSection(k))) return QString();
  const QByteArray& bytes = ini.Bytes();
  if (bytes.isEmpty()) return Str::T(Str::kConfigEmpty);
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
      NamesChannelsIn(bytes, QStringDecoder::Utf16LE) || NamesChannelsIn(bytes, QStringDecoder::Utf16BE))
    return Str::T(Str::kConfigUtf16);
  // This comes before the GBK test because UTF-8 Chinese text can also decode as GBK without
  // error.
  if (NamesChannelsIn(bytes, QStringDecoder::Utf8)) return Str::T(Str::kConfigUtf8);
  if (!IsGbkText(bytes)) return Str::T(Str::kConfigNotText);
  return Str::T(Str::kConfigNoChannels);
}
