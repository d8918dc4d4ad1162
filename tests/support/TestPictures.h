#pragma once
// Where the tests leave the pictures they take, for a person to look at.

#include <QString>

namespace quillet::test {

// $QUILLET_TEST_OUTPUT (CTest sets it), else the temporary folder; made when missing.
QString PictureFolder();

// fileName inside PictureFolder().
QString PicturePath(const QString &fileName);

}  // namespace quillet::test
