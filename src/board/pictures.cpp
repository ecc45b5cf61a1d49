/*
 * Decodes the built-in pictures on worker threads and hands them out as shared picture objects.
 * The first call to decoding(), from StartDecodingBuiltIns or from get(), registers the resources
 * and launches the eight jobs; later calls reuse the same futures. BuiltInPictures::get wraps a
 * future once per board and keeps the result, while MakeBackground starts a new job at each call.
 */
#include "board/pictures.h"

#include <future>

#include "platform/forms/picture_file.h"

// The resources live in a static library: register them before first use.
static void registerBuiltInPictures() {
    // This function stays outside namespace board because Q_INIT_RESOURCE cannot be used inside a
    // namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    (void)done;
}

namespace board {
namespace {

const char* resourceOf(BuiltIn picture) {
    switch (picture) {
        case BuiltIn::Camera: return ":/assets/camera.jpg";
        case BuiltIn::Landscape: return ":/assets/landscape.jpg";
        case BuiltIn::Floppy: return ":/assets/floppy.jpg";
        case BuiltIn::LetterA: return ":/assets/letter_a.jpg";
        case BuiltIn::Eraser: return ":/assets/eraser.gif";
        case BuiltIn::Crayon: return ":/assets/crayon.ico";
        case BuiltIn::PushPin: return ":/assets/pushpin.ico";
        case BuiltIn::Close: return ":/assets/close.bmp";
    }
    return "";
}

using Decoding = std::array<std::shared_future<QImage>, 8>;

const Decoding& decoding() {
    static const Decoding started = [] {
        registerBuiltInPictures();
        Decoding d;
        // The index is cast straight to BuiltIn, so the enumerators must run from 0 without gaps.
        // A ninth picture needs a larger size here and in pictures_, and a case in resourceOf.
        for (std::size_t i = 0; i < d.size(); ++i) {
            const QString name = QString::fromLatin1(resourceOf(static_cast<BuiltIn>(i)));
            const QByteArray format = name.section('.', -1).toLatin1();
            // Name and format are captured by value, since the job may still run after this pass
            // of the loop has destroyed them.
            d[i] = std::async(std::launch::async, [name, format] {
                       return forms::DecodePicture(name, kIconDecodeSize, format.constData());
                   }).share();
        }
        return d;
    }();
    return started;
}

}  // namespace

void StartDecodingBuiltIns() { decoding(); }

win32::IPictureDisp BuiltInPictures::get(BuiltIn picture) {
    const std::size_t i = static_cast<std::size_t>(picture);
    if (!pictures_[i]) pictures_[i] = std::make_shared<win32::Picture>(decoding()[i]);
    return pictures_[i];
}

win32::IPictureDisp MakeBackground() {
    // Filled on a worker thread, like the decoding: the pixels are first needed at the first paint.
    return std::make_shared<win32::Picture>(std::async(std::launch::async, [] {
                                               QImage magenta(1200, 800, QImage::Format_RGB32);
                                               magenta.fill(qRgb(255, 0, 255));
                                               return magenta;
                                           }).share());
}

}  // namespace board
