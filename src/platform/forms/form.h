// A form: a top-level window whose place and size are its outer ones, frame
// included, in twips; a background picture at the client area's top left and
// the back colour beyond; circles drawn straight onto the client area.
//
// Does: Load (once, before the first show) and Resize (on every change of the
// size, on minimise and restore, and once at the first show) events; Show,
// Hide, Move; the window handle.
// Does not: a persistent drawn layer (AutoRedraw off): a circle lasts until
// that place of the form repaints, and lies beneath the child controls.
#pragma once

#include <QImage>
#include <QPainter>
#include <QMargins>
#include <QRegion>
#include <functional>
#include <memory>

#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/forms/remembered.h"
#include "platform/win32/picture.h"
#include "platform/win32/types.h"

namespace forms {

class FormWidget;

class Form : public TwipsScale {
public:
    Form();
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    QWidget* clientWidget() const override;
    QWidget* widget() const;
    win32::HWND hWnd() const { return hwnd_; }

    QString Caption() const;
    void setCaption(const QString& caption);
    OLE_COLOR BackColor() const { return backColor_; }
    void setBackColor(OLE_COLOR color);
    const win32::IPictureDisp& Picture() const { return picture_; }
    void setPicture(win32::IPictureDisp picture);
    void setIcon(const win32::IPictureDisp& icon);
    // Sizes the client area, for the designed size.
    void setClientSize(float width, float height);

    // Outer place and size in twips, frame included.
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void setLeft(float value);
    void setTop(float value);
    void setWidth(float value);
    void setHeight(float value);
    void Move(float left, float top);

    // Modeless, without an owner. Loads the form first if it is not loaded.
    void Show();
    void Hide();

    void Circle(float x, float y, float radius, OLE_COLOR color);
    int DrawWidth() const { return drawWidth_; }

    std::function<void()> Load;
    std::function<void()> Resize;

private:
    friend class FormWidget;
    QMargins frame() const;
    void paint(const QRegion& region);
    void resized();
    void syncSurface();
    void stateChanged();
    void paintBackground(const QRect& rect);
    void paintBackground(QPainter& painter, const QRect& rect) const;
    void raiseResizeIfChanged();
    void setClientGeometry(const QRect& rect);
    void applyIcon();

    FormWidget* widget_;
    win32::HWND hwnd_ = 0;
    OLE_COLOR backColor_ = SystemButtonFace;
    win32::IPictureDisp picture_;
    win32::IPictureDisp icon_;
    mutable QImage pictureImage_;
    int drawWidth_ = 1;
    // What the client area shows: background and the circles drawn since it
    // last repainted; made on the first circle.
    QImage surface_;
    QRegion circleDirty_;
    mutable QMargins frame_;
    bool loaded_ = false;
    bool shownOnce_ = false;
    QSize lastResize_;
    Remembered left_, top_, width_, height_;
};

}  // namespace forms
