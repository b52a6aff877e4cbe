#include "playlist/file_name_parts.h"

namespace tavo::playlist {

namespace {
qsizetype NameStart(const QString& fileName) {
    return fileName.lastIndexOf(u'/') + 1;
}
qsizetype DotPos(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= NameStart(fileName) ? dot : -1;
}
}  // namespace

QString FileExt(const QString& fileName) {
    const qsizetype dot = DotPos(fileName);
    return dot < 0 ? QString() : fileName.mid(dot);
}

QString FileStem(const QString& fileName) {
    const qsizetype start = NameStart(fileName);
    const qsizetype dot = DotPos(fileName);
    return fileName.mid(start, (dot < 0 ? fileName.size() : dot) - start);
}

bool ExtIs(const QString& ext, const char* lowerExt) {
    const QLatin1StringView wanted(lowerExt);
    if (ext.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < ext.size(); ++i) {
        char16_t c = ext[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        if (c != char16_t(uchar(wanted[i].toLatin1())))
            return false;
    }
    return true;
}

}  // namespace tavo::playlist
