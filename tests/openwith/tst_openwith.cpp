#include <QtTest>

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/desktopentry/DesktopEntry.h"
#include "core/text/Language.h"
#include "platform/shell/LaunchDetached.h"
#include "platform/shell/OpenWithApplications.h"
#include "platform/shell/ShellOpen.h"
#include "tests/support/TestFiles.h"
#include "ui/KavoBitBtn.h"
#include "windows/openwith/TfrmOpenWith.h"
#include "tests/support/TestPictures.h"

using namespace quillet;
using namespace quillet::test;

namespace {

using Arguments = std::vector<std::string>;

QByteArray ReadBytes(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return {};
    QByteArray bytes(4096, '\0');
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    bytes.resize(got > 0 ? got : 0);
    return bytes;
}

const char *const Viewer = "[Desktop Entry]\nType=Application\nName=Viewer\nName[ru]=Просмотр\nExec=viewer --one %f\n"
                           "MimeType=image/png;image/gif;\nIcon=viewer\n";

}  // namespace

// Records the mail addresses the desktop would open.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestOpenWith : public QObject {
    Q_OBJECT

private slots:
    void execExpansion_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("expected");
        const QString file = "/p/my file;$(rm x).png";
        QTest::newRow("file code") << "viewer %f" << QStringList{"viewer", file};
        QTest::newRow("file list code") << "viewer --new %F" << QStringList{"viewer", "--new", file};
        QTest::newRow("url code") << "viewer %U"
                                  << QStringList{"viewer", "file:///p/my%20file%3B%24%28rm%20x%29.png"};
        QTest::newRow("inside an argument") << "viewer --open=%f" << QStringList{"viewer", "--open=" + file};
        QTest::newRow("no file code appends the file") << "viewer" << QStringList{"viewer", file};
        QTest::newRow("icon, name, entry, percent")
            << "viewer %i --title=%c %k 100%%" << QStringList{"viewer", "--icon", "viewer", "--title=Viewer",
                                                                 "/apps/viewer.desktop", "100%", file};
        QTest::newRow("deprecated codes dropped") << "viewer %d %m %f" << QStringList{"viewer", file};
        QTest::newRow("quotes and escapes")
            << "\"/opt/my viewer/bin\" \"--say \\\"hi\\\"\" %f" << QStringList{"/opt/my viewer/bin", "--say \"hi\"", file};
        QTest::newRow("unclosed quote") << "\"viewer %f" << QStringList{};
    }
    void execExpansion()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, expected);
        ExecContext context;
        context.FilePath = "/p/my file;$(rm x).png";
        context.FileUrl = FileUrlOfPath(context.FilePath).toEncoded().toStdString();
        context.Icon = "viewer";
        context.Name = "Viewer";
        context.DesktopFile = "/apps/viewer.desktop";
        const auto arguments = ExpandExecLine(exec, context);
        QStringList got;
        for (const std::string &argument : arguments.value_or(Arguments{}))
            got << QString::fromStdString(argument);
        QCOMPARE(got, expected);
    }

    void customCommandKeepsTheFileOneArgument()
    {
        ExecContext context;
        context.FilePath = "/p/a b.png";
        QCOMPARE(ExpandCustomCommand("  display -resize \"50 %\" ", context).value(),
                 (Arguments{"display", "-resize", "50 %", "/p/a b.png"}));
        QCOMPARE(ExpandCustomCommand("tool %f --after", context).value(), (Arguments{"tool", "/p/a b.png", "--after"}));
        QVERIFY(!ExpandCustomCommand("   ", context));
    }

    void mimeTypeByNameElseByBytes()
    {
        Scratch dir;
        QCOMPARE(MimeTypeOfFile(dir.Write("shot.PNG", "not really")), QStringLiteral("image/png"));
        QCOMPARE(MimeTypeOfFile(dir.Write("noext\xff", PngBytes(4, 4))), QStringLiteral("image/png"));
    }

    void listBuiltFromDesktopFiles()
    {
        Scratch dir;
        dir.MakeFolder("home");
        dir.MakeFolder("home/applications");
        dir.MakeFolder("system");
        dir.MakeFolder("system/applications");
        dir.MakeFolder("system/applications/kde");
        dir.Write("system/applications/viewer.desktop", Viewer);
        dir.Write("system/applications/zeta.desktop",
                  "[Desktop Entry]\nType=Application\nName=Zeta\nExec=zeta %u\nMimeType=image/png;\n");
        dir.Write("system/applications/kde/alpha.desktop",
                  "[Desktop Entry]\nType=Application\nName=Alpha\nExec=alpha\nMimeType=image/png;\n");
        dir.Write("system/applications/gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nExec=gone\n"
                                                       "TryExec=/nonexistent/gone\nMimeType=image/png;\n");
        dir.Write("system/applications/text.desktop",
                  "[Desktop Entry]\nType=Application\nName=Text\nExec=text %f\nMimeType=text/plain;\n");
        dir.Write("system/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nMimeType=image/png;\n");
        // The user's own copy hides the system's entry of the same id.
        dir.Write("home/applications/masked.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");
        dir.Write("system/applications/masked.desktop",
                  "[Desktop Entry]\nType=Application\nName=Masked\nExec=masked\nMimeType=image/png;\n");
        dir.Write("mimeapps.list", "[Default Applications]\nimage/png=missing.desktop;zeta.desktop;\n"
                                   "[Removed Associations]\nimage/png=viewer.desktop;\n");

        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.Path("home")));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(dir.Path("system")));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.Path()));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(dir.Path("nowhere")));
        const std::string picture = dir.Write("shot.png", PngBytes(4, 4));
        // The MIME database itself lives in the system's data folders, which the fixture
        // replaces: the type is given here, MimeTypeOfFile has its own test.
        const auto programExists = [](const QString &program) { return !FindProgram(program.toStdString()).empty(); };
        const auto applications = [&] { return ApplicationsForMimeType("image/png", SessionApplicationFolders(), programExists); };
        const std::vector<ApplicationChoice> choices = applications();
        QStringList ids;
        for (const ApplicationChoice &choice : choices)
            ids << choice.Entry.Id + (choice.IsDefault ? "*" : "");
        QCOMPARE(ids, (QStringList{"zeta.desktop*", "kde-alpha.desktop"}));

        // Without the removal the viewer is offered too, by its name.
        dir.Write("mimeapps.list", "[Default Applications]\nimage/png=zeta.desktop\n");
        QCOMPARE(applications().size(), std::size_t(3));
        const DesktopEntry viewer = ParseDesktopEntry(Viewer).value();
        QCOMPARE(viewer.NameIn("ru"), QStringLiteral("Просмотр"));
        QCOMPARE(OpenWithArguments(viewer, picture), (Arguments{"viewer", "--one", picture}));
    }

    void startsWithBytesKept()
    {
        Scratch dir;
        const std::string script = dir.Write("record", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.out\"\n");
        ::chmod(script.c_str(), 0755);
        const std::string odd = dir.Write("caf\xe9 \xff.png", "x");
        QVERIFY(StartCustomCommand(QString::fromStdString(script) + " --flag", odd));
        QTRY_VERIFY(!ReadBytes(script + ".out").isEmpty());
        QCOMPARE(ReadBytes(script + ".out"), QByteArray("--flag\n") + QByteArray::fromStdString(odd) + "\n");
        QVERIFY(!StartDetached({"/nonexistent/program"}));
        QVERIFY(!StartCustomCommand("no-such-program-here", odd));
    }

    void mailAddressAndSubject()
    {
        MailCatcher catcher;
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        QVERIFY(SendMail("someone@example.org"));
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls[0].toString(), QStringLiteral("mailto:someone@example.org?subject=Quillet"));
    }

    void windowAndPictures()
    {
        const QString folder = test::PictureFolder();
        std::vector<ApplicationChoice> choices{{ParseDesktopEntry(Viewer).value(), true},
                                               {ParseDesktopEntry("[Desktop Entry]\nType=Application\nName=Alpha\n"
                                                                  "Exec=alpha %f\n").value(), false}};
        for (int language : {0, 1}) {
            LanguageSwitch::Instance().SetLanguage(language);
            TfrmOpenWith window(OwnerFrame{0, 0, 0, 0}, "/p/shot.png", choices, "image/png");
            window.show();
            QCOMPARE(window.lstPrograms->count(), 2);
            QVERIFY(window.ChosenApplication() && window.ChosenApplication()->Entry.Name == "Viewer");
            QVERIFY(window.btnOk->isEnabled());
            QVERIFY(window.grab().save(folder + (language ? "/openwith-ru.png" : "/openwith-en.png")));
            window.edCommand->setText("gimp");
            QVERIFY(!window.ChosenApplication());
            QCOMPARE(window.TypedCommand(), QStringLiteral("gimp"));
        }
        LanguageSwitch::Instance().SetLanguage(0);
    }
};

QTEST_MAIN(TestOpenWith)
#include "tst_openwith.moc"
