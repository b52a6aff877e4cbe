#pragma once
// Letter case and blanks by the ASCII rules alone. File extensions, ini names
// and tag keys compare the same under every locale, and the bytes of other
// scripts (UTF-8, Windows-1251) stay exactly as they are.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace tavo::platform {

constexpr char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}
constexpr char16_t AsciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// Equal but for the letter case of A to Z.
bool EqualsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b);
bool EqualsIgnoringAsciiCase(QStringView a, QLatin1StringView b);

QByteArray AsciiLowered(QByteArrayView text);
QString AsciiUppered(QString text);

// Without spaces and tabs at either end, as ini lines are read.
QByteArrayView TrimBlanks(QByteArrayView text);
// Without spaces and control characters (every code up to 32) at either end.
QByteArrayView TrimControls(QByteArrayView text);
QStringView TrimControls(QStringView text);

}  // namespace tavo::platform
