#include "tests/support/WidgetPictures.h"

#include <QPixmap>
#include <QWidget>

namespace quillet::test {

bool SaveGrab(QWidget &widget, const QString &fileName) { return widget.grab().save(PicturePath(fileName)); }

}  // namespace quillet::test
