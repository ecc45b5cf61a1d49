#include "platform/forms/outline.h"

namespace forms {

void DrawOutline(QPainter& painter, QPointF centre, double radius, int width, const QColor& colour) {
    if (radius - width / 2.0 >= 1) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius, radius);
        return;
    }
    const double outer = radius + width / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, outer, outer);
}

}  // namespace forms
