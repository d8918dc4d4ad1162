/*
 * Checks the caption and value rows that ItemProperties builds for a path, and the two existence
 * checks that the commands run before opening the properties window. Each test builds its own
 * scratch folder with a picture, a folder, a fifo or links as needed, and looks rows up by caption
 * with ValueOf.
 */
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "core/properties/FileProperties.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

QString ValueOf(const QList<QPair<QString, QString>> &rows, const QString &caption)
{
    for (const auto &row : rows) {
        if (row.first == caption)
            return row.second;
    }
    return "<none>";
}

}  // namespace

class TestFileProperties : public QObject {
    Q_OBJECT

private slots:
    void rowsOfAPictureWithAnOddName()
    {
        Scratch dir;
        // The 0xff byte is not valid UTF-8, so the expected name is decoded the way QFile decodes
        // file names.
        const std::string picture = dir.Write("shot\xff.png", PngBytes(640, 480));
        ::chmod(picture.c_str(), 0640);
        const auto rows = ItemProperties(picture, 0);
        QCOMPARE(ValueOf(rows, "Name:"), QFile::decodeName("shot\xff.png"));
        QCOMPARE(ValueOf(rows, "Folder:"), QString::fromStdString(dir.Path()));
        QVERIFY(ValueOf(rows, "Kind:").endsWith("(image/png)"));
        QCOMPARE(ValueOf(rows, "Size:"), QStringLiteral("%1 bytes").arg(QLocale().toString(PngBytes(640, 480).size())));
        QCOMPARE(ValueOf(rows, "Image size:"), QStringLiteral("640 × 480 pixels"));
        // Mode 0640 is expected to show both as a symbolic string and as the octal number.
        QVERIFY(ValueOf(rows, "Permissions:").startsWith("-rw-r----- (640)"));
        // Language 1 gives the Russian captions and units.
        QCOMPARE(ValueOf(ItemProperties(picture, 1), "Размер рисунка:"), QStringLiteral("640 × 480 пикселей"));
    }

    void rowsOfAFolderCountItsEntries()
    {
        Scratch dir;
        dir.MakeFolder("sub");
        dir.Write("sub/a", "x");
        // The hidden entry counts too, which is why the folder shows 2 items.
        dir.Write("sub/.hidden", "x");
        const auto rows = ItemProperties(dir.Path("sub/"), 0);
        QCOMPARE(ValueOf(rows, "Name:"), QStringLiteral("sub"));
        QCOMPARE(ValueOf(rows, "Kind:"), QStringLiteral("Folder"));
        QCOMPARE(ValueOf(rows, "Size:"), QStringLiteral("2 items"));
        QVERIFY(ValueOf(rows, "Permissions:").startsWith("d"));
        QCOMPARE(ValueOf(rows, "Image size:"), QStringLiteral("<none>"));
    }

    void nothingThereGivesNoRows()
    {
        Scratch dir;
        QVERIFY(ItemProperties(dir.Path("gone"), 0).isEmpty());
        QVERIFY(ItemProperties("", 0).isEmpty());
    }

    // What the commands check before they open the window: the selected file must exist
    // and be no folder; a path ending in "/" asks for a folder, any other for a file.
    void itemsOfTheirKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existingFile");
        QTest::addColumn<bool>("ofItsKind");
        QTest::newRow("file") << "a.png" << true << true;
        QTest::newRow("file asked for as a folder") << "a.png/" << false << false;
        QTest::newRow("folder asked for as a folder") << "sub/" << false << true;
        QTest::newRow("folder asked for as a file") << "sub" << false << false;
        QTest::newRow("missing") << "gone.png" << false << false;
        // A fifo counts as an existing file because it is no folder; a link counts by what it
        // points to, so a dangling link is neither.
        QTest::newRow("fifo") << "pipe" << true << true;
        QTest::newRow("link to a file") << "link.png" << true << true;
        QTest::newRow("dangling link") << "dangling" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void itemsOfTheirKind()
    {
        QFETCH(QString, name);
        QFETCH(bool, existingFile);
        QFETCH(bool, ofItsKind);
        Scratch dir;
        dir.Write("a.png", "x");
        dir.MakeFolder("sub");
        QCOMPARE(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
        QCOMPARE(::symlink("a.png", dir.Path("link.png").c_str()), 0);
        QCOMPARE(::symlink("nowhere", dir.Path("dangling").c_str()), 0);
        // An empty name is passed as an empty path and not as the scratch folder's own path.
        const std::string path = name.isEmpty() ? std::string() : dir.Path(name.toStdString());
        QCOMPARE(IsExistingFile(path), existingFile);
        QCOMPARE(IsExistingItemOfItsKind(path), ofItsKind);
    }
};

QTEST_MAIN(TestFileProperties)
#include "tst_fileproperties.moc"
