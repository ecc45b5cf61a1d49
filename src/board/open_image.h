// Open an image and fit it: the part of the open that follows the dialog,
// and the folder its copy "Saved.bmp" is written to.
#pragma once

#include <QString>

class Form3;

namespace board {

// The program's folder unless another was set; an empty folder sets it back.
QString SavedCopyFolder();
void SetSavedCopyFolder(const QString& folder);

// Loads the picked file and, when it holds a picture, fits it into pic2,
// writes the fit as "Saved.bmp" and shows it on pic; else says so and
// changes nothing.
void OpenPictureFile(Form3& board, const QString& fileName);

}  // namespace board
