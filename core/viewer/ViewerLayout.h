#pragma once
// The arithmetic of the picture field: when the picture goes back to the origin, which
// cursor it shows, and how far it may be dragged. Sizes and positions in pixels; the
// picture's position is its top left inside the field, 0 or negative once dragged.

#include <optional>

#include <QPoint>
#include <QSize>

namespace quillet {

// The whole picture fits the field (it is no larger in either direction): the picture
// shows the arrow, otherwise the open hand.
bool PictureFitsField(QSize picture, QSize field);

// Whether a layout puts the picture back at the field's origin: when it is no larger
// than the field in at least one direction. A picture larger in one direction only thus
// loses its drag offset in both directions at every resize and activation.
bool LayoutResetsOrigin(QSize picture, QSize field);

// The most negative left and top the picture may take while dragged, or nothing when
// a drag cannot start because the whole picture fits the field.
std::optional<QPoint> DragLimit(QSize picture, QSize field);

// The part of `step` that keeps the picture's left and top between `limit` and 0.
QPoint ClampDragStep(QPoint pictureTopLeft, QPoint step, QPoint limit);

}  // namespace quillet
