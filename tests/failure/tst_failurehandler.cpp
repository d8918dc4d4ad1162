/*
 * Tests the failure handler that the application runs when an event handler throws. A Thrower
 * object throws from its event() each time a posted user event reaches it, and the tExceptClass
 * member is installed as the application's handler for the whole test case. That handler writes a
 * line to the log named by SetFailureLogFile and shows an error message window. MessageWatcher
 * polls every 5 ms for that modal window, records its title and kind, and closes it so the event
 * loop carries on. cleanup clears the log path after each test function.
 */
#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <functional>
#include <sys/stat.h>

#include "app/failure/QuilletApplication.h"
#include "app/failure/tExceptClass.h"
#include "core/settings/FailureLog.h"
#include "core/settings/QuilletError.h"
#include "tests/support/TestFiles.h"
#include "ui/KavoBitBtn.h"
#include "ui/messages/KavoMessages.h"
#include "ui/messages/TfrmKavoMsg.h"

using namespace quillet;
using quillet::test::AsUnprivilegedUser;
using quillet::test::Scratch;

namespace {

// An object whose handler of user events throws what it is told to.
class Thrower : public QObject {
public:
    // Called on each User event; whatever it throws leaves event() and must be caught further up
    // for later events to be delivered.
    std::function<void()> raise;
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before raise runs, so an event whose handler throws still counts.
        ++handled;
        // When raise throws, the return below is never reached.
        raise();
        return true;
    }
};

// Closes every message window that opens and keeps what each showed.
class MessageWatcher : public QObject {
public:
    MessageWatcher()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            // activeModalWidget is null when no modal window is up, and qobject_cast gives null
            // for modal windows of other types, so both cases are skipped until the next tick.
            auto *window = qobject_cast<TfrmKavoMsg *>(QApplication::activeModalWidget());
            if (!window)
                return;
            texts << window->lblTitle->text();
            kinds << window->kind();
            // Closing the window lets the handler's call return; the next failure can then show
            // its own window.
            window->btnClose->click();
        });
        timer_.start(5);
    }
    QStringList texts;
    QList<int> kinds;

private:
    QTimer timer_;
};

// Posted rather than sent, so the throw happens during the event loop's dispatch and not straight
// into the test function; Qt deletes the event after delivery.
void Raise(Thrower &thrower) { QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User)); }

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // An unopenable file reads as empty, which later fails the line checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestFailureHandler : public QObject {
    Q_OBJECT

private:
    tExceptClass handler;

private slots:
    // The cast holds because main builds a QuilletApplication; handler is a member, so it outlives
    // every test function.
    void initTestCase() { static_cast<QuilletApplication *>(qApp)->InstallFailureHandler(&handler); }
    void cleanupTestCase() { static_cast<QuilletApplication *>(qApp)->InstallFailureHandler(nullptr); }
    void cleanup() { SetFailureLogFile(QString()); }

    // Rows show the message rule: a full stop is added unless the text already ends in one
    // ("Access denied" gives "Access denied.", "Bad index." stays). A thrown value that is not a
    // std::exception leaves the message empty, and the class name is the readable type name, such
    // as "char const*" for a literal.
    void failureIsLoggedAndShown_data()
    {
        QTest::addColumn<std::function<void()>>("raise");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("message");
        QTest::newRow("our own error") << std::function<void()>([] { throw IniFileError(QStringLiteral("Unable to write to /opt/q/Quillet.ini")); })
                                       << "quillet::IniFileError" << "Unable to write to /opt/q/Quillet.ini.";
        QTest::newRow("standard exception") << std::function<void()>([] { throw std::runtime_error("Access denied"); })
                                            << "std::runtime_error" << "Access denied.";
        QTest::newRow("ends in a full stop") << std::function<void()>([] { throw std::logic_error("Bad index."); })
                                             << "std::logic_error" << "Bad index.";
        QTest::newRow("not a std::exception") << std::function<void()>([] { throw 42; }) << "int" << "";
        QTest::newRow("a bare text") << std::function<void()>([] { throw "out of paper"; }) << "char const*" << "";
    }

    // Two failures give two lines of four fields, each ended by a lone carriage return;
    // each shows the error message, and events go on being handled.
    void failureIsLoggedAndShown()
    {
        QFETCH(std::function<void()>, raise);
        QFETCH(QString, className);
        QFETCH(QString, message);
        Scratch scratch;
        const QString log = QString::fromStdString(scratch.Path("Quillet.log"));
        // Each row gets its own scratch log, so earlier rows' lines never add to the count of two.
        SetFailureLogFile(log);
        MessageWatcher messages;
        Thrower thrower;
        thrower.raise = raise;

        Raise(thrower);
        // QTRY_COMPARE runs the event loop until the first window is recorded, so the second event
        // is posted only after the first failure has been shown.
        QTRY_COMPARE(messages.texts.size(), 1);
        Raise(thrower);
        QTRY_COMPARE(messages.texts.size(), 2);
        // Two handled events show that delivery went on after the first throw.
        QCOMPARE(thrower.handled, 2);

        const QString shown = TfrmKavoMsg::DisplayText(FailureMessage(className));
        QCOMPARE(messages.texts, QStringList({shown, shown}));
        QCOMPARE(messages.kinds, QList<int>({int(mkError), int(mkError)}));

        const QString text = QString::fromUtf8(ReadAll(log));
        QVERIFY(!text.contains(u'\n'));
        QVERIFY(text.endsWith(u'\r'));
        // Dropping the final carriage return before splitting avoids an empty last item: "a\rb\r"
        // becomes "a\rb" and then ["a", "b"].
        const QStringList lines = text.chopped(1).split(u'\r');
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines) {
            const QStringList fields = line.split(u'\t');
            QCOMPARE(fields.size(), 4);
            // Field order: program file name, a field only required to be non-empty, class name,
            // message.
            QCOMPARE(fields[0], QFileInfo(QCoreApplication::applicationFilePath()).fileName());
            QVERIFY(!fields[1].isEmpty());
            QCOMPARE(fields[2], className);
            QCOMPARE(fields[3], message);
        }
    }

    // The line is lost, the user is still told, and the lost line is no new failure.
    void unwritableLog()
    {
        Scratch scratch;
        const std::string folder = scratch.MakeFolder("locked");
        const QString log = QString::fromStdString(folder + "/Quillet.log");
        SetFailureLogFile(log);
        ::chmod(folder.c_str(), 0555);
        QList<bool> written;
        // Records the success flag of each log write, so the test can show there was exactly one
        // attempt and that it failed.
        connect(&handler, &tExceptClass::failureLogged, this,
                [&](const QString &, bool ok) { written << ok; });
        MessageWatcher messages;
        Thrower thrower;
        thrower.raise = [] { throw std::runtime_error("disk full"); };
        {
            // Folder permissions do not stop root, so the failure is raised inside this scope.
            AsUnprivilegedUser unprivileged;
            Raise(thrower);
            QTRY_COMPARE(messages.texts.size(), 1);
            QTest::qWait(50);  // time for a second message, which must not come
        }
        ::chmod(folder.c_str(), 0755);
        // The lambda captures the local list by reference, and handler outlives this function, so
        // the connection is cut first.
        handler.disconnect(this);
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.texts.first(), TfrmKavoMsg::DisplayText(FailureMessage(QStringLiteral("std::runtime_error"))));
        // A single false entry means the failed write did not itself become a second logged
        // failure.
        QCOMPARE(written, QList<bool>({false}));
        QVERIFY(!QFileInfo::exists(log));

        // And the program goes on.
        Raise(thrower);
        QTRY_COMPARE(messages.texts.size(), 2);
    }
};

// QTEST_MAIN is not used because initTestCase needs qApp to be a QuilletApplication.
int main(int argc, char **argv)
{
    QuilletApplication app(argc, argv);
    TestFailureHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_failurehandler.moc"
