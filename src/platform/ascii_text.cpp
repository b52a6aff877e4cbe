/*
 * Compares, trims and changes the case of text by ASCII rules, for byte strings and UTF-16 strings
 * alike. The Unit overloads bring both kinds of character to one 16-bit value, so a single Trim
 * template serves both. The trimming functions differ in the predicate they hand to Trim, and they
 * return views into the caller's text, which must outlive the result.
 */
#include "platform/ascii_text.h"

namespace tavo::platform {

namespace {

// Going through unsigned char keeps high bytes small: 0xE9 becomes 0x00E9, where a signed char
// would widen to 0xFFE9.
char16_t Unit(char c) {
    return char16_t(static_cast<unsigned char>(c));
}

char16_t Unit(QChar c) {
    return c.unicode();
}

template <class View, class Drop>
View Trim(View text, Drop drop) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // If everything is dropped, `begin` reaches `end`, the second loop does not run and the result
    // is empty.
    while (begin < end && drop(Unit(text[begin])))
        ++begin;
    while (end > begin && drop(Unit(text[end - 1])))
        --end;
    return text.sliced(begin, end - begin);
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool IsControlOrSpace(char16_t c) {
    return c <= 32;
}

}  // namespace

bool EqualsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(Unit(a[i])) != AsciiLower(Unit(b[i])))
            return false;
    }
    return true;
}

bool EqualsIgnoringAsciiCase(QStringView a, QLatin1StringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i].unicode()) != AsciiLower(Unit(b[i].toLatin1())))
            return false;
    }
    return true;
}

QByteArray AsciiLowered(QByteArrayView text) {
    QByteArray out(text.data(), text.size());
    for (char& c : out)
        c = char(AsciiLower(Unit(c)));
    return out;
}

QString AsciiUppered(QString text) {
    for (QChar& c : text)
        c = QChar(AsciiUpper(c.unicode()));
    return text;
}

QByteArrayView TrimBlanks(QByteArrayView text) {
    return Trim(text, [](char16_t c) { return IsBlank(c); });
}

QByteArrayView TrimControls(QByteArrayView text) {
    return Trim(text, [](char16_t c) { return IsControlOrSpace(c); });
}

QStringView TrimControls(QStringView text) {
    return Trim(text, [](char16_t c) { return IsControlOrSpace(c); });
}

}  // namespace tavo::platform
