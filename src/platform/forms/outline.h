// A circle's outline in a pen of some width, as the runtime draws it on
// every surface.
#pragma once

#include <QColor>
#include <QPainter>

namespace forms {

// The ring between radius - width / 2 and radius + width / 2. Where that
// leaves less than a pixel inside, the pen covers the centre and the outline
// is a whole disc, which Qt's wide pen on a small circle would leave with a
// hole.
void DrawOutline(QPainter& painter, QPointF centre, double radius, int width, const QColor& colour);

}  // namespace forms
