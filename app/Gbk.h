// Code page 936 (GBK) at the program's file boundaries: config.ini holds GBK
// bytes, the windows show Unicode. Conversions go through ICU by name.
#pragma once

#include <QByteArray>
#include <QString>

QString FromGbk(const QByteArray& bytes);
QByteArray ToGbk(const QString& text);
