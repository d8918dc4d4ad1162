/*
 * Checks the startup command-line parsing and start-place resolution with Qt Test. The parse table
 * feeds argument lists to ParseStartArguments and compares the chosen action, the path and the
 * error text. places builds a scratch folder tree with a symbolic link and checks how
 * ResolveStartPlace splits a path, taken against a working folder, into a canonical folder and a
 * file name. A second table checks HasGraphicalSession against display, Wayland and platform
 * strings. No test depends on another, and none opens a window.
 */
#include <QtTest>

#include <unistd.h>

#include "core/startup/StartArguments.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

class TestStartArguments : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        // The enumerators are turned into ints because the action column is declared as int, and
        // parse compares int(parsed.What) against them.
        const int run = StartArguments::Run, help = StartArguments::ShowHelp, version = StartArguments::ShowVersion,
                  bad = StartArguments::BadUsage, selfCheck = StartArguments::SelfCheck;
        QTest::newRow("nothing") << QStringList{} << run << "" << "";
        QTest::newRow("a folder") << QStringList{"/srv/pictures"} << run << "/srv/pictures" << "";
        QTest::newRow("a relative file") << QStringList{"shot.png"} << run << "shot.png" << "";
        QTest::newRow("a lone dash is a name") << QStringList{"-"} << run << "-" << "";
        QTest::newRow("help") << QStringList{"--help"} << help << "" << "";
        // The rows fix the precedence: help, version and self-check win over a path, and the first
        // of help and version wins.
        QTest::newRow("short help wins over a path") << QStringList{"/srv", "-h"} << help << "" << "";
        QTest::newRow("version") << QStringList{"--version"} << version << "" << "";
        QTest::newRow("short version") << QStringList{"-v"} << version << "" << "";
        QTest::newRow("the first of help and version") << QStringList{"-v", "--help"} << version << "" << "";
        QTest::newRow("self-check") << QStringList{"--self-check"} << selfCheck << "" << "";
        QTest::newRow("self-check ignores a path") << QStringList{"/srv", "--self-check"} << selfCheck << "" << "";
        // After a lone --, every later argument is taken as the name, whether or not it starts
        // with a dash.
        QTest::newRow("-- then --self-check is a name") << QStringList{"--", "--self-check"} << run << "--self-check"
                                                        << "";
        QTest::newRow("unknown long option") << QStringList{"--recursive", "/srv"} << bad << ""
                                             << "unknown option “--recursive”";
        // Options meant for Qt's own parser, such as -platform, are rejected like any unknown
        // option instead of being passed through.
        QTest::newRow("Qt's own options are not ours") << QStringList{"-platform", "offscreen"} << bad << ""
                                                       << "unknown option “-platform”";
        QTest::newRow("after -- a dash begins a name") << QStringList{"--", "-odd name"} << run << "-odd name" << "";
        QTest::newRow("-- then --help is a name") << QStringList{"--", "--help"} << run << "--help" << "";
        // The expected error counts the paths given, here 2.
        QTest::newRow("two paths") << QStringList{"/a", "/b"} << bad << "" << "one folder or file at most, 2 given";
        QTest::newRow("an empty path") << QStringList{""} << bad << "" << "an empty path";
        // A file URL is percent-decoded into a plain path: %20 becomes a space and %3B becomes a
        // semicolon. URLs of any other scheme stay as given.
        QTest::newRow("file URL") << QStringList{"file:///srv/my%20pictures/a%3Bb.png"} << run
                                  << "/srv/my pictures/a;b.png" << "";
        QTest::newRow("other URL kept as a name") << QStringList{"http://example.org/a.png"} << run
                                                  << "http://example.org/a.png" << "";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, path);
        QFETCH(QString, error);
        // Arguments go in as byte strings (toStdString gives UTF-8), because the parser takes a
        // vector of std::string rather than QStrings.
        std::vector<std::string> argv;
        for (const QString &argument : arguments)
            argv.push_back(argument.toStdString());
        const StartArguments parsed = ParseStartArguments(argv);
        QCOMPARE(int(parsed.What), action);
        QCOMPARE(QString::fromStdString(parsed.Path), path);
        QCOMPARE(parsed.Error, error);
    }

    void fileUrlKeepsBytes()
    {
        // A name that is not UTF-8 arrives percent-encoded and leaves as the same bytes.
        QCOMPARE(ParseStartArguments({"file:///p/caf%E9.png"}).Path, std::string("/p/caf\xe9.png"));
    }

    void places()
    {
        Scratch dir;
        const std::string root = dir.Path();
        dir.MakeFolder("pictures");
        dir.MakeFolder("pictures/sub");
        dir.Write("pictures/sub/a b.png", "x");
        // The link points at pictures/sub, so a path through it must resolve to the real folder
        // and not to the link.
        QVERIFY(::symlink((root + "pictures/sub").c_str(), (root + "link").c_str()) == 0);
        char real[PATH_MAX];
        // The scratch root may itself lie under a symbolic link, so the expected folders are built
        // from its realpath, each ending in a slash.
        QVERIFY(::realpath(root.c_str(), real));
        const std::string base = std::string(real) + "/";

        struct Case {
            std::string path, working, folder, file;
        };
        // Each case holds the path, its working folder, the expected folder and the expected file
        // name; an empty name means the path named a folder. The third case resolves sub/a b.png
        // against root+pictures, which gives base+pictures/sub/ and "a b.png".
        const Case cases[] = {
            {root + "pictures", "/", base + "pictures/", ""},
            {root + "pictures/sub/", "/", base + "pictures/sub/", ""},
            {"sub/a b.png", root + "pictures", base + "pictures/sub/", "a b.png"},
            {"./pictures/../pictures/sub", root, base + "pictures/sub/", ""},
            {root + "link/a b.png", "/", base + "pictures/sub/", "a b.png"},
            {"/", "/tmp", "/", ""},
        };
        for (const Case &c : cases) {
            const StartPlace place = ResolveStartPlace(c.path, c.working);
            QVERIFY2(place.Error.isEmpty(), qPrintable(place.Error));
            QCOMPARE(place.Folder, c.folder);
            QCOMPARE(place.FileName, c.file);
        }
        // A missing path gives an error that names the path as typed, and Folder stays empty.
        const StartPlace missing = ResolveStartPlace("nowhere/x.png", root);
        QCOMPARE(missing.Error, QStringLiteral("no such file or folder: nowhere/x.png"));
        QVERIFY(missing.Folder.empty());
    }

    void graphicalSession_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("has");
        QTest::newRow("nothing at all") << "" << "" << "" << false;
        QTest::newRow("X11") << ":0" << "" << "" << true;
        QTest::newRow("Wayland") << "" << "wayland-0" << "" << true;
        // A platform string is a list split by semicolons, with options after a colon. The rows
        // expect a session only when DISPLAY or WAYLAND_DISPLAY is set, or when some listed
        // platform needs no screen, such as offscreen or vnc.
        QTest::newRow("our default platforms, no screen") << "" << "" << "xcb;wayland" << false;
        QTest::newRow("wayland-egl, no screen") << "" << "" << "wayland-egl" << false;
        QTest::newRow("xcb with options, no screen") << "" << "" << "xcb:dpi=96" << false;
        QTest::newRow("offscreen") << "" << "" << "offscreen" << true;
        QTest::newRow("vnc with options") << "" << "" << "vnc:size=800x600" << true;
        QTest::newRow("a fallback that needs none") << "" << "" << "xcb;offscreen" << true;
    }
    void graphicalSession()
    {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, platform);
        QFETCH(bool, has);
        QCOMPARE(HasGraphicalSession(display, wayland, platform), has);
    }
};

// QTEST_GUILESS_MAIN builds only a core application, which is enough here.
QTEST_GUILESS_MAIN(TestStartArguments)
#include "tst_startarguments.moc"
