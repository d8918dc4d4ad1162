/*
 * Checks the sound helpers. Playing every resource, system and message sound must return without
 * printing to stderr. SoundCacheFile must copy each sound resource to an owner-only file, under
 * XDG_RUNTIME_DIR when that folder is private, and otherwise under XDG_CACHE_HOME: when the
 * runtime folder is open to others, unset, or its Quillet entry is a link. init gives each test
 * function and row fresh temporary folders and points both variables at them, so results do not
 * depend on the user's own folders.
 */
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/sounds/Sounds.h"

using namespace quillet;

namespace {

// The four resource sounds that every test in this file loops over.
constexpr ResourceSound AllSounds[] = {ResourceSound::Start, ResourceSound::Alert, ResourceSound::About,
                                       ResourceSound::AlreadyRunning};

// Permission bits of the entry itself, since lstat does not follow links, masked to 07777; 0 when
// the entry cannot be read.
mode_t Mode(const QString &path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Inode of the entry, or 0 when it is missing; a changed value means the file was written anew.
ino_t Inode(const QString &path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Sends this process's stderr to a file while it lives.
class CapturedStderr {
public:
    CapturedStderr()
    {
        file_.open();
        // Flushing first sends buffered text to the old target; saved_ keeps a copy of descriptor
        // 2 so it can be put back.
        fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~CapturedStderr() { Restore(); }
    // Puts stderr back only once, since saved_ becomes -1 and the destructor then skips it, and
    // returns everything written since the start of the file.
    QByteArray Restore()
    {
        if (saved_ >= 0) {
            fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        file_.seek(0);
        return file_.readAll();
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

}  // namespace

class TestSounds : public QObject {
    Q_OBJECT

    // Fresh folders for every test function and row.
    std::unique_ptr<QTemporaryDir> runtimeFolder_, cacheFolder_;

private slots:
    void init()
    {
        runtimeFolder_ = std::make_unique<QTemporaryDir>();
        cacheFolder_ = std::make_unique<QTemporaryDir>();
        // Owner-only rights make the runtime folder private, the case in which the cache file
        // belongs inside it.
        QVERIFY(QFile::setPermissions(runtimeFolder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder_->path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheFolder_->path()));
    }

    void everySoundReturnsSilently()
    {
        // With or without a sound server: nothing blocks, nothing is printed.
        CapturedStderr captured;
        for (const ResourceSound sound : AllSounds)
            PlayResourceSound(sound);
        // System sounds -1 through 6 and message kinds 0 to 8 are played; kind 9 must report
        // false.
        for (int systemSound = -1; systemSound <= 6; ++systemSound)
            SystemBeep(systemSound);
        for (int kind = 0; kind <= 8; ++kind)
            PlayMessageSound(kind);
        QVERIFY(!PlayMessageSound(9));
        QCOMPARE(captured.Restore(), QByteArray());
    }

    void cacheFileIsPrivate_data()
    {
        QTest::addColumn<QString>("runtimeSetup");
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("private runtime folder") << "" << true;
        QTest::newRow("runtime folder open to others") << "open" << false;
        QTest::newRow("no runtime folder") << "unset" << false;
        QTest::newRow("runtime Quillet is a link") << "link" << false;
    }

    void cacheFileIsPrivate()
    {
        QFETCH(QString, runtimeSetup);
        QFETCH(bool, inRuntime);
        QTemporaryDir elsewhere;
        if (runtimeSetup == "open")
            QVERIFY(QFile::setPermissions(runtimeFolder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                | QFile::ReadOther | QFile::ExeOther));
        else if (runtimeSetup == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else if (runtimeSetup == "link")
            QVERIFY(QFile::link(elsewhere.path(), runtimeFolder_->filePath("Quillet")));

        for (const ResourceSound sound : AllSounds) {
            const QString path = SoundCacheFile(sound);
            QVERIFY(!path.isEmpty());
            const QString base = inRuntime ? runtimeFolder_->path() : cacheFolder_->path();
            QVERIFY2(path.startsWith(base + "/Quillet/sounds/"), qPrintable(path));
            QCOMPARE(Mode(path), mode_t(0600));
            QCOMPARE(Mode(QFileInfo(path).path()), mode_t(0700));
            // The cached copy must match the Qt resource of the same file name byte for byte.
            QFile copy(path), original(":/sounds/" + QFileInfo(path).fileName());
            QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), original.readAll());
        }
        // In the link row nothing may be written through the link into the other folder.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    void writtenOncePerRun()
    {
        const QString path = SoundCacheFile(ResourceSound::About);
        const ino_t first = Inode(path);
        QCOMPARE(SoundCacheFile(ResourceSound::About), path);
        QCOMPARE(Inode(path), first);  // not written again

        // Once the file is removed, the next call must write it again at the same path.
        QVERIFY(QFile::remove(path));  // something cleaned the folder
        QCOMPARE(SoundCacheFile(ResourceSound::About), path);
        QVERIFY(QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestSounds)
#include "tst_sounds.moc"
