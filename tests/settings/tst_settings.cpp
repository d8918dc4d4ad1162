/*
 * Tests the settings layer. ParseIniInteger reads INI numbers. LoadSettings fills the language
 * switch and the Settings singleton from the file named by SetSettingsFile. SaveLanguage and
 * SaveOptions rewrite only their own keys in the [Parameters] section and keep every other line as
 * it was. A failed write must throw IniFileError and leave the old file and folder untouched. File
 * locations depend on an ini beside the program, on HOME and on the XDG variables. The language,
 * the options and the settings path are shared by the whole process, so init resets all three
 * before every test function.
 */
#include <QtTest>

#include <functional>

#include <sys/stat.h>

#include "core/settings/IniFile.h"
#include "core/settings/ProgramFiles.h"
#include "core/settings/QuilletError.h"
#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Returns a marker instead of empty bytes on an unreadable file, so a missing file never equals an
// expected empty content.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Goes through setOptions, the same call whose real changes emit Settings::changed; the fields are
// in the order RunOne, Beep, Line.
void SetOptions(bool runOne, bool beep, bool line) { Settings::Instance().setOptions({runOne, beep, line}); }

const Options &Current() { return Settings::Instance().options(); }

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void parseIniInteger_data();
    void parseIniInteger();
    void loadSettings_data();
    void loadSettings();
    void saveWritesOnlyItsOwnKeys_data();
    void saveWritesOnlyItsOwnKeys();
    void savedSettingsLoadBack();
    void failedWriteThrowsAndKeepsTheFile_data();
    void failedWriteThrowsAndKeepsTheFile();
    void fileLocations_data();
    void fileLocations();
    void changeFileExtension_data();
    void changeFileExtension();
    void workingCopies();
    void changedSignal();
    void moreKindsKeyOnlyOnceUsed();
};

// Every test starts with all options on, English, and an empty settings path that drops any path
// set by hand. Without this, one test's file or values would leak into the next.
void TestSettings::init()
{
    SetOptions(true, true, true);
    LanguageSwitch::Instance().SetLanguage(English);
    SetSettingsFile(QString());
}

// Leaves the shared state as init sets it once the last test has run.
void TestSettings::cleanupTestCase() { init(); }

void TestSettings::parseIniInteger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("number");
    QTest::newRow("decimal") << QByteArray("12") << true << 12;
    QTest::newRow("0x hexadecimal") << QByteArray("0x1F") << true << 31;
    // Both "0x" and "$" start hexadecimal digits, in either letter case.
    QTest::newRow("$ hexadecimal") << QByteArray("$ff") << true << 255;
    QTest::newRow("negative") << QByteArray("-3") << true << -3;
    QTest::newRow("blanks around") << QByteArray(" 7 ") << true << 7;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    // Hexadecimal fills 32 bits and wraps to signed, so $FFFFFFFF reads as -1. Decimal text beyond
    // the int range is refused instead.
    QTest::newRow("32 bits of hexadecimal") << QByteArray("$FFFFFFFF") << true << -1;
    QTest::newRow("word") << QByteArray("abc") << false << 0;
    QTest::newRow("yes") << QByteArray("yes") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    // The whole text, apart from surrounding blanks, must be a number; a number followed by
    // letters is not one.
    QTest::newRow("trailing letters") << QByteArray("12abc") << false << 0;
    QTest::newRow("prefix alone") << QByteArray("0x") << false << 0;
    QTest::newRow("bad hexadecimal digit") << QByteArray("$fg") << false << 0;
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << false << 0;
    // Nine hexadecimal digits are more than 32 bits, so the text is refused even though a wider
    // type could hold it.
    QTest::newRow("nine hexadecimal digits") << QByteArray("0x123456789") << false << 0;
}

void TestSettings::parseIniInteger()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, isNumber);
    QFETCH(int, number);
    // An empty optional marks text that is not a number; loading then keeps the default for that
    // key.
    const std::optional<qint32> parsed = ParseIniInteger(text);
    QCOMPARE(parsed.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*parsed, number);
}

void TestSettings::loadSettings_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("runOne");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<bool>("line");
    // The columns are the file's presence and bytes, then the expected language index and options.
    // The defaults are English with all three options on.
    QTest::newRow("missing file") << false << QByteArray() << 0 << true << true << true;
    QTest::newRow("empty file") << true << QByteArray() << 0 << true << true << true;
    QTest::newRow("all set")
        << true << QByteArray("[Parameters]\nLanguage=1\nRunOne=0\nBeep=0\nLine=0\n") << 1 << false << false
        << false;
    // A key that is not in the file falls back to its default, not to the value held before
    // loading.
    QTest::newRow("RunOne 0 alone") << true << QByteArray("[Parameters]\nRunOne=0\n") << 0 << false << true
                                    << true;
    QTest::newRow("not a number gives the default")
        << true << QByteArray("[Parameters]\nLanguage=ru\nRunOne=yes\nBeep=off\nLine=\n") << 0 << true
        << true << true;
    // Any number other than zero turns an option on, so Beep=12 and Line=-1 are both on.
    // Language=$ff, which is 255, ends up as index 1.
    QTest::newRow("hexadecimal and other numbers")
        << true << QByteArray("[Parameters]\nLanguage=$ff\nRunOne=0x0\nBeep=12\nLine=-1\n") << 1 << false
        << true << true;
    // Section and key names match in any case, blanks around names and values are ignored, and
    // CRLF lines read like LF lines.
    QTest::newRow("names in any case, blanks, CRLF")
        << true << QByteArray("[ parameters ]\r\n  language = 1 \r\nRUNONE=0\r\n") << 1 << false << true
        << true;
    // Only keys under [Parameters] count, and lines starting with ';' or '#' are comments.
    QTest::newRow("other sections and comments do not count")
        << true << QByteArray("[Other]\nRunOne=0\n[Parameters]\n;Beep=0\n# Line=0\n[Later]\nLine=0\n") << 0
        << true << true << true;
    // For duplicate keys the first one wins, and a second [Parameters] section is not read, so
    // Line stays on.
    QTest::newRow("first of duplicates")
        << true << QByteArray("[Parameters]\nBeep=0\nBeep=1\n[Parameters]\nLine=0\n") << 0 << true << false
        << true;
}

void TestSettings::loadSettings()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, contents);
    QFETCH(int, language);
    QFETCH(bool, runOne);
    QFETCH(bool, beep);
    QFETCH(bool, line);

    Scratch dir;
    const QString path = QString::fromStdString(dir.Path("quillet.ini"));
    if (fileExists)
        WriteBytes(path.toStdString(), contents);
    SetSettingsFile(path);
    LanguageSwitch::Instance().SetLanguage(1 - language);  // so that loading must change it
    // Each option is set opposite to its expected value, so every one must be loaded or reset to
    // its default for the comparison to pass.
    SetOptions(!runOne, !beep, !line);

    LoadSettings();
    QCOMPARE(LanguageIndex(), language);
    QCOMPARE(Current(), (Options{runOne, beep, line}));
}

void TestSettings::saveWritesOnlyItsOwnKeys_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("saveOptions");  // else SaveLanguage
    QTest::addColumn<QByteArray>("after");

    // Saved values: Russian; RunOne 0, Beep 1, Line 0.
    QTest::newRow("language, no file") << false << QByteArray() << false
                                       << QByteArray("[Parameters]\nLanguage=1\n");
    QTest::newRow("options, no file") << false << QByteArray() << true
                                      << QByteArray("[Parameters]\nRunOne=0\nBeep=1\nLine=0\n");

    // Hand-written comments, other sections, an unknown key and blank lines must all come through
    // unchanged.
    const QByteArray full = "; kept by hand\n[Window]\nLeft=10\n\n[Parameters]\nLanguage=0\n"
                            "RunOne=1\n; note\nOther=x\n\n[Last]\nk=v\n";
    QTest::newRow("language among other lines")
        << true << full << false
        << QByteArray("; kept by hand\n[Window]\nLeft=10\n\n[Parameters]\nLanguage=1\n"
                      "RunOne=1\n; note\nOther=x\n\n[Last]\nk=v\n");
    // An existing key is replaced where it stands. Missing keys are added after the section's last
    // key line, ahead of the blank line that closes the section.
    QTest::newRow("options among other lines")
        << true << full << true
        << QByteArray("; kept by hand\n[Window]\nLeft=10\n\n[Parameters]\nLanguage=0\n"
                      "RunOne=0\n; note\nOther=x\nBeep=1\nLine=0\n\n[Last]\nk=v\n");
    // Added lines take the file's CRLF endings. Beep is replaced in place, then RunOne and Line
    // are appended.
    QTest::newRow("CRLF kept") << true << QByteArray("[Parameters]\r\nBeep=0\r\n") << true
                               << QByteArray("[Parameters]\r\nBeep=1\r\nRunOne=0\r\nLine=0\r\n");
    // A last line without its newline gets one, then a blank line, then the new section.
    QTest::newRow("section added after the last line")
        << true << QByteArray("[Window]\nLeft=10") << false
        << QByteArray("[Window]\nLeft=10\n\n[Parameters]\nLanguage=1\n");
    // The key's line is rewritten in its usual spelling, while the section header keeps the case
    // it had.
    QTest::newRow("key written in another case")
        << true << QByteArray("[PARAMETERS]\nlanguage=0\n") << false << QByteArray("[PARAMETERS]\nLanguage=1\n");
}

void TestSettings::saveWritesOnlyItsOwnKeys()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, before);
    QFETCH(bool, saveOptions);
    QFETCH(QByteArray, after);

    Scratch dir;
    const QString path = QString::fromStdString(dir.Path("quillet.ini"));
    if (fileExists)
        WriteBytes(path.toStdString(), before);
    SetSettingsFile(path);
    LanguageSwitch::Instance().SetLanguage(Russian);
    SetOptions(false, true, false);

    // As the rows show, SaveOptions writes RunOne, Beep and Line but not Language, and
    // SaveLanguage writes only Language.
    if (saveOptions)
        SaveOptions(Current());
    else
        SaveLanguage();
    QCOMPARE(ReadAll(path), after);
}

void TestSettings::savedSettingsLoadBack()
{
    Scratch dir;
    // A first save also makes the settings folder.
    const QString path = QString::fromStdString(dir.Path("config/Quillet/Quillet.ini"));
    SetSettingsFile(path);
    LanguageSwitch::Instance().SetLanguage(Russian);
    SetOptions(false, false, true);
    SaveLanguage();
    SaveOptions(Current());

    // The values in memory change before loading, so the comparison proves they come back from the
    // file.
    LanguageSwitch::Instance().SetLanguage(English);
    SetOptions(true, true, false);
    LoadSettings();
    QCOMPARE(LanguageIndex(), 1);
    QCOMPARE(Current(), (Options{false, false, true}));
}

void TestSettings::failedWriteThrowsAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("folderMode");  // octal
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("fileMode");
    QTest::newRow("read-only folder, no file") << "0555" << false << "";
    // Even a writable 0666 file must not be saved inside a 0555 folder, and the final listing
    // shows that nothing new is left beside it.
    QTest::newRow("read-only folder, existing file") << "0555" << true << "0666";
    // A 0000 folder cannot be entered, so the file can be neither read nor replaced.
    QTest::newRow("folder that cannot be entered") << "0000" << true << "0666";
    // Replacing it would lose every key but ours.
    QTest::newRow("file that cannot be read") << "0777" << true << "0222";
}

void TestSettings::failedWriteThrowsAndKeepsTheFile()
{
    QFETCH(QString, folderMode);
    QFETCH(bool, fileExists);
    QFETCH(QString, fileMode);

    Scratch dir;
    const std::string folder = dir.MakeFolder("settings");
    const QString path = QString::fromStdString(folder + "/quillet.ini");
    const QByteArray original = "[Parameters]\nLanguage=0\n[Window]\nLeft=10\n";
    if (fileExists) {
        WriteBytes(path.toStdString(), original);
        ::chmod(path.toLocal8Bit().constData(), mode_t(fileMode.toUInt(nullptr, 8)));
    }
    ::chmod(folder.c_str(), mode_t(folderMode.toUInt(nullptr, 8)));
    SetSettingsFile(path);
    LanguageSwitch::Instance().SetLanguage(Russian);

    {
        // Root would get past the modes, so both saves run as an ordinary user.
        AsUnprivilegedUser unprivileged;
        // Every setup runs both save functions. A save that returns without throwing reaches
        // QFAIL, so a silent success fails the test.
        const std::function<void()> saves[] = {&SaveLanguage, [] { SaveOptions(Options{}); }};
        for (const auto &save : saves) {
            try {
                save();
                QFAIL("the write did not fail");
            } catch (const IniFileError &error) {
                // The exception text names the full path of the settings file.
                QCOMPARE(QString::fromUtf8(error.what()), "Unable to write to " + path);
            }
        }
    }

    ::chmod(folder.c_str(), 0755);
    ::chmod(path.toLocal8Bit().constData(), 0644);
    // Hidden files are listed too, so any leftover file would show up; the original file must also
    // keep its bytes.
    QCOMPARE(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden),
             fileExists ? QStringList{"quillet.ini"} : QStringList{});
    if (fileExists)
        QCOMPARE(ReadAll(path), original);
}

void TestSettings::fileLocations_data()
{
    QTest::addColumn<QByteArray>("besideExecutable");  // what stands at <program>.ini
    QTest::addColumn<QByteArray>("configHome");         // XDG_CONFIG_HOME
    QTest::addColumn<QByteArray>("stateHome");          // XDG_STATE_HOME
    QTest::addColumn<QString>("settings");              // "@" is the scratch folder
    QTest::addColumn<QString>("log");
    // With neither XDG variable set, both files go under HOME, in .config and .local/state, each
    // inside a Quillet folder.
    QTest::newRow("installed, variables unset")
        << QByteArray() << QByteArray() << QByteArray() << "@/home/.config/Quillet/Quillet.ini"
        << "@/home/.local/state/Quillet/Quillet.log";
    QTest::newRow("installed, variables set")
        << QByteArray() << QByteArray("@/conf/") << QByteArray("@/state") << "@/conf/Quillet/Quillet.ini"
        << "@/state/Quillet/Quillet.log";
    // Relative XDG values are treated as unset, and the HOME defaults apply.
    QTest::newRow("relative variables are ignored")
        << QByteArray() << QByteArray("conf") << QByteArray("state") << "@/home/.config/Quillet/Quillet.ini"
        << "@/home/.local/state/Quillet/Quillet.log";
    // An ini file beside the program keeps both the settings and the log next to it, named after
    // the program, whatever the XDG variables say.
    QTest::newRow("portable copy") << QByteArray("file") << QByteArray("@/conf") << QByteArray("@/state")
                                   << "@/bin/quillet.ini" << "@/bin/quillet.log";
    // Only a regular file of that name makes a portable copy; a folder does not.
    QTest::newRow("a folder named like the settings is no portable copy")
        << QByteArray("folder") << QByteArray() << QByteArray() << "@/home/.config/Quillet/Quillet.ini"
        << "@/home/.local/state/Quillet/Quillet.log";
}

void TestSettings::fileLocations()
{
    QFETCH(QByteArray, besideExecutable);
    QFETCH(QByteArray, configHome);
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, settings);
    QFETCH(QString, log);
    Scratch dir;
    // cleanPath tidies the scratch path, so it joins the expected paths the way the functions
    // under test build theirs.
    const QString root = QDir::cleanPath(QString::fromStdString(dir.Path()));
    dir.MakeFolder("bin");
    dir.MakeFolder("home");
    const QString program = root + "/bin/quillet";
    if (besideExecutable == "file")
        dir.Write("bin/quillet.ini", "");
    else if (besideExecutable == "folder")
        dir.MakeFolder("bin/quillet.ini");

    // HOME and the XDG variables are changed only around the two calls and reset before any
    // QCOMPARE, so a failing comparison cannot leave them changed for later tests.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(root + "/home"));
    const auto set = [&](const char *name, QByteArray value) {
        value.replace('@', QFile::encodeName(root));
        // An empty value unsets the variable instead of setting it to an empty string, so a row
        // can test the unset case.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("XDG_CONFIG_HOME", configHome);
    set("XDG_STATE_HOME", stateHome);
    const QString gotSettings = SettingsLocation(program);
    const QString gotLog = FailureLogLocation(program);
    qputenv("HOME", savedHome);
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(gotSettings, QString(settings).replace('@', root));
    QCOMPARE(gotLog, QString(log).replace('@', root));

    // The running program: the test is no portable copy, and a path set by hand wins.
    QVERIFY(!SettingsFile().startsWith(QCoreApplication::applicationDirPath()));
    SetSettingsFile("/elsewhere/q.ini");
    QCOMPARE(SettingsFile(), QStringLiteral("/elsewhere/q.ini"));
}

void TestSettings::changeFileExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("changed");
    // Only the file name's extension is replaced or added. A dot in a folder name, or a dot that
    // opens the name, is not taken as an extension.
    QTest::newRow("no extension") << "/opt/quillet/quillet" << "/opt/quillet/quillet.ini";
    QTest::newRow("extension replaced") << "/opt/Quillet.exe" << "/opt/Quillet.ini";
    QTest::newRow("dot in a folder name") << "/opt/q.d/quillet" << "/opt/q.d/quillet.ini";
    QTest::newRow("dot opening the name") << "/opt/.quillet" << "/opt/.quillet.ini";
}

void TestSettings::changeFileExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, changed);
    QCOMPARE(ChangeFileExtension(path, ".ini"), changed);
}

void TestSettings::workingCopies()
{
    // The options window's working copy is a value apart from the settings object.
    SetOptions(true, false, true);
    // Taken by value, so the toggles below change only the copy.
    Options copy = Current();
    QCOMPARE(copy.value(Option::Beep), false);
    // toggle returns the option's new value.
    QCOMPARE(copy.toggle(Option::Line), false);
    QVERIFY(copy != Current());
    QCOMPARE(copy.toggle(Option::Line), true);  // toggled twice: Set stays disabled
    QVERIFY(copy == Current());

    copy.toggle(Option::RunOne);
    copy.toggle(Option::Beep);
    QCOMPARE(Current().RunOne, true);  // nothing reaches the settings before they are taken
    // The copy has RunOne off and Beep on, while Line is back on after its two toggles.
    QCOMPARE(copy, (Options{false, true, true}));
}

void TestSettings::changedSignal()
{
    // Whatever shows an option repaints on the signal: once per real change, never for
    // the same options again, and a load that changes them tells as well.
    SetOptions(true, true, true);
    QSignalSpy changed(&Settings::Instance(), &Settings::changed);
    // Setting options equal to the current ones emits nothing.
    SetOptions(true, true, true);
    QCOMPARE(changed.count(), 0);
    SetOptions(true, true, false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Settings::Instance().Line(), false);

    Scratch dir;
    const QString path = QString::fromStdString(dir.Path("quillet.ini"));
    WriteBytes(path.toStdString(), "[Parameters]\nLine=1\n");
    SetSettingsFile(path);
    // Loading goes through the same change check. This load turns Line back on and emits once; the
    // second load reads equal options and stays quiet.
    LoadSettings();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(Settings::Instance().Line(), true);
    LoadSettings();
    QCOMPARE(changed.count(), 2);
}

void TestSettings::moreKindsKeyOnlyOnceUsed()
{
    Scratch dir;
    const QString path = QString::fromStdString(dir.Path("quillet.ini"));
    SetSettingsFile(path);
    WriteBytes(path.toStdString(), "[Parameters]\nLine=0\n");
    LoadSettings();
    // With no MoreKinds key in the file, the option reads as off.
    QCOMPARE(Settings::Instance().MoreKinds(), false);

    // Off and never on: the file keeps the three options only.
    Options options = Current();
    SaveOptions(options);
    // Line keeps its place in the file, and RunOne and Beep are appended after it.
    QCOMPARE(ReadAll(path), QByteArray("[Parameters]\nLine=0\nRunOne=1\nBeep=1\n"));
    // On, then off again: the key stays and says so.
    options.MoreKinds = true;
    SaveOptions(options);
    // The first save with the option on adds the MoreKinds key after the others.
    QCOMPARE(ReadAll(path), QByteArray("[Parameters]\nLine=0\nRunOne=1\nBeep=1\nMoreKinds=1\n"));
    LoadSettings();
    QCOMPARE(Settings::Instance().MoreKinds(), true);
    options.MoreKinds = false;
    SaveOptions(options);
    // Once the key is in the file, it is written as 0 instead of being left out.
    QCOMPARE(ReadAll(path), QByteArray("[Parameters]\nLine=0\nRunOne=1\nBeep=1\nMoreKinds=0\n"));
    LoadSettings();
    // Reading MoreKinds=0 turns the option off again.
    QCOMPARE(Settings::Instance().MoreKinds(), false);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
