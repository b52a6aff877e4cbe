/*
 * Cuts parts off the front of a shrinking copy, so a leading delimiter gives an empty first part
 * and an empty text gives no parts.
 */
#include "visualization/split_str.h"

namespace tavo::visualization {

TSplitStrArray SplitStr(const QString& text, const QString& delimiter) {
    TSplitStrArray parts;
    QString rest = text;
    // An empty delimiter would match at 0 and remove nothing, so the loop below would never end.
    if (delimiter.isEmpty()) {
        if (!rest.isEmpty())
            parts << rest;
        return parts;
    }
    for (qsizetype at = rest.indexOf(delimiter); at >= 0; at = rest.indexOf(delimiter)) {
        parts << rest.left(at);
        rest.remove(0, at + delimiter.size());
    }
    if (!rest.isEmpty())
        parts << rest;
    return parts;
}

}  // namespace tavo::visualization
