#include "core/viewer/ViewerLayout.h"

namespace quillet {

namespace {

int ClampAxis(int position, int step, int limit)
{
    if (position + step > 0)
        step = -position;
    if (position + step < limit)
        step = limit - position;
    return step;
}

}  // namespace

bool PictureFitsField(QSize picture, QSize field)
{
    return picture.width() <= field.width() && picture.height() <= field.height();
}

bool LayoutResetsOrigin(QSize picture, QSize field)
{
    return picture.width() <= field.width() || picture.height() <= field.height();
}

std::optional<QPoint> DragLimit(QSize picture, QSize field)
{
    // A picture that fits has nothing to move; starting a drag would only show the
    // closed hand over a picture that stays put.
    if (PictureFitsField(picture, field))
        return std::nullopt;
    return QPoint(qMin(0, field.width() - picture.width()), qMin(0, field.height() - picture.height()));
}

QPoint ClampDragStep(QPoint pictureTopLeft, QPoint step, QPoint limit)
{
    return QPoint(ClampAxis(pictureTopLeft.x(), step.x(), limit.x()),
                  ClampAxis(pictureTopLeft.y(), step.y(), limit.y()));
}

}  // namespace quillet
