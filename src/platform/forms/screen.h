// The screen object and the twips <-> pixels rule.
//
// Does: the primary screen's size in twips, twips per pixel from its logical
// DPI (1440 / DPI), the application-wide mouse pointer.
// Does not: other monitors; the program works on the primary screen.
#pragma once

namespace forms {

enum class MousePointer { Default = 0, Arrow = 1, NoDrop = 12 };

class Screen {
public:
    float Width() const;   // twips
    float Height() const;  // twips
    float TwipsPerPixelX() const;
    float TwipsPerPixelY() const;

    MousePointer mousePointer() const { return pointer_; }
    // While not Default, overrides the pointer of every form and control.
    void setMousePointer(MousePointer pointer);

private:
    MousePointer pointer_ = MousePointer::Default;
};

Screen& screen();

// Pixels are twips divided by twips per pixel, rounded to nearest.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

}  // namespace forms
