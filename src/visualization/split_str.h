#pragma once
// Splits a text at every occurrence of a delimiter: "a,b,,c," gives "a", "b",
// "", "c" (an empty last part is dropped, empty parts between delimiters are
// kept).

#include <QString>
#include <QStringList>

namespace tavo::visualization {

using TSplitStrArray = QStringList;

TSplitStrArray SplitStr(const QString& text, const QString& delimiter);

}  // namespace tavo::visualization
