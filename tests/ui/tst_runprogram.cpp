/*
 * Checks that RunProgram starts a program in a given folder with its argument text split into
 * quoted words and never run through a shell, and that an empty path starts nothing.
 */
#include <QtTest>

#include "platform/shell/RunProgram.h"

using namespace quillet;

class TestRunProgram : public QObject {
    Q_OBJECT

private slots:
    // Arguments reach the program as words, never as shell text, in the given folder.
    void startsWithAnArgumentList()
    {
        QTemporaryDir dir;
        // The space in the script's name checks that the program path itself is kept whole.
        const QString script = dir.filePath(QStringLiteral("record args.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes to out.tmp and renames it at the end, so out.txt appears only once it is
        // complete.
        file.write("#!/bin/sh\npwd > out.tmp\nfor a in \"$@\"; do echo \"$a\" >> out.tmp; done\nmv out.tmp out.txt\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        const QString work = dir.filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkdir(work));

        // A shell would run touch here; the script must instead get four plain words.
        QVERIFY(RunProgram(script, QStringLiteral("one \"two words\" $(touch hacked);"), work));
        QTRY_VERIFY(QFile::exists(work + QStringLiteral("/out.txt")));
        QFile out(work + QStringLiteral("/out.txt"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{QDir(work).canonicalPath(), "one", "two words", "$(touch", "hacked);"}));
        // No file named hacked shows the command substitution never ran.
        QVERIFY(!QFile::exists(work + QStringLiteral("/hacked")));
    }

    void emptyFileStartsNothing() { QVERIFY(!RunProgram(QString())); }
};

QTEST_GUILESS_MAIN(TestRunProgram)
#include "tst_runprogram.moc"
