// The line about the computer: processor table, bitness, processor count and clock
// texts, the kernel's version line, and the sources read from fixtures.

#include <QtTest>

#include "core/about/SystemInfoText.h"
#include "platform/sysinfo/SystemInformation.h"

using namespace quillet;

class TestSystemInformation : public QObject {
    Q_OBJECT

private slots:
    // Each known type maps to a name with a trailing ", " so that it joins the line; types 0 and
    // 9999, which are not in the table, give empty text and drop out of the line.
    void processorTypeText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("386") << 386 << "Intel 386, ";
        QTest::newRow("486") << 486 << "Intel 486, ";
        QTest::newRow("586") << 586 << "Intel Pentium, ";
        QTest::newRow("821") << 821 << "Motorola 821, ";
        QTest::newRow("2200") << 2200 << "INTEL_IA64, ";
        QTest::newRow("4000") << 4000 << "Mips R4000, ";
        QTest::newRow("8664") << 8664 << "AMD_X8664, ";
        QTest::newRow("10003") << 10003 << "Hitach SH 3, ";
        QTest::newRow("10004") << 10004 << "Hitach SH 3E, ";
        QTest::newRow("10005") << 10005 << "Hitach SH 4, ";
        QTest::newRow("21064") << 21064 << "Alpfa 21064, ";
        QTest::newRow("unknown") << 0 << "";
        QTest::newRow("not in the table") << 9999 << "";
    }
    void processorTypeText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(ProcessorTypeText(type), text);
    }

    // The machine string and the family from cpuinfo together give the type: i686 with family 6
    // gives 586, i386 with family 4 gives 486 and with no family gives 386; machines outside the
    // table give 0 but still report their bitness.
    void machine_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("is64Bit");
        QTest::newRow("x86_64") << "x86_64" << 6 << 8664 << true;
        QTest::newRow("i686 family 6") << "i686" << 6 << 586 << false;
        QTest::newRow("i386 kernel on a 486") << "i386" << 4 << 486 << false;
        QTest::newRow("i386 without cpuinfo") << "i386" << 0 << 386 << false;
        QTest::newRow("ia64") << "ia64" << 0 << 2200 << true;
        QTest::newRow("alpha") << "alpha" << 0 << 21064 << true;
        QTest::newRow("aarch64 is not in the table") << "aarch64" << 0 << 0 << true;
        QTest::newRow("armv7l") << "armv7l" << 0 << 0 << false;
    }
    void machine()
    {
        QFETCH(QString, machine);
        QFETCH(int, family);
        QFETCH(int, type);
        QFETCH(bool, is64Bit);
        QCOMPARE(ProcessorTypeOfMachine(machine, family), type);
        QCOMPARE(IsMachine64Bit(machine), is64Bit);
    }

    void shortTexts()
    {
        QCOMPARE(BitnessText(true), QStringLiteral("64 bit, "));
        QCOMPARE(BitnessText(false), QStringLiteral("32 bit, "));
        // A single processor gives no count text at all, and the count text carries no trailing
        // space because the clock text starts with spaces.
        QCOMPARE(ProcessorCountText(1), QString());
        QCOMPARE(ProcessorCountText(4), QStringLiteral("4 CPU,"));
    }

    // The clock text is kHz divided by 1000 with two decimals, three leading spaces and the
    // locale's grouping: 2,600,123 kHz becomes "2,600.12". Even the C locale groups thousands, and
    // Russian uses a no-break space and a decimal comma.
    void clockText_data()
    {
        QTest::addColumn<double>("kiloHertz");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("thousands separator") << 2600123.0 << english << "   2,600.12 MHz";
        QTest::newRow("failed measurement") << 0.0 << english << "   0.00 MHz";
        QTest::newRow("C locale still separates") << 3400000.0 << QLocale::c() << "   3,400.00 MHz";
        QTest::newRow("Russian") << 2600000.0 << QLocale(QLocale::Russian, QLocale::Russia)
                                 << QString::fromUtf8("   2\u00A0600,00 MHz");
    }
    void clockText()
    {
        QFETCH(double, kiloHertz);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(ClockText(kiloHertz, locale), text);
    }

    // The line is ",  " plus a three-part version, padded with ".0" (5.10 becomes 5.10.0, no
    // numbers become 0.0.0), then two spaces and whatever follows the numbers.
    void versionLine_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("text");
        QTest::newRow("Debian") << "6.1.0-18-amd64" << ",  6.1.0  -18-amd64";
        QTest::newRow("no suffix") << "6.8.12" << ",  6.8.12  ";
        QTest::newRow("two numbers") << "5.10" << ",  5.10.0  ";
        QTest::newRow("no numbers") << "custom" << ",  0.0.0  custom";
    }
    void versionLine()
    {
        QFETCH(QString, release);
        QFETCH(QString, text);
        QCOMPARE(VersionLineText(ParseKernelRelease(release)), text);
    }

    void osReleaseWithoutPrettyName()
    {
        // Without PRETTY_NAME the name falls back to "Linux", and a key commented out with # is
        // not taken as a match.
        QCOMPARE(OsReleasePrettyName("NAME=Foo\nID=foo\n"), QStringLiteral("Linux"));
        QCOMPARE(OsReleaseValue("#PRETTY_NAME=\"no\"\nPRETTY_NAME=Plain\n", "PRETTY_NAME"),
                 QStringLiteral("Plain"));
    }

    void readFromFixtures()
    {
        SystemInformationSources sources;
        // The missing first file is skipped and the next one in the list is read.
        sources.osReleaseFiles = {QStringLiteral("/nonexistent/os-release"), QFINDTESTDATA("fixtures/os-release")};
        sources.cpuInfoFile = QFINDTESTDATA("fixtures/cpuinfo");
        // The i686 machine with the fixture's family 6 gives type 586 and 32 bits.
        sources.uname = [] { return UnameFields{QStringLiteral("6.1.0-18-686"), QStringLiteral("i686")}; };
        sources.processorCount = [] { return 4L; };
        // A clock of 0 makes the reader take the 2,600,000 kHz figure from the cpuinfo fixture.
        sources.clockKiloHertz = [] { return 0.0; };  // no counter: cpuinfo's figure stands in

        const SystemInformation info = ReadSystemInformation(sources);
        QCOMPARE(info.productName, QStringLiteral("Quillet \"Test\" Linux 12 (bookworm)"));
        QCOMPARE(info.kernelRelease, QStringLiteral("6.1.0-18-686"));
        QCOMPARE(info.processorType, 586);  // the first processor's family 6
        QVERIFY(!info.is64Bit);
        QCOMPARE(info.processorCount, 4);
        QCOMPARE(info.clockKiloHertz, 2600000.0);

        // With no readable os-release file the product name stays empty instead of falling back to
        // "Linux", and a failed processor count of -1 is raised to 1.
        sources.osReleaseFiles = {QStringLiteral("/nonexistent/os-release")};
        sources.processorCount = [] { return -1L; };  // sysconf failed
        const SystemInformation bare = ReadSystemInformation(sources);
        QVERIFY(bare.productName.isEmpty());
        QCOMPARE(bare.processorCount, 1);
    }

    void findTool()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // An empty folder yields an empty string.
        QCOMPARE(FindSystemInformationTool({QStringLiteral("hardinfo")}, {folder.path()}), QString());
        QFile tool(folder.filePath(QStringLiteral("gnome-system-monitor")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.close();
        // The file is found only after it is given the owner-execute bit, and the search returns
        // its full path even though "hardinfo", listed first, is absent.
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        QCOMPARE(FindSystemInformationTool({QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor")},
                                           {folder.path()}),
                 tool.fileName());
    }
};

// No application object is created because no widgets are used.
QTEST_APPLESS_MAIN(TestSystemInformation)
#include "tst_systeminformation.moc"
