/*
 * Tests the program's startup as a whole: the single-instance lock, the messages and exit codes
 * when no graphical session or display is reachable, usage output, handing a path to a running
 * copy over a session bus, and the start windows in both languages. Most tests run the built
 * binary (QUILLET_BINARY) as a child process with an environment they control. PrivateCopy puts a
 * copy beside its own settings file, with its own home and runtime folders, so its lock file lands
 * in a temporary folder. PrivateBus starts a private dbus-daemon whose address goes to both the
 * test and the copies. IsLocked checks the lock from outside with a non-blocking exclusive flock.
 */
#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/StartupTexts.h"
#include "app/TfrmLoading.h"
#include "app/TfrmRunning.h"
#include "core/text/Language.h"
#include "core/startup/StartArguments.h"
#include "platform/instance/InstanceBus.h"
#include "platform/instance/SingleInstance.h"
#include "ui/KavoBitBtn.h"
#include "ui/ShadowLabel.h"
#include "tests/support/WidgetPictures.h"

using namespace quillet;

namespace {

// Whether some process holds the lock on path.
bool IsLocked(const QString &path)
{
    // O_CLOEXEC keeps the descriptor out of any child program started meanwhile. A file that
    // cannot be opened counts as unlocked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A flock lock belongs to the open file description, so this fresh open conflicts even with a
    // lock held by this same process. If the probe wins the lock, closing the descriptor releases
    // it at once.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

// A copy of the program in a folder of its own, with its own settings (a portable copy),
// home and runtime folders.
struct PrivateCopy {
    QTemporaryDir folder;
    QString program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    bool Make()
    {
        if (!folder.isValid())
            return false;
        // The folder is made accessible to its owner only; it also serves as the copy's
        // XDG_RUNTIME_DIR below.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program = folder.path() + QStringLiteral("/quillet");
        // The copy lives in the temporary folder, so the .ini written beside it belongs to this
        // copy alone.
        if (!QFile::copy(QStringLiteral(QUILLET_BINARY), program))
            return false;
        QFile settings(program + QStringLiteral(".ini"));
        if (!settings.open(QIODevice::WriteOnly))
            return false;
        // The settings are written with CRLF line ends under one [Parameters] group, to program
        // path plus .ini.
        settings.write("[Parameters]\r\nLanguage=0\r\nRunOne=1\r\nBeep=0\r\nLine=1\r\n");
        settings.close();
        QDir(folder.path()).mkdir(QStringLiteral("home"));
        // The runtime folder is the temporary folder itself, which is where LockFile expects the
        // lock. offscreen lets the copy show windows without a screen.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        environment.insert(QStringLiteral("HOME"), folder.path() + QStringLiteral("/home"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUILLET_NOTICE_TIMEOUT_MS"), QStringLiteral("300"));
        return true;
    }
    QString LockFile() const
    {
        // This must match the path the copy uses for its lock: runtime folder, SingleInstanceName,
        // then .lock. claimIsExclusive checks the same rule through SingleInstanceLockFile.
        return folder.path() + QLatin1Char('/') + QString::fromLatin1(SingleInstanceName) + QStringLiteral(".lock");
    }
    void Start(QProcess &process, const QStringList &arguments = {}) const
    {
        // The environment must be set before start, because QProcess applies it only when the
        // process starts.
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
    }
};

// A session bus of the test's own, ended with the test.
struct PrivateBus {
    QProcess daemon;
    QString address;

    bool Start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty())
            return false;
        // --nofork keeps the daemon a child of this QProcess, so the destructor can end it.
        // --print-address=1 writes the bus address to standard output, which is read as the first
        // line.
        daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // Waits up to 10 seconds for the address line; false also covers a daemon that failed to
        // start.
        if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000))
            return false;
        address = QString::fromLocal8Bit(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    ~PrivateBus()
    {
        // terminate sends SIGTERM, and the wait for the daemon to end is limited to 5 seconds.
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void claimIsExclusive()
    {
        QTemporaryDir runtime;
        // qputenv changes this process's own environment, so the lock path follows the temporary
        // folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // The name is trimmed before the path is built: "  Quillet test  " gives runtime/Quillet
        // test.lock.
        QCOMPARE(SingleInstanceLockFile(QStringLiteral("  Quillet test  ")), runtime.path() + "/Quillet test.lock");
        QVERIFY(ClaimSingleInstance(QStringLiteral("Quillet test"), 32));
        // A second claim opens the file anew and so meets the lock, even in this process.
        QVERIFY(!ClaimSingleInstance(QStringLiteral(" Quillet test "), 32));
        // A different name uses a different lock file, so the earlier claim does not block it.
        QVERIFY(ClaimSingleInstance(QStringLiteral("Another object"), 32));
    }

    void invalidClaims_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        // Each row expects ClaimSingleInstance to throw SingleInstanceError with this message. A
        // name that is empty after trimming and a size of 0 are both rejected.
        QTest::newRow("empty name") << "" << 32 << "Incorrect parameter";
        QTest::newRow("blank name") << "   " << 32 << "Incorrect parameter";
        QTest::newRow("size 0") << "Quillet" << 0 << "Incorrect parameter";
    }

    void invalidClaims()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, message);
        try {
            ClaimSingleInstance(name, std::size_t(size));
            // Reached only if the claim threw nothing.
            QFAIL("no error");
        } catch (const SingleInstanceError &error) {
            QCOMPARE(QString::fromLatin1(error.what()), message);
        }
    }

    void noGraphicalSession_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("empty environment") << QStringList{} << QStringList{};
        QTest::newRow("with a folder") << QStringList{} << QStringList{"/"};
        QTest::newRow("X11 asked for, no display") << QStringList{"QT_QPA_PLATFORM=xcb", "HOME=/nonexistent"}
                                                   << QStringList{};
        QTest::newRow("empty display variables") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << QStringList{};
    }
    void noGraphicalSession()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUILLET_TEST"), QStringLiteral("1"));  // not inherited: nothing else
        // Each entry is split at its first '=': "DISPLAY=" gives DISPLAY with an empty value, so
        // the variable is set but empty.
        for (const QString &variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLET_BINARY), arguments);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Expected: exit code 1, the fixed message on standard error and nothing on standard
        // output. The message must also name quillet-scan.
        QCOMPARE(program.exitCode(), 1);
        const QString error = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(error, NoGraphicalSessionMessage() + u'\n');
        QVERIFY(error.contains(QLatin1String("graphical session")) && error.contains(QLatin1String("quillet-scan")));
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }

    void displayThatDoesNotAnswer()
    {
        // DISPLAY names an X server that is not there: one plain line and exit status 1,
        // not Qt's abort with its advice to reinstall.
        int number = 87;
        // Starting at 87, this skips every display number that has an X socket or lock file in
        // /tmp, so no server is expected to answer on the chosen one.
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        const QString display = QStringLiteral(":%1").arg(number);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUILLET_TEST"), QStringLiteral("1"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLET_BINARY), {QStringLiteral("/")});
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString error = QString::fromUtf8(program.readAllStandardError());
        // The expected text passes an empty second argument to UnreachableDisplayMessage, and it
        // must quote DISPLAY=:N.
        QCOMPARE(error, UnreachableDisplayMessage(display, QString()) + u'\n');
        QVERIFY(error.contains(QStringLiteral("DISPLAY=") + display));
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }

    void usageWithoutASession()
    {
        // Help, version and bad usage need no screen.
        QProcessEnvironment empty;
        empty.insert(QStringLiteral("QUILLET_TEST"), QStringLiteral("1"));
        struct Outcome {
            int code;
            QString out, error;
        };
        // Each run waits up to 15 seconds and does not check the wait, so a hang shows up as wrong
        // output instead.
        const auto run = [&](const QStringList &arguments) {
            QProcess process;
            process.setProcessEnvironment(empty);
            process.start(QStringLiteral(QUILLET_BINARY), arguments);
            process.waitForFinished(15000);
            return Outcome{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                           QString::fromUtf8(process.readAllStandardError())};
        };
        const Outcome help = run({"--help"});
        QCOMPARE(help.code, 0);
        // Help goes to standard output with code 0. Bad usage goes to standard error with code 2
        // and a hint line.
        QVERIFY(help.out.startsWith(QLatin1String("Usage: quillet [FOLDER | FILE]\n")));
        QVERIFY(help.error.isEmpty());
        const Outcome version = run({"--version"});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, StartVersion());
        // The version text must be "quillet", a major.minor number and exactly one newline.
        QVERIFY(StartVersion().contains(QRegularExpression(QStringLiteral("^quillet [0-9]+\\.[0-9]+\n$"))));
        const Outcome bad = run({"--frobnicate"});
        QCOMPARE(bad.code, 2);
        QVERIFY(bad.out.isEmpty());
        QCOMPARE(bad.error, QStringLiteral("quillet: unknown option “--frobnicate”\n"
                                           "Try “quillet --help” for more information.\n"));
        // A path that does not exist is also a usage error: code 2, with the program name before
        // the message.
        const Outcome missing = run({"/no/such/folder"});
        QCOMPARE(missing.code, 2);
        QCOMPARE(missing.error, QStringLiteral("quillet: no such file or folder: /no/such/folder\n"));
    }

    void folderHandedToTheRunningCopy()
    {
        PrivateBus bus;
        // Without dbus-daemon on the path, the test is skipped rather than failed.
        if (!bus.Start())
            QSKIP("no dbus-daemon to run a private session bus (Debian package dbus)");
        // A named connection to the private bus, kept apart from the default session connection.
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address, QStringLiteral("handover"));
        QVERIFY(connection.isConnected());
        PrivateCopy copy;
        QVERIFY(copy.Make());
        copy.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        QTemporaryDir pictures;
        QVERIFY(QDir(pictures.path()).mkdir(QStringLiteral("sub")));
        QFile picture(pictures.path() + QStringLiteral("/sub/a b.png"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();

        // A real first copy takes the name on the bus.
        {
            QProcess first;
            copy.Start(first);
            QVERIFY(first.waitForStarted());
            // The first copy counts as up once its service name appears on the private bus, and it
            // must also hold the lock file.
            QTRY_VERIFY_WITH_TIMEOUT(connection.interface()->isServiceRegistered(QString::fromLatin1(InstanceService)),
                                     15000);
            QVERIFY(IsLocked(copy.LockFile()));
            // Ending the real copy frees both the bus name and the lock before the test takes them
            // over.
            first.terminate();
            QVERIFY(first.waitForFinished(10000));
        }

        // The test plays the running copy: it holds the lock and listens.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(copy.folder.path()));
        // The runtime folder now points at the copy's folder, so this claim takes the very lock
        // file the copies check.
        QVERIFY(ClaimSingleInstance(QString::fromLatin1(SingleInstanceName), 32));
        // The InstanceBus is held through unique_ptr so it can be dropped later, leaving nobody
        // listening.
        auto door = std::make_unique<InstanceBus>();
        QVERIFY(door->Publish(connection));
        QSignalSpy opened(door.get(), &InstanceBus::openRequested);

        // A later copy given a relative file hands over its absolute path and ends.
        QProcess second;
        // This working directory makes sub/a b.png relative to the pictures folder.
        second.setWorkingDirectory(pictures.path());
        copy.Start(second, {QStringLiteral("sub/a b.png")});
        QVERIFY(second.waitForStarted());
        // Waits up to 15 seconds for openRequested. The second copy must then end with code 0, and
        // there must be exactly one request.
        QVERIFY(opened.wait(15000));
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(opened.size(), 1);
        // The first signal argument is the path as bytes. Resolving it against "/" gives the
        // canonical folder and file name only if the copy sent an absolute path.
        const StartPlace sent = ResolveStartPlace(opened[0][0].toByteArray().toStdString(), "/");
        QCOMPARE(QFile::decodeName(QByteArray::fromStdString(sent.Folder)),
                 QDir(pictures.path()).canonicalPath() + QStringLiteral("/sub/"));
        QCOMPARE(sent.FileName, std::string("a b.png"));

        // With nobody listening, the copy falls back to the already-running notice.
        door.reset();
        // With the InstanceBus object gone, the copy must still end with code 0 within 20 seconds.
        QProcess third;
        copy.Start(third, {pictures.path()});
        QVERIFY(third.waitForFinished(20000));
        QCOMPARE(third.exitCode(), 0);
    }

    void secondCopyEndsAfterItsNotice()
    {
        PrivateCopy copy;
        QVERIFY(copy.Make());
        // No session bus: the notice does not depend on one.
        copy.environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

        QProcess first;
        copy.Start(first);
        QVERIFY(first.waitForStarted());
        const QString lock = copy.LockFile();
        // Polls for up to 10 seconds until the first copy has taken its lock, and only then starts
        // the second.
        QTRY_VERIFY_WITH_TIMEOUT(IsLocked(lock), 10000);

        QProcess second;
        copy.Start(second);
        QVERIFY(second.waitForStarted());
        QVERIFY2(second.waitForFinished(15000), "the second copy did not end by itself");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The first copy keeps running and keeps its lock after the second one has ended.
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(IsLocked(lock));

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        // The system gives the lock back when the copy ends.
        QVERIFY(!IsLocked(lock));
    }

    void startWindowsInBothLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(English);
        QTest::newRow("Russian") << int(Russian);
    }

    void startWindowsInBothLanguages()
    {
        QFETCH(int, language);
        // LanguageSwitch is a single shared instance, so the language is set back to English at
        // the end for later tests.
        LanguageSwitch::Instance().SetLanguage(language);
        // The suffix keeps the pictures saved for the two languages apart.
        const QString suffix = language == Russian ? QStringLiteral("russian") : QStringLiteral("english");

        TfrmRunning notice;
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        // The notice's text fits on its shape, and the button stands on it.
        QVERIFY(notice.lblText->sizeHint().width() <= notice.Shape->width());
        QVERIFY(notice.Shape->geometry().contains(notice.btnClose->geometry()));
        QVERIFY(test::SaveGrab(notice, QStringLiteral("running-%1.png").arg(suffix)));
        // Escape must close the notice.
        QTest::keyClick(&notice, Qt::Key_Escape);
        QVERIFY(!notice.isVisible());

        TfrmLoading splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // The loading text must fit its label's width in either language.
        QVERIFY(splash.lblLoading->sizeHint().width() <= splash.lblLoading->width());
        QVERIFY(test::SaveGrab(splash, QStringLiteral("loading-%1.png").arg(suffix)));
        LanguageSwitch::Instance().SetLanguage(English);
    }
};

// QTEST_MAIN builds a full application, which the widgets of startWindowsInBothLanguages need.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
