/*
 * Resolves the folder where tests save pictures, creating it on each call, and joins file names
 * onto it.
 */
#include "tests/support/TestPictures.h"

#include <QDir>

namespace quillet::test {

QString PictureFolder()
{
    const QString folder = qEnvironmentVariable("QUILLET_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(folder);
    return folder;
}

QString PicturePath(const QString &fileName) { return PictureFolder() + QLatin1Char('/') + fileName; }

}  // namespace quillet::test
