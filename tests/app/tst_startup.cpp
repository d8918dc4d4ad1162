#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/TfrmLoading.h"
#include "app/TfrmRunning.h"
#include "core/text/Language.h"
#include "platform/instance/SingleInstance.h"
#include "ui/KavoBitBtn.h"
#include "ui/ShadowLabel.h"
#include "tests/support/WidgetPictures.h"

using namespace quillet;

namespace {

// Whether some process holds the lock on path.
bool IsLocked(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void claimIsExclusive()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SingleInstanceLockFile(QStringLiteral("  Quillet test  ")), runtime.path() + "/Quillet test.lock");
        QVERIFY(ClaimSingleInstance(QStringLiteral("Quillet test"), 32));
        // A second claim opens the file anew and so meets the lock, even in this process.
        QVERIFY(!ClaimSingleInstance(QStringLiteral(" Quillet test "), 32));
        QVERIFY(ClaimSingleInstance(QStringLiteral("Another object"), 32));
    }

    void invalidClaims_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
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
            QFAIL("no error");
        } catch (const SingleInstanceError &error) {
            QCOMPARE(QString::fromLatin1(error.what()), message);
        }
    }

    void secondCopyEndsAfterItsNotice()
    {
        // The program keeps its settings beside the executable: a private copy of it
        // gets a private settings file.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString program = folder.path() + QStringLiteral("/quillet");
        QVERIFY(QFile::copy(QStringLiteral(QUILLET_BINARY), program));
        QFile settings(program + QStringLiteral(".ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Parameters]\r\nLanguage=0\r\nRunOne=1\r\nBeep=0\r\nLine=1\r\n");
        settings.close();
        QDir(folder.path()).mkdir(QStringLiteral("home"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        environment.insert(QStringLiteral("HOME"), folder.path() + QStringLiteral("/home"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUILLET_NOTICE_TIMEOUT_MS"), QStringLiteral("300"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        const QString lock = folder.path() + QStringLiteral("/One_Instalation_Program_Quillet_16_January_2016.lock");
        QTRY_VERIFY_WITH_TIMEOUT(IsLocked(lock), 10000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program, {});
        QVERIFY(second.waitForStarted());
        QVERIFY2(second.waitForFinished(15000), "the second copy did not end by itself");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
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
        LanguageSwitch::Instance().SetLanguage(language);
        const QString suffix = language == Russian ? QStringLiteral("russian") : QStringLiteral("english");

        TfrmRunning notice;
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        // The notice's text fits on its shape, and the button stands on it.
        QVERIFY(notice.lblText->sizeHint().width() <= notice.Shape->width());
        QVERIFY(notice.Shape->geometry().contains(notice.btnClose->geometry()));
        QVERIFY(test::SaveGrab(notice, QStringLiteral("running-%1.png").arg(suffix)));
        QTest::keyClick(&notice, Qt::Key_Escape);
        QVERIFY(!notice.isVisible());

        TfrmLoading splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QVERIFY(splash.lblLoading->sizeHint().width() <= splash.lblLoading->width());
        QVERIFY(test::SaveGrab(splash, QStringLiteral("loading-%1.png").arg(suffix)));
        LanguageSwitch::Instance().SetLanguage(English);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
