#pragma once
// Pictures of widgets, kept apart from TestPictures.h so that the tests without widgets
// need not link Qt Widgets.

#include <QString>

#include "tests/support/TestPictures.h"

class QImage;
class QWidget;

namespace quillet::test {

// Saves a grab of widget as PicturePath(fileName); false when it could not be written.
bool SaveGrab(QWidget &widget, const QString &fileName);

// Saves a picture drawn by the test as PicturePath(fileName); false when it could not be
// written.
bool SavePicture(const QImage &picture, const QString &fileName);

}  // namespace quillet::test
