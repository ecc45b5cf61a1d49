#include "board/pictures.h"

#include "platform/forms/picture_file.h"

// The resources live in a static library: register them before first use.
static void registerBuiltInPictures() {
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    (void)done;
}

namespace board {

win32::IPictureDisp LoadBuiltIn(BuiltIn picture) {
    registerBuiltInPictures();
    switch (picture) {
        case BuiltIn::Camera: return forms::LoadPicture(":/assets/camera.jpg");
        case BuiltIn::Landscape: return forms::LoadPicture(":/assets/landscape.jpg");
        case BuiltIn::Floppy: return forms::LoadPicture(":/assets/floppy.jpg");
        case BuiltIn::LetterA: return forms::LoadPicture(":/assets/letter_a.jpg");
        case BuiltIn::Eraser: return forms::LoadPicture(":/assets/eraser.gif");
        case BuiltIn::Crayon: return forms::LoadPicture(":/assets/crayon.ico");
        case BuiltIn::PushPin: return forms::LoadPicture(":/assets/pushpin.ico");
        case BuiltIn::Close: return forms::LoadPicture(":/assets/close.bmp");
    }
    return {};
}

win32::IPictureDisp MakeBackground() {
    QImage magenta(1200, 800, QImage::Format_RGB32);
    magenta.fill(qRgb(255, 0, 255));
    return win32::PictureFromImage(magenta);
}

}  // namespace board
