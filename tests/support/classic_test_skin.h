#pragma once
// The classic-layout test skins the build draws into $TAVO_BUILD_DIR/test-skins:
// TavoTestClassic/ (the plain bitmaps) and TavoTestClassic<variant>.wsz.

#include <QImage>
#include <QString>

namespace tavo::testing {

inline QString ClassicTestSkins() {
    return qEnvironmentVariable("TAVO_BUILD_DIR") + QStringLiteral("/test-skins/");
}

// "" for the plain archive, or "-backslash", "-subfolder", "-uppercase",
// "-rle8", "-no-eq-ex", "-no-pledit-txt".
inline QString ClassicTestArchive(const QString& variant = {}) {
    return ClassicTestSkins() + QStringLiteral("TavoTestClassic") + variant +
           QStringLiteral(".wsz");
}

// One classic picture of the test skin ("main.bmp", ...), as RGB32.
inline QImage ClassicTestPicture(const QString& name) {
    return QImage(ClassicTestSkins() + QStringLiteral("TavoTestClassic/") + name)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace tavo::testing
