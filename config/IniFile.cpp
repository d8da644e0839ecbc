// STUB: replaced by the INI store implementation.
#include "config/IniFile.h"
CIniFile::CIniFile() : m_fileName(QStringLiteral("ini.ini")) {}
CIniFile::~CIniFile() { m_lines.clear(); }
void CIniFile::SetFileName(const QString& path) { m_fileName = path; }
QString CIniFile::GetString(const QString&, const QString&, const QString& def) { return def; }
int CIniFile::GetInt(const QString&, const QString&, int def) { return def; }
void CIniFile::WriteString(const QString&, const QString&, const QString&) {}
void CIniFile::WriteInt(const QString&, const QString&, int) {}
QByteArray CIniFile::GetStringBytes(const QByteArray&, const QByteArray&, const QByteArray& def) { return def; }
void CIniFile::WriteStringBytes(const QByteArray&, const QByteArray&, const QByteArray&) {}
