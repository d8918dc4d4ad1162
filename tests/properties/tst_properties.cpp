#include <QtTest>

#include <QDir>

#include <sys/stat.h>

#include "core/text/Language.h"
#include "tests/support/TestFiles.h"
#include "windows/properties/TfrmProperties.h"

using namespace quillet;
using namespace quillet::test;

class TestProperties : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No desktop bus here: our own window is the one that shows.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", "/nonexistent");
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
};

QTEST_MAIN(TestProperties)
#include "tst_properties.moc"
