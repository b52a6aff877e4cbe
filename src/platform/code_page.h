#pragma once
// Windows-1251, the single-byte code page that ID3v1 fields and skin.ini
// values are written in.

#include <QByteArray>
#include <QString>

namespace tavo::platform {

// Decodes Windows-1251 bytes; the one unassigned byte (0x98) gives U+FFFD.
QString DecodeCp1251(const QByteArray& bytes);
// Encodes to Windows-1251; characters it lacks become '?'.
QByteArray EncodeCp1251(const QString& text);
// Whether the bytes are valid UTF-8 (plain ASCII is).
bool ReadsAsUtf8(const QByteArray& bytes);
// Reads UTF-8 when the bytes are valid UTF-8, Windows-1251 otherwise.
QString DecodeUtf8OrCp1251(const QByteArray& bytes);

}  // namespace tavo::platform
