// Presentation spaces and bitmaps on Qt. Private to the layer.
#pragma once

#include <QImage>
#include <QPainter>

#include "pm/pmdefs.h"

// A presentation space draws with a painter on a surface of the given
// height, flipping y at this one place.
struct PresentationSpace {
    PresentationSpace(QPainter* painter, int height) : painter(painter), height(height) {}
    QPainter* painter;
    int height;
    POINTL current{0, 0};
    LONG color = CLR_BLACK;

    // The Qt rectangle of a rectangle whose right and top edges lie outside.
    QRect toQt(const RECTL& rect) const
    {
        return QRect(int(rect.xLeft), int(height - rect.yTop), int(rect.xRight - rect.xLeft),
                     int(rect.yTop - rect.yBottom));
    }
    QPoint toQt(const POINTL& point) const
    {
        return QPoint(int(point.x), int(height - 1 - point.y));
    }
};

struct BitmapRecord {
    QImage image;
};

namespace pm {
// The image of a bitmap or pointer resource; a null image when there is none.
QImage bitmapResource(ULONG id);
QImage pointerResource(ULONG id);
}  // namespace pm
