/*
 * Checks the language switch and the texts built on it. Setting the language signals only real
 * changes. Bilingual texts pick the English or Russian form by index, by the current language and,
 * for dialogs, by whether the system codeset can show Cyrillic. The system answer is read once and
 * kept until the override is cleared. init() restores English and the live system codeset before
 * every test.
 */
#include <QtTest>

#include "core/text/BilingualText.h"
#include "core/text/Language.h"

using namespace quillet;

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void switchEmitsOnlyOnChange();
    void bilingualTextFollowsTheLanguage();
    void cyrillicCodesets_data();
    void cyrillicCodesets();
    void dialogLanguage_data();
    void dialogLanguage();
    void systemTestReadsTheLocaleOnceAndKeepsTheAnswer();
};

void TestLanguage::init()
{
    LanguageSwitch::Instance().SetLanguage(English);
    OverrideSystemCodeset(std::nullopt);
}

// Leaves the shared singleton in its starting state for whatever runs afterwards in the same
// process.
void TestLanguage::cleanupTestCase() { init(); }

void TestLanguage::switchEmitsOnlyOnChange()
{
    // The spy is made while English is in force, so each emission it records is a change from the
    // previous language.
    QSignalSpy spy(&LanguageSwitch::Instance(), &LanguageSwitch::languageChanged);
    LanguageSwitch::Instance().SetLanguage(English);  // already in force
    QCOMPARE(spy.count(), 0);

    LanguageSwitch::Instance().SetLanguage(Russian);
    QCOMPARE(LanguageIndex(), 1);
    QCOMPARE(spy.count(), 1);
    // The signal carries the new index, 1 for Russian.
    QCOMPARE(spy.at(0).at(0).toInt(), 1);

    LanguageSwitch::Instance().SetLanguage(Russian);
    QCOMPARE(spy.count(), 1);

    // This counts as a change because the stored index goes from 1 to 0.
    LanguageSwitch::Instance().SetLanguage(7);  // anything but 1 means English
    QCOMPARE(LanguageIndex(), 0);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
}

void TestLanguage::bilingualTextFollowsTheLanguage()
{
    const BilingualText close("Close", "Закрыть");
    QCOMPARE(close[0], QStringLiteral("Close"));
    QCOMPARE(close[1], QStringLiteral("Закрыть"));
    // Indexes other than 1, here 2 and -1, fall back to the English text.
    QCOMPARE(close[2], QStringLiteral("Close"));
    QCOMPARE(close[-1], QStringLiteral("Close"));

    QCOMPARE(close.text(), QStringLiteral("Close"));
    LanguageSwitch::Instance().SetLanguage(Russian);
    QCOMPARE(close.text(), QStringLiteral("Закрыть"));

    // dialogText follows the codeset, not only the language: even with Russian in force, a Latin-1
    // codeset still gives English.
    OverrideSystemCodeset("ISO-8859-1");
    QCOMPARE(close.dialogText(), QStringLiteral("Close"));
    OverrideSystemCodeset("CP1251");
    QCOMPARE(close.dialogText(), QStringLiteral("Закрыть"));

    // A plain string added to a BilingualText is joined to both forms, so " |" ends the English
    // and the Russian text alike.
    const BilingualText joined = close + BilingualText(" now", " сейчас") + " |";
    QCOMPARE(joined.english(), QStringLiteral("Close now |"));
    QCOMPARE(joined.russian(), QStringLiteral("Закрыть сейчас |"));
}

void TestLanguage::cyrillicCodesets_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<bool>("cyrillic");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << true;
    // Codeset names are matched across their spellings, such as "utf8" and "windows-1251", and
    // UTF-8 counts as able to show Cyrillic.
    QTest::newRow("utf8") << QByteArray("utf8") << true;
    QTest::newRow("CP1251") << QByteArray("CP1251") << true;
    QTest::newRow("windows-1251") << QByteArray("windows-1251") << true;
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << true;
    QTest::newRow("ISO-8859-5") << QByteArray("ISO-8859-5") << true;
    QTest::newRow("CP866") << QByteArray("CP866") << true;
    QTest::newRow("C locale") << QByteArray("ANSI_X3.4-1968") << false;
    QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << false;
    QTest::newRow("ISO-8859-15") << QByteArray("ISO-8859-15") << false;
    QTest::newRow("CP1252") << QByteArray("CP1252") << false;
    QTest::newRow("ISO-8859-8 (Hebrew)") << QByteArray("ISO-8859-8") << false;
    // An empty codeset counts as not Cyrillic.
    QTest::newRow("empty") << QByteArray() << false;
}

void TestLanguage::cyrillicCodesets()
{
    QFETCH(QByteArray, codeset);
    QFETCH(bool, cyrillic);
    QCOMPARE(IsCyrillicCodeset(codeset), cyrillic);
}

void TestLanguage::dialogLanguage_data()
{
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("dialogLanguage");
    QTest::newRow("Russian, UTF-8") << QByteArray("UTF-8") << 1 << 1;
    QTest::newRow("Russian, KOI8-R") << QByteArray("KOI8-R") << 1 << 1;
    // Only a Russian choice on a Cyrillic codeset gives dialog index 1. Russian on Latin-1 drops
    // back to 0.
    QTest::newRow("Russian, Latin-1") << QByteArray("ISO-8859-1") << 1 << 0;
    QTest::newRow("English, UTF-8") << QByteArray("UTF-8") << 0 << 0;
    QTest::newRow("English, Latin-1") << QByteArray("ISO-8859-1") << 0 << 0;
}

void TestLanguage::dialogLanguage()
{
    QFETCH(QByteArray, codeset);
    QFETCH(int, language);
    QFETCH(int, dialogLanguage);
    OverrideSystemCodeset(codeset);
    LanguageSwitch::Instance().SetLanguage(language);
    QCOMPARE(DialogLanguageIndex(), dialogLanguage);
}

void TestLanguage::systemTestReadsTheLocaleOnceAndKeepsTheAnswer()
{
    const QByteArray saved = qgetenv("LC_ALL");
    // Russian is chosen so that DialogLanguageIndex reflects the system answer.
    LanguageSwitch::Instance().SetLanguage(Russian);

    qputenv("LC_ALL", "C");
    // Clearing the override makes the next IsCyrillicSystem read the locale from the environment,
    // here LC_ALL=C.
    OverrideSystemCodeset(std::nullopt);
    QVERIFY(!IsCyrillicSystem());
    QCOMPARE(DialogLanguageIndex(), 0);

    qputenv("LC_ALL", "C.UTF-8");
    QVERIFY(!IsCyrillicSystem());  // kept from the first use

    OverrideSystemCodeset(std::nullopt);  // forgets the answer
    QVERIFY(IsCyrillicSystem());
    QCOMPARE(DialogLanguageIndex(), 1);

    // Puts LC_ALL back for the tests that follow.
    qputenv("LC_ALL", saved);
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
