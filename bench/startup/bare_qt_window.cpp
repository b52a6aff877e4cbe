// The yardstick of the start-up benchmark: the barest Qt program that shows a
// frameless 275 x 116 window, the size of the player's main window.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(275, 116);
    window.show();
    return app.exec();
}
