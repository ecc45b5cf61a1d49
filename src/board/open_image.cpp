// Open an image and fit it.
#include "board/open_image.h"

#include <QDir>
#include <cstdint>

#include "board/fit.h"
#include "board/form3.h"
#include "board/messages.h"
#include "platform/forms/app.h"
#include "platform/forms/picture_file.h"
#include "platform/forms/runtime_error.h"

namespace board {
namespace {

const QString kOpenFilter =
    QStringLiteral("img files: ( *.jpg ) |*.jpg| img files:  ( *.bmp )|*.bmp|");

QString& savedCopyFolder() {
    static QString folder;
    return folder;
}

// What went wrong, without the file's name that the message already gives.
QString reasonOf(const std::exception& error, const QString& fileName) {
    // Only a RuntimeError carries a number and a detail; any other exception has just its what()
    // text to give.
    const auto* runtime = dynamic_cast<const forms::RuntimeError*>(&error);
    if (!runtime) return QString::fromLocal8Bit(error.what());
    if (runtime->Number() == static_cast<int>(forms::ErrorNumber::FileNotFound))
        return QStringLiteral("There is no such file.");
    QString detail = QString::fromStdString(runtime->Detail());
    const QString prefix = fileName + QStringLiteral(": ");
    // For the file "a.jpg", the detail "a.jpg: bad header" loses its prefix here and leaves the
    // function as "Bad header."
    if (detail.startsWith(prefix)) detail.remove(0, prefix.size());
    // Has to come before detail[0] is touched: a detail that was empty, or held nothing but the
    // prefix, has no first character.
    if (detail.isEmpty()) return QString::fromStdString(runtime->Description());
    detail[0] = detail[0].toUpper();
    return detail.endsWith(u'.') ? detail : detail + u'.';
}

}  // namespace

QString SavedCopyFolder() {
    return savedCopyFolder().isEmpty() ? forms::AppPath() : savedCopyFolder();
}

void SetSavedCopyFolder(const QString& folder) { savedCopyFolder() = folder; }

void OpenPictureFile(Form3& f, const QString& fileName) {
    // Loaded before anything is cleared, so a file that holds no readable
    // picture leaves the board and "Saved.bmp" as they were.
    win32::IPictureDisp picture;
    try {
        picture = forms::LoadPicture(fileName);
    } catch (const std::exception& e) {
        ShowProblem(QStringLiteral("“%1” holds no readable picture.\n\n%2")
                        .arg(QDir::toNativeSeparators(fileName), reasonOf(e, fileName)));
        return;
    }

    // Each step gets a run() of its own, so that one that throws ends only itself and the steps
    // after it still get their turn.
    forms::SkipOnError onError;
    onError.run([&] { f.Picturex.setPicture(forms::LoadPicture("")); });
    onError.run([&] { f.pic2.setPicture(forms::LoadPicture("")); });
    onError.run([&] { f.pic.setPicture(forms::LoadPicture("")); });
    // An earlier open leaves pic2 in pixels, by the step after the save below, while RedrawPic
    // works out its sizes in twips; the unit is therefore put back before painting.
    onError.run([&] { f.pic2.setScaleMode(forms::vbTwips); });
    onError.run([&] { f.Picturex.setPicture(picture); });
    onError.run([&] { f.RedrawPic(f.pic2, f.Picturex.Picture()); });
    // The fit was painted onto pic2, whose Picture was emptied above. Taking the painted image as
    // its Picture is what gives the save below something to write.
    onError.run([&] { f.pic2.setPicture(f.pic2.Image()); });
    onError.run([&] { f.pic2.Refresh(); });
    onError.run([&] {
        forms::SavePicture(f.pic2.Picture(), QDir(SavedCopyFolder()).filePath("Saved.bmp"));
    });
    onError.run([&] { f.pic2.setScaleMode(forms::vbPixels); });
    onError.run([&] { f.pic.setPicture(f.pic2.Image()); });
    onError.run([&] { f.pic.setVisible(true); });
    onError.run([&] { f.pic.Refresh(); });
}

}  // namespace board

void Form3::Image6_DblClick() {
    forms::SkipOnError onError;
    onError.run([&] { dlgOpen.setFilter(board::kOpenFilter); });
    // An empty name is how a cancelled dialog is told. The save uses the same dlgOpen, so a name
    // left from an earlier open or save could pass for a new pick.
    onError.run([&] { dlgOpen.setFileName(""); });
    onError.run([&] { dlgOpen.ShowOpen(); });
    QString fileName;
    if (!onError.run([&] { fileName = dlgOpen.FileName(); }) || fileName == "") return;
    board::OpenPictureFile(*this, fileName);
}

// Wider than high: to the target's width less 240, else to its height less
// 240; the first step that fails ends it, before anything is painted.
void Form3::RedrawPic(forms::PictureBox& Target, const win32::IPictureDisp& Source) {
    // An empty reference becomes an error here, before the lines below reach through it.
    if (!Source) throw forms::RuntimeError(forms::ErrorNumber::InvalidPicture);
    const std::int32_t widthFigure = board::Figure(Source->Width());
    const std::int32_t heightFigure = board::Figure(Source->Height());
    const double ratio = board::Ratio(widthFigure, heightFigure);
    // A source of 16763 x 33526 HIMETRIC has the figures 1000 and 2000 and the ratio 0.5; on a
    // target of 19095 x 8292 it is painted 4146 x 8052.
    const board::PaintSize paint =
        board::PaintSizeFor(widthFigure, heightFigure, ratio, Target.Width(), Target.Height());
    Target.PaintPicture(Source, 0, 0, static_cast<float>(paint.width),
                        static_cast<float>(paint.height));
}
