// The reference for the start-up benchmark: a minimal Qt Widgets window,
// started the same way as the board.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("reference window"));
    window.resize(1143, 573);
    window.show();
    return app.exec();
}
