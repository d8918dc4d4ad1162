/*
 * Tests the way from a picture to a program: turning a typed command into arguments, finding a
 * file's MIME type, listing programs through GIO, starting them, and the X11 startup notice sent
 * when they start. main calls PrepareDesktop before QApplication so that GLib sees XDG folders
 * holding the test's own entries, MIME index and mimeapps.list; each entry runs a small recording
 * script whose .out file the tests read back. XScreen starts a private Xvfb and gathers the
 * startup-notice messages that reach its root window. The last tests cover the mailto URL and the
 * open-with window in both languages, saving its screenshots to the picture folder.
 */
#include <QtTest>

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "core/command/CustomCommand.h"
#include "core/command/StartupNotice.h"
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

// One read of at most 4096 bytes; a missing file or a failed read gives an empty array, which the
// QTRY checks take as output not yet written.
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

// A desktop of the test's own: GIO reads its applications, its MIME database and its
// mimeapps.list from these folders. Made before anything asks GLib for them, since GLib
// reads the variables once.
QTemporaryDir &Desktop()
{
    // A function-local static: the folder is made on the first call and removed with everything in
    // it when the program exits.
    static QTemporaryDir desktop;
    return desktop;
}

// Joins name under the test desktop, the folder's path encoded as file-name bytes.
std::string DesktopPath(const std::string &name) { return QFile::encodeName(Desktop().path()).toStdString() + "/" + name; }

void WriteDesktopFile(const std::string &name, const QByteArray &bytes)
{
    WriteBytes(DesktopPath(name), bytes);
}

void PrepareDesktop()
{
    QDir root(Desktop().path());
    // The four XDG folders; data/applications holds the entries and the index that GIO reads.
    for (const char *folder : {"data/applications", "home/applications", "config", "configdirs"})
        root.mkpath(QString::fromLatin1(folder));
    // The system's MIME database, so that names and aliases mean what they mean everywhere.
    QFile::link(QStringLiteral("/usr/share/mime"), root.filePath(QStringLiteral("data/mime")));
    // Records its arguments, one a line, after their count.
    WriteDesktopFile("record", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out\"\n");
    ::chmod(DesktopPath("record").c_str(), 0755);
    // Every Exec line runs the record script, which writes its argument count and then each
    // argument on a line of its own into record.out; iconview's %f run thus writes 2, --view and
    // the path.
    const QByteArray record = QByteArray::fromStdString(DesktopPath("record"));
    WriteDesktopFile("data/applications/iconview.desktop",
                     "[Desktop Entry]\nType=Application\nName=Icon View\nName[ru]=Просмотр значков\n"
                     "Icon=iconview\nExec=" + record + " --view %f\nMimeType=image/x-icon;\n");
    // paint takes %U and declares both icon names and PNG, so it appears for .ico files and for
    // PNG.
    WriteDesktopFile("data/applications/paint.desktop",
                     "[Desktop Entry]\nType=Application\nName=Paint\nExec=" + record +
                     " %U\nMimeType=image/vnd.microsoft.icon;image/png;\n");
    WriteDesktopFile("data/applications/pngonly.desktop",
                     "[Desktop Entry]\nType=Application\nName=PNG Only\nExec=" + record + " %f\nMimeType=image/png;\n");
    // Records the startup notice's id it was given.
    WriteDesktopFile("notice-record", "#!/bin/sh\nprintf '%s' \"$DESKTOP_STARTUP_ID\" > \"$0.out\"\n");
    ::chmod(DesktopPath("notice-record").c_str(), 0755);
    WriteDesktopFile("data/applications/notice.desktop",
                     "[Desktop Entry]\nType=Application\nName=Notice\nIcon=notice\nStartupNotify=true\nExec=" +
                         QByteArray::fromStdString(DesktopPath("notice-record")) + " %f\n");
    // TryExec names a program that does not exist, so this entry is expected to be absent from the
    // .ico list.
    WriteDesktopFile("data/applications/gone.desktop",
                     "[Desktop Entry]\nType=Application\nName=Gone\nTryExec=/nonexistent/gone\nExec=gone %f\n"
                     "MimeType=image/x-icon;\n");
    // GIO finds the entries of a type through the index that update-desktop-database
    // makes from their MimeType= lines when a package installs them.
    WriteDesktopFile("data/applications/mimeinfo.cache",
                     "[MIME Cache]\nimage/x-icon=iconview.desktop;gone.desktop;\n"
                     "image/vnd.microsoft.icon=paint.desktop;\nimage/png=paint.desktop;pngonly.desktop;\n");
    // Only image/png gets a default here; applicationsThroughGio later rewrites this file to move
    // it to pngonly.
    WriteDesktopFile("config/mimeapps.list", "[Default Applications]\nimage/png=paint.desktop\n");
    // All four XDG variables point into the test desktop; clearing XDG_CURRENT_DESKTOP keeps
    // entries and defaults independent of the desktop the tests run under.
    for (const auto &[name, folder] : {std::pair{"XDG_DATA_DIRS", "data"}, {"XDG_DATA_HOME", "home"},
                                       {"XDG_CONFIG_HOME", "config"}, {"XDG_CONFIG_DIRS", "configdirs"}})
        qputenv(name, QFile::encodeName(root.filePath(QString::fromLatin1(folder))));
    qunsetenv("XDG_CURRENT_DESKTOP");
}

// Marks the default with a trailing *, so one ordered list shows both order and default.
QStringList Described(const std::vector<OpenWithApplication> &applications)
{
    QStringList ids;
    for (const OpenWithApplication &application : applications)
        ids << application.Id + (application.IsDefault ? "*" : "");
    return ids;
}

// A virtual X screen of the test's own (Xvfb) with a listener on its root window that
// gathers the startup notices sent there.
class XScreen {
public:
    // Ok() stays false when Xvfb is not found, does not start within five seconds, or takes no
    // connection; the display number is the first from 140 to 199 with neither socket nor lock
    // file in /tmp.
    XScreen()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        for (int number = 140; number < 200; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            display_ = QStringLiteral(":%1").arg(number);
            break;
        }
        server_.start(xvfb, {display_, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(5000))
            return;
        // Xvfb needs a moment to open its socket, so connecting is retried every 50 ms, about five
        // seconds in all, freeing each failed connection.
        for (int tries = 0; tries < 100 && !connection_; ++tries) {
            QTest::qWait(50);
            xcb_connection_t *c = xcb_connect(display_.toLatin1().constData(), nullptr);
            if (xcb_connection_has_error(c))
                xcb_disconnect(c);
            else
                connection_ = c;
        }
        if (!connection_)
            return;
        // Startup-notice senders address their client messages to the root window with the
        // property-change mask, so selecting that mask on the first screen's root is what makes
        // them arrive here.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        begin_ = Atom("_NET_STARTUP_INFO_BEGIN");
        more_ = Atom("_NET_STARTUP_INFO");
    }
    // Disconnects before stopping the server, then waits up to five seconds for it to exit.
    ~XScreen()
    {
        if (connection_)
            xcb_disconnect(connection_);
        server_.terminate();
        server_.waitForFinished(5000);
    }
    bool Ok() const { return connection_ != nullptr; }
    QString Display() const { return display_; }

    // The messages completed so far, pieces joined up to their closing NUL.
    QList<QByteArray> Messages()
    {
        // Drains pending events without blocking; a BEGIN message starts a new notice, and each
        // following piece appends its 20 bytes until a NUL ends the notice.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            // The top bit marks events sent by another client, as startup notices are, so it is
            // masked off before comparing.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (message->type == begin_)
                    partial_.clear();
                if (message->type == begin_ || message->type == more_) {
                    partial_ += QByteArray(reinterpret_cast<const char *>(message->data.data8), 20);
                    const qsizetype end = partial_.indexOf('\0');
                    if (end >= 0) {
                        messages_ << partial_.left(end);
                        partial_.clear();
                    }
                }
            }
            // Each event from xcb_poll_for_event is malloc'd, and the caller frees it.
            std::free(event);
        }
        // Returns every notice gathered so far, including those already returned by earlier calls.
        return messages_;
    }

private:
    // Interns the atom synchronously, creating it if needed; a failed reply gives XCB_ATOM_NONE.
    xcb_atom_t Atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, false, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    QProcess server_;
    QString display_;
    xcb_connection_t *connection_ = nullptr;
    xcb_atom_t begin_ = 0, more_ = 0;
    QByteArray partial_;
    QList<QByteArray> messages_;
};

}  // namespace

// Records the mail addresses the desktop would open.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // setUrlHandler calls this slot by its name, open, with each URL the desktop is asked to open.
    void open(const QUrl &url) { urls << url; }
};

class TestOpenWith : public QObject {
    Q_OBJECT

private slots:
    void customCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("expected");
        // The file name is full of shell signs to show that it always reaches the program as a
        // single argument.
        const QString file = "/p/my file;$(rm x).png";
        // Without a file code the path is appended as the last word; leading spaces are dropped
        // and double quotes group "50 %" into one argument.
        QTest::newRow("file appended") << "  display -resize \"50 %\" " << QStringList{"display", "-resize", "50 %", file};
        QTest::newRow("file code in place") << "tool %f --after" << QStringList{"tool", file, "--after"};
        QTest::newRow("inside an argument") << "viewer --open=%F" << QStringList{"viewer", "--open=" + file};
        // %u gives a file URL, with the space and ; $ ( ) percent-encoded.
        QTest::newRow("url code") << "viewer %u" << QStringList{"viewer", "file:///p/my%20file%3B%24%28rm%20x%29.png"};
        // %% yields one percent sign and %c an empty argument; as no file code appeared, the path
        // is still appended.
        QTest::newRow("percent, other codes dropped") << "viewer 100%% %c" << QStringList{"viewer", "100%", "", file};
        QTest::newRow("quotes and escapes")
            << "\"/opt/my viewer/bin\" \"--say \\\"hi\\\"\" a\\ b" << QStringList{"/opt/my viewer/bin", "--say \"hi\"", "a b", file};
        QTest::newRow("single quotes keep words together")
            << "viewer --title 'two words' '%f'" << QStringList{"viewer", "--title", "two words", file};
        QTest::newRow("single quotes keep backslashes") << "viewer 'a\\b'" << QStringList{"viewer", "a\\b", file};
        QTest::newRow("shell signs are plain words")
            << "viewer $(rm x) ; ls | wc > out" << QStringList{"viewer", "$(rm", "x)", ";", "ls", "|", "wc", ">", "out", file};
        // An unclosed quote makes CustomCommandArguments return no value, which customCommand
        // shows as an empty list, the same as for a blank command.
        QTest::newRow("unclosed single quote") << "viewer 'two words %f" << QStringList{};
        QTest::newRow("characters beyond 16 bits") << "tag --label=\U0001F5BC" << QStringList{"tag", "--label=\U0001F5BC", file};
        QTest::newRow("unclosed quote") << "\"viewer %f" << QStringList{};
        QTest::newRow("blank") << "   " << QStringList{};
    }
    void customCommand()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, expected);
        const std::string path = "/p/my file;$(rm x).png";
        const auto arguments = CustomCommandArguments(command, path);
        QStringList got;
        // value_or maps a refused command to an empty list, so refusals and blank input compare
        // alike.
        for (const std::string &argument : arguments.value_or(Arguments{}))
            got << QString::fromStdString(argument);
        QCOMPARE(got, expected);
    }

    // The extension wins over the content, case ignored, even for a .PNG file that is not a PNG.
    void mimeTypeByNameElseByBytes()
    {
        Scratch dir;
        QCOMPARE(MimeTypeOfFile(dir.Write("shot.PNG", "not really")), QStringLiteral("image/png"));
        QCOMPARE(MimeTypeOfFile(dir.Write("favicon.ico", "")), QStringLiteral("image/vnd.microsoft.icon"));
        // The name has no extension and ends in a byte that is not valid UTF-8, so only the PNG
        // bytes can give the type.
        QCOMPARE(MimeTypeOfFile(dir.Write("noext\xff", PngBytes(4, 4))), QStringLiteral("image/png"));
        // A pipe tells nothing and is never read.
        const std::string pipe = dir.Path("pipe");
        // Opening a named pipe to read would block until a writer came, so a result coming back at
        // all shows its bytes were not read.
        QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
        QVERIFY(!MimeTypeOfFile(pipe).isEmpty());
    }

    void applicationsThroughGio()
    {
        // An icon finds the program declared for its alias image/x-icon as well as the one
        // declared for its own name; a missing TryExec leaves an entry out.
        const std::vector<OpenWithApplication> icon = ApplicationsForFile("/p/favicon.ico");
        QStringList ids;
        for (const OpenWithApplication &application : icon)
            ids << application.Id;
        // Sorted, since only the default's place in the list is fixed.
        ids.sort();
        QCOMPARE(ids, (QStringList{"iconview.desktop", "paint.desktop"}));
        // Without a choice in mimeapps.list GIO still names a default; it comes first.
        QVERIFY(icon.front().IsDefault && !icon.back().IsDefault);
        for (const OpenWithApplication &application : icon) {
            if (application.Id == "iconview.desktop") {
                QCOMPARE(application.NameIn("en"), QStringLiteral("Icon View"));
                QCOMPARE(application.NameIn("ru"), QStringLiteral("Просмотр значков"));
                QCOMPARE(application.Icon, QStringLiteral("iconview"));
            }
        }
        // mimeapps.list names the default, which comes first.
        QCOMPARE(Described(ApplicationsForMimeType("image/png")), (QStringList{"paint.desktop*", "pngonly.desktop"}));
        WriteDesktopFile("config/mimeapps.list", "[Default Applications]\nimage/png=pngonly.desktop\n");
        // QTRY_COMPARE retries until its timeout, as the rewritten mimeapps.list may be picked up
        // only after a while.
        QTRY_COMPARE(Described(ApplicationsForMimeType("image/png")), (QStringList{"pngonly.desktop*", "paint.desktop"}));
        // An unknown type gives an empty list rather than any fallback program.
        QVERIFY(ApplicationsForMimeType("text/x-no-such-type").empty());
    }

    void launchingPassesTheFileAsOneArgument()
    {
        Scratch dir;
        // A name with spaces, a semicolon, a command substitution and single quotes, all of which
        // a shell would act on.
        const std::string picture = dir.Write("a b;$(touch x) 'q'.ico", "");
        const std::string out = DesktopPath("record.out");
        // Removes output of an earlier run, so the poll below waits for this launch.
        QFile::remove(QString::fromStdString(out));
        QVERIFY(StartApplication("iconview.desktop", picture));
        QTRY_VERIFY(!ReadBytes(out).isEmpty());
        // The first check waits for any output, this one for the full text, since the script may
        // still be writing.
        QTRY_COMPARE(ReadBytes(out), QByteArray("2\n--view\n") + QByteArray::fromStdString(picture) + "\n");
        // No file x appeared, so $(touch x) was never run by a shell.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir.Path("x"))));
        QVERIFY(!StartApplication("no-such-application.desktop", picture));
    }

    void startupNoticeTexts()
    {
        // Wraps the value in double quotes and escapes each quote and backslash inside it.
        QCOMPARE(StartupValue("a \"b\" \\c"), QByteArray("\"a \\\"b\\\" \\\\c\""));
        // The space in the host and the dash in the program become underscores, leaving dashes
        // only between the id's fields.
        QCOMPARE(StartupId(42, "my host", "gimp-2.10", 3, 1234), QByteArray("quillet-42-my_host-gimp_2.10-3_TIME1234"));
        StartupProgram program{"Paint \"Pro\"", "/usr/bin/paint", "paint", "", "/usr/share/applications/paint.desktop"};
        QCOMPARE(StartupNewMessage("quillet-1-h-paint-1_TIME5", program, 0),
                 QByteArray("new: ID=\"quillet-1-h-paint-1_TIME5\" NAME=\"Paint \\\"Pro\\\"\" SCREEN=0 "
                            "BIN=\"/usr/bin/paint\" ICON=\"paint\" DESCRIPTION=\"Starting Paint \\\"Pro\\\"\" "
                            "APPLICATION_ID=\"/usr/share/applications/paint.desktop\""));
        QCOMPARE(StartupRemoveMessage("x"), QByteArray("remove: ID=\"x\""));
        // Pieces of 20 bytes; the closing NUL always sent, in a piece of its own if need be.
        for (const int length : {0, 1, 19, 20, 21, 45}) {
            const QByteArray message(length, 'm');
            const std::vector<QByteArray> pieces = StartupMessagePieces(message);
            QCOMPARE(int(pieces.size()), length / 20 + 1);
            QByteArray joined;
            for (const QByteArray &piece : pieces) {
                QCOMPARE(piece.size(), 20);
                joined += piece;
            }
            // Cutting at the first NUL gives back the message, whatever fills the rest of the last
            // piece.
            QCOMPARE(joined.left(joined.indexOf('\0')), message);
        }
    }

    void startupNoticeOnX11()
    {
        // A program whose menu entry asks for a startup notice gets its id, and the desktop
        // (the root window of a virtual screen) hears "new:" with that id.
        XScreen screen;
        if (!screen.Ok())
            QSKIP("no Xvfb to listen on (Debian package xvfb, in scripts/install-deps --test)");
        const std::string out = DesktopPath("notice-record.out");
        QFile::remove(QString::fromStdString(out));
        const QByteArray display = qgetenv("DISPLAY");
        // DISPLAY points at the virtual screen only while the program starts, and is set back
        // right after.
        qputenv("DISPLAY", screen.Display().toLatin1());
        Scratch dir;
        const bool started = StartApplication("notice.desktop", dir.Write("a.png", ""));
        qputenv("DISPLAY", display);
        QVERIFY(started);
        QTRY_VERIFY(!ReadBytes(out).isEmpty());
        const QByteArray id = ReadBytes(out);
        // The program part of the id is notice_record, the script's name with its dash replaced,
        // and the number after TIME is nonzero.
        QVERIFY2(QRegularExpression(QStringLiteral("^quillet-[0-9]+-.+-notice_record-[0-9]+_TIME[1-9][0-9]*$"))
                     .match(QString::fromLatin1(id)).hasMatch(), id.constData());
        // Waits until at least one complete notice has arrived at the root window.
        QTRY_VERIFY(!screen.Messages().isEmpty());
        const QByteArray notice = screen.Messages().front();
        QVERIFY2(notice.startsWith("new: ID=\"" + id + "\" NAME=\"Notice\" SCREEN=0 "), notice.constData());
        QVERIFY2(notice.contains(" ICON=\"notice\" "), notice.constData());
        QVERIFY2(notice.contains("APPLICATION_ID=\"" + QByteArray::fromStdString(DesktopPath("data/applications/notice.desktop")) + "\""),
                 notice.constData());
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
        // Routes mailto URLs to the catcher so no mail program opens; the handler is removed again
        // right after the call.
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        QVERIFY(SendMail("someone@example.org"));
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(catcher.urls.size(), 1);
        // SendMail adds the subject Quillet to the bare address.
        QCOMPARE(catcher.urls[0].toString(), QStringLiteral("mailto:someone@example.org?subject=Quillet"));
    }

    void windowAndPictures()
    {
        const QString folder = test::PictureFolder();
        // The second choice has no Russian name, so it shows as Alpha in both languages, and its
        // icon is a path to no file.
        std::vector<OpenWithApplication> choices{{"viewer.desktop", "Viewer", "Просмотр", "viewer", true},
                                                 {"alpha.desktop", "Alpha", "", "/nonexistent/alpha.png", false}};
        for (int language : {0, 1}) {
            // Language 0 and 1 give the English and Russian screenshots saved below.
            LanguageSwitch::Instance().SetLanguage(language);
            TfrmOpenWith window(OwnerFrame{0, 0, 0, 0}, "/p/shot.png", choices, "image/png");
            window.show();
            QCOMPARE(window.lstPrograms->count(), 2);
            QVERIFY(window.lstPrograms->item(0)->text().startsWith(language ? "Просмотр" : "Viewer"));
            QCOMPARE(window.lstPrograms->item(1)->text(), QStringLiteral("Alpha"));
            QVERIFY(window.ChosenApplication() && window.ChosenApplication()->Id == "viewer.desktop");
            QVERIFY(window.btnOk->isEnabled());
            QVERIFY(window.grab().save(folder + (language ? "/openwith-ru.png" : "/openwith-en.png")));
            // Typing a command clears the choice from the list: ChosenApplication becomes empty
            // and TypedCommand returns the text.
            window.edCommand->setText("gimp");
            QVERIFY(!window.ChosenApplication());
            QCOMPARE(window.TypedCommand(), QStringLiteral("gimp"));
        }
        // Leaves the language at 0 for whatever runs after this test.
        LanguageSwitch::Instance().SetLanguage(0);
    }
};

int main(int argc, char **argv)
{
    // The XDG variables must be set before QApplication is constructed, for the reason given at
    // Desktop.
    PrepareDesktop();
    QApplication application(argc, argv);
    TestOpenWith test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_openwith.moc"
