#pragma once
// The pictures of the shell archive, drawn by code: the start-up splash, the
// background of the hint window and the about window's picture.

#include <QImage>

namespace tavo::shellgen {

QImage DrawSplash();  // 320 x 180
QImage DrawHint();    // 128 x 24, stretched behind every hint
// 401 x 300; the about window shows its live spectrum over the recessed
// panel at (11, 256), 74 x 41, and writes its captions at x 200 ... 350,
// y 32 ... 96; the thanks stand below the last of them.
QImage DrawAbout();

}  // namespace tavo::shellgen
