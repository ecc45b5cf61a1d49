// The drawing surface: a background picture (`Picture`) and a persistent
// drawn layer (`Image`) that holds the back colour, the picture at its top
// left one pixel to one pixel, and what was drawn. Setting `Picture`, the
// empty picture included, restarts the layer.
//
// Does: circles, text at the current position, stretched pictures, clearing,
// scale modes 1 (twips) and 3 (pixels), sizing itself to its picture, mouse
// events with X and Y in its scale; children placed inside its border.
// Does not: drawing without the persistent layer (AutoRedraw is kept as a
// setting; the layer is always there), fill styles, scale modes other than
// 1 and 3.
#pragma once

#include <QImage>
#include <QString>

#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/forms/mouse.h"
#include "platform/win32/picture.h"

namespace forms {

class SurfaceWidget;

enum ScaleModeValue : int { vbTwips = 1, vbPixels = 3 };

class PictureBox : public Control, public Container, public MouseEvents {
public:
    explicit PictureBox(Container* container);

    // Container: children sit inside the border, in this box's scale.
    QWidget* clientWidget() const override;
    QPoint clientOrigin() const override;
    double toPixelsX(double units) const override;
    double toPixelsY(double units) const override;
    double fromPixelsX(double pixels) const override;
    double fromPixelsY(double pixels) const override;

    const win32::IPictureDisp& Picture() const { return picture_; }
    void setPicture(win32::IPictureDisp picture);
    // The drawn layer over the client area, as a new picture.
    win32::IPictureDisp Image() const;

    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int width);

    OLE_COLOR BackColor() const { return backColor_; }
    void setBackColor(OLE_COLOR color);
    OLE_COLOR ForeColor() const { return foreColor_; }
    void setForeColor(OLE_COLOR color) { foreColor_ = color; }
    OLE_COLOR FillColor() const { return fillColor_; }
    void setFillColor(OLE_COLOR color) { fillColor_ = color; }

    bool FontBold() const { return fontBold_; }
    void setFontBold(bool bold) { fontBold_ = bold; }
    float FontSize() const { return fontSize_; }
    void setFontSize(float points);
    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void setCurrentX(float x) { currentX_ = x; }
    void setCurrentY(float y) { currentY_ = y; }

    // An outline centred on (x, y), absolute, in the pen width and `color`.
    void Circle(float x, float y, float radius, OLE_COLOR color);
    // One line at the current position (its top left), letters only.
    void Print(const QString& text);
    // The whole picture stretched into the rectangle, over the layer.
    void PaintPicture(const win32::IPictureDisp& picture, float x, float y, float width,
                      float height);
    // Clears what was drawn: back colour and picture again, current position 0, 0.
    void Cls();
    // Repaints at once.
    void Refresh();

    // The layer's pixels over the client area.
    QImage layer() const;
    QSize clientSize() const;

private:
    friend class SurfaceWidget;
    QImage freshLayer(QSize size) const;
    void restartLayer();
    // Grows the layer to the client area. Called on every resize, and before
    // the layer is used, since a hidden widget gets its resize events only
    // when shown.
    void fitLayer() const;
    void updateUnits(const QRectF& pixels);
    QPointF toUnits(QPointF widgetPosition) const;
    int border() const { return borderStyle_ ? 2 : 0; }

    SurfaceWidget* surface_;
    win32::IPictureDisp picture_;
    mutable QImage layer_;  // follows the client area's size lazily
    bool autoRedraw_ = false;
    bool autoSize_ = false;
    int scaleMode_ = vbTwips;
    int borderStyle_ = 1;
    int drawWidth_ = 1;
    OLE_COLOR backColor_ = SystemButtonFace;
    OLE_COLOR foreColor_ = SystemWindowText;
    OLE_COLOR fillColor_ = 0;
    bool fontBold_ = false;
    float fontSize_;
    float currentX_ = 0;
    float currentY_ = 0;
};

}  // namespace forms
