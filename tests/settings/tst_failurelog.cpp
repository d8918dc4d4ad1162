/*
 * Checks the failure log. FailureLogLine builds one line of four tab-separated fields that ends in
 * a single carriage return. AppendFailureLine adds such a line to a log file and reports whether
 * the write succeeded. FailureMessage gives the text shown to the user. The message field is
 * checked case by case for its full stop, for blanks in place of breaks and tabs, and for the cut
 * at 260 characters. The append tests work in a scratch folder and drop root rights, so read-only
 * modes really refuse the write.
 */
#include <QtTest>

#include <sys/stat.h>

#include "core/settings/FailureLog.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// A fixed UTC moment makes the time field the same on every run and in every time zone.
const QDateTime When(QDate(2016, 1, 16), QTime(13, 5, 9), Qt::UTC);

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing log fails a
// comparison instead of matching an empty expectation.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

}  // namespace

class TestFailureLog : public QObject {
    Q_OBJECT

private slots:
    void lineHasFourFieldsAndEndsInACarriageReturn();
    void messageField_data();
    void messageField();
    void appendsOneLinePerFailure();
    void unwritableLogReportsFalse_data();
    void unwritableLogReportsFalse();
    void userMessage();
};

void TestFailureLog::lineHasFourFieldsAndEndsInACarriageReturn()
{
    // The first field is the name of the running executable, then the time, the class and the
    // message, which gains a full stop.
    const QString line = FailureLogLine("quillet::IniFileError", "Unable to write to /opt/q.ini", When, QLocale::c());
    QCOMPARE(line, QStringLiteral("tst_failurelog\t16 Jan 2016 13:05:09 UTC\tquillet::IniFileError\t"
                                  "Unable to write to /opt/q.ini.\r"));

    // An empty message still leaves the third tab; breaks inside never make a second line.
    const QString odd = FailureLogLine("Odd\tClass", "", When, QLocale(QLocale::Russian, QLocale::Russia));
    // There are still three tabs for four fields; the tab inside the class name has become a
    // blank, so it cannot shift the fields.
    QCOMPARE(odd.count(u'\t'), 3);
    QVERIFY(odd.endsWith("\tOdd Class\t\r"));
    QCOMPARE(odd.count(u'\r'), 1);
    QVERIFY(!odd.contains(u'\n'));
}

void TestFailureLog::messageField_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("full stop added") << "Access denied" << "Access denied.";
    QTest::newRow("full stop kept") << "Done." << "Done.";
    QTest::newRow("after a question mark") << "Why?" << "Why?.";  // '?' sorts after '.'
    QTest::newRow("not after a bracket") << "(none)" << "(none)";
    QTest::newRow("not after a comma") << "a," << "a,";
    QTest::newRow("not after a blank") << "trailing " << "trailing ";
    QTest::newRow("Cyrillic") << "Ошибка" << "Ошибка.";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("breaks and tabs become blanks") << "first\r\nsecond\tthird" << "first  second third.";
    QTest::newRow("259 characters and the full stop") << QString(259, u'a') << QString(259, u'a') + ".";
    // The 260-character limit wins over the full stop: the stop is added only while the field
    // stays within 260 characters.
    QTest::newRow("260 characters: the full stop is cut") << QString(260, u'a') << QString(260, u'a');
    QTest::newRow("cut to 260") << QString(300, u'b') + "." << QString(260, u'b');
    // A character outside the basic plane takes two UTF-16 units, and the cut drops both. That
    // leaves 259 characters, never a lone high surrogate.
    QTest::newRow("cut never splits a character")
        << QString(259, u'c') + QString::fromUcs4(U"\U0001F600") << QString(259, u'c');
}

void TestFailureLog::messageField()
{
    QFETCH(QString, message);
    QFETCH(QString, field);
    const QString line = FailureLogLine("E", message, When, QLocale::c());
    // Dropping the closing carriage return before the split keeps it out of the message field.
    const QStringList fields = line.chopped(1).split(u'\t');
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields.at(3), field);
}

void TestFailureLog::appendsOneLinePerFailure()
{
    Scratch dir;
    // The first failure makes the log and its folder.
    const QString log = QString::fromStdString(dir.Path("state/Quillet/Quillet.log"));
    const QString first = FailureLogLine("E1", "first", When, QLocale::c());
    const QString second = FailureLogLine("E2", "second", When, QLocale::c());
    QVERIFY(AppendFailureLine(first, log));
    QCOMPARE(ReadAll(log), first.toUtf8());
    QVERIFY(AppendFailureLine(second, log));
    const QByteArray bytes = ReadAll(log);
    QCOMPARE(bytes, first.toUtf8() + second.toUtf8());
    // Each append adds exactly its own line; no line feed is put between lines.
    QCOMPARE(bytes.count('\r'), 2);
    QVERIFY(!bytes.contains('\n'));

    // Opened per line: a log removed between failures is simply made again.
    QVERIFY(QFile::remove(log));
    QVERIFY(AppendFailureLine(second, log));
    QCOMPARE(ReadAll(log), second.toUtf8());
}

void TestFailureLog::unwritableLogReportsFalse_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("fileMode");  // octal
    // With no log and a 0555 folder the log cannot be made; with a 0444 log it cannot be opened
    // for appending.
    QTest::newRow("read-only folder") << false << "";
    QTest::newRow("read-only log") << true << "0444";
}

void TestFailureLog::unwritableLogReportsFalse()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, fileMode);

    Scratch dir;
    const std::string folder = dir.MakeFolder("logs");
    const QString log = QString::fromStdString(folder + "/Quillet.log");
    if (fileExists) {
        WriteBytes(log.toStdString(), "old\r");
        ::chmod(log.toLocal8Bit().constData(), mode_t(fileMode.toUInt(nullptr, 8)));
    } else {
        ::chmod(folder.c_str(), 0555);
    }
    {
        // Root ignores permission bits, so the append runs as an ordinary user for the refusal to
        // happen.
        AsUnprivilegedUser unprivileged;
        QVERIFY(!AppendFailureLine(FailureLogLine("E", "lost", When, QLocale::c()), log));
    }
    ::chmod(folder.c_str(), 0755);
    // A failed append neither makes the log nor changes a log that was there.
    QCOMPARE(QFile::exists(log), fileExists);
    if (fileExists)
        QCOMPARE(ReadAll(log), QByteArray("old\r"));
}

void TestFailureLog::userMessage()
{
    // The class name follows a fixed prefix, and a blank line written with CRLF breaks separates
    // it from the closing request.
    QCOMPARE(FailureMessage("quillet::IniFileError"),
             QStringLiteral("Exception condition: quillet::IniFileError\r\n\r\nPlease call me up: +1-(202)-555-0143"));
}

QTEST_GUILESS_MAIN(TestFailureLog)
#include "tst_failurelog.moc"
