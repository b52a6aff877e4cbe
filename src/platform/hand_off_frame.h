#pragma once
// The wire form of one hand-off between two starts of the player: a 4-byte
// big-endian length, then that many bytes of hand-off text. The receiver
// answers one acknowledgement byte once the text has been acted on.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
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

// Several arguments that each name a file are several files (a file manager's
// selection); anything else is one argument line, spaces and all.
inline bool NamesSeveralFiles(const QList<QByteArray>& arguments) {
    if (arguments.size() < 2)
        return false;
    for (const QByteArray& argument : arguments) {
        if (argument.isEmpty() || argument.contains('\0') ||
            !QFileInfo(QFile::decodeName(argument)).isFile())
            return false;
    }
    return true;
}

// The files a first start lists and plays: all of several files, else the
// first argument.
inline QStringList StartFiles(const QList<QByteArray>& arguments) {
    if (NamesSeveralFiles(arguments)) {
        QStringList files;
        for (const QByteArray& argument : arguments)
            files.append(QFile::decodeName(argument));
        return files;
    }
    if (arguments.isEmpty())
        return {};
    return {QFile::decodeName(arguments.front())};
}

// The hand-off text of a second start. Several files travel as one space and
// their anchored paths, each but the last ended by a NUL, which no path holds;
// anything else as BuildHandOffText and AnchorHandOffText make it.
inline QByteArray HandOffTextFor(const QList<QByteArray>& arguments,
                                 const QByteArray& workingFolder) {
    if (!NamesSeveralFiles(arguments))
        return AnchorHandOffText(BuildHandOffText(arguments), workingFolder);
    QByteArray text(1, ' ');
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            text += '\0';
        text += AnchorHandOffText(' ' + arguments[i], workingFolder).mid(1);
    }
    return text;
}

}  // namespace tavo::platform
