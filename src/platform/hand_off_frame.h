#pragma once
// The wire form of one hand-off between two starts of the player: a 4-byte
// big-endian length, then that many bytes of hand-off text. The receiver
// answers one acknowledgement byte once the text has been acted on.

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <cstdint>

namespace tavo::platform {

// Name of the rendezvous socket: the main window's class name.
inline constexpr char kInstanceSocketName[] = "TTavoForm";
inline constexpr uint32_t kMaxHandOffBytes = 64 * 1024;
inline constexpr char kHandOffAck = 'A';

inline QByteArray EncodeHandOffFrame(const QByteArray& text) {
    QByteArray frame(4, '\0');
    qToBigEndian<uint32_t>(uint32_t(text.size()), frame.data());
    return frame + text;
}

// The hand-off text of a command line: for each argument after the program
// name, one space and the argument; empty without arguments.
inline QByteArray BuildHandOffText(const QList<QByteArray>& arguments) {
    QByteArray text;
    for (const QByteArray& argument : arguments) {
        text += ' ';
        text += argument;
    }
    return text;
}

// The running player may have another working folder than the second start,
// so a relative path in the text is anchored at the sender's working folder
// before it is sent. The text keeps its form: one space, then the path.
inline QByteArray AnchorHandOffText(const QByteArray& text, const QByteArray& workingFolder) {
    if (text.size() < 2 || text.at(1) == '/' || workingFolder.isEmpty())
        return text;
    QByteArray folder = workingFolder;
    if (!folder.endsWith('/'))
        folder += '/';
    return ' ' + folder + text.mid(1);
}

}  // namespace tavo::platform
