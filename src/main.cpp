// Start: load the board, show it, run the message loop until it is closed.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "board/form3.h"
#include "board/pictures.h"

int main(int argc, char** argv) {
    // One Qt pixel is one device pixel; twips per pixel come from the logical DPI.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const bool onX = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
                     qgetenv("QT_QPA_PLATFORM").startsWith("xcb");
    if (onX && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "board: no X display: set DISPLAY to the X display to run on (e.g. DISPLAY=:0)\n");
        return EXIT_FAILURE;
    }
    if (onX) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    board::StartDecodingBuiltIns();
    app.setApplicationName("board");
    Form3 board;
    board.Show();
    return app.exec();
}
