/*
 * Saves a grab of a widget or a drawn image under the picture folder, passing back the save
 * result.
 */
#include "tests/support/WidgetPictures.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace quillet::test {

bool SaveGrab(QWidget &widget, const QString &fileName) { return widget.grab().save(PicturePath(fileName)); }

bool SavePicture(const QImage &picture, const QString &fileName) { return picture.save(PicturePath(fileName)); }

}  // namespace quillet::test
