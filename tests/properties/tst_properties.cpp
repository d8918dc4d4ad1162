#include <QtTest>

#include <QDir>

#include <sys/stat.h>

#include "core/text/Language.h"
#include "tests/support/TestFiles.h"
#include "windows/properties/TfrmProperties.h"
#include "tests/support/TestPictures.h"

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

class TestProperties : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No desktop bus here: our own window is the one that shows.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", "/nonexistent");
    }

    void rowsOfAPictureWithAnOddName()
    {
        Scratch dir;
        const std::string picture = dir.Write("shot\xff.png", PngBytes(640, 480));
        ::chmod(picture.c_str(), 0640);
        const auto rows = ItemProperties(picture, 0);
        QCOMPARE(ValueOf(rows, "Name:"), QFile::decodeName("shot\xff.png"));
        QCOMPARE(ValueOf(rows, "Folder:"), QString::fromStdString(dir.Path()));
        QVERIFY(ValueOf(rows, "Kind:").endsWith("(image/png)"));
        QCOMPARE(ValueOf(rows, "Image size:"), QStringLiteral("640 × 480 pixels"));
        QVERIFY(ValueOf(rows, "Permissions:").startsWith("-rw-r----- (640)"));
        QCOMPARE(ValueOf(ItemProperties(picture, 1), "Размер рисунка:"), QStringLiteral("640 × 480 пикселей"));

        dir.MakeFolder("sub");
        dir.Write("sub/a", "x");
        const auto folderRows = ItemProperties(dir.Path("sub/"), 0);
        QCOMPARE(ValueOf(folderRows, "Kind:"), QStringLiteral("Folder"));
        QCOMPARE(ValueOf(folderRows, "Size:"), QStringLiteral("1 items"));
        QVERIFY(ItemProperties(dir.Path("gone"), 0).isEmpty());
    }

    void showPropertiesRefusesWhatIsNotThere()
    {
        Scratch dir;
        const std::string file = dir.Write("a.png", "x");
        QVERIFY(!ShowProperties(nullptr, "   "));
        QVERIFY(!ShowProperties(nullptr, dir.Path("gone.png")));
        QVERIFY(!ShowProperties(nullptr, file + "/"));      // a file asked for as a folder
        QVERIFY(!ShowProperties(nullptr, dir.MakeFolder("sub")));  // a folder asked for as a file
    }

    void pictures()
    {
        const QString folder = test::PictureFolder();
        Scratch dir;
        const std::string picture = dir.Write("Holiday photo.png", PngBytes(1024, 768));
        for (int language : {0, 1}) {
            LanguageSwitch::Instance().SetLanguage(language);
            TfrmProperties window(OwnerFrame{0, 0, 0, 0}, picture);
            window.show();
            QVERIFY(window.grab().save(folder + (language ? "/properties-ru.png" : "/properties-en.png")));
        }
        LanguageSwitch::Instance().SetLanguage(0);
    }
};

QTEST_MAIN(TestProperties)
#include "tst_properties.moc"
