#pragma once
// Measuring texts in a font, and shortening paths to a width.

#include <QFont>
#include <QString>

class QPaintDevice;

namespace quillet {

// The one surface on which texts are measured: it has the resolution of the primary
// screen, so widths agree with what the windows draw.
QPaintDevice &MeasureCanvas();

// Width of `text` in pixels in `font`.
int TextWidthInFont(const QString &text, const QFont &font);

// Shortens `path` to `width` pixels in `font`. The file name stays whole; folders are
// replaced from the front by ".../" while the leading "/" or "~/" stays as long as a
// folder is left, then the lead goes, then the ".../" too. The bare file name is the
// last step even when it is still too wide.
//   /a/b/c/name.png -> /.../b/c/name.png -> /.../c/name.png -> /.../name.png
//                   -> .../name.png -> name.png
QString ShortenPath(const QString &path, const QFont &font, int width);

}  // namespace quillet
