#include <QtTest>

#include "core/text/Hints.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/MainWindowTexts.h"

using namespace quillet;

namespace {

const QString NoBreak(QChar(0x00A0));

const CommandTexts &Command(const char *name)
{
    const CommandTexts *texts = MainWindowTexts().command(QString::fromLatin1(name));
    if (!texts)
        qFatal("no texts for %s", name);
    return *texts;
}

}  // namespace

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void buttonHintsJoinPrefixAndAction();
    void optionToggleHintNamesTheValueAClickSets();
    void composedCommandTexts();
    void popupItemsRepeatTheirCommands();
    void commandTableIsComplete();
    void textsKeepTheirExactCharacters();
    void splitHint_data();
    void splitHint();
};

void TestTexts::buttonHintsJoinPrefixAndAction()
{
    const BilingualText hint = ButtonHint({"close |", "закрыть |"});
    QCOMPARE(hint, KavoLanguageEx().closeButton.hint);

    const MainWindowTextTable &main = MainWindowTexts();
    QCOMPARE(main.exitButton.hint, KavoLanguageEx().exitButton.hint);
    QCOMPARE(main.copyButton.hint.english(),
             QStringLiteral(" click here to copy the selected file(s) \r to the destination folder |"));
    QCOMPARE(main.copyButton.hint.russian(),
             QStringLiteral(" нажмите здесь, чтобы копировать \r выбранный файл(ы) в папку назначения |"));
    QCOMPARE(main.viewButton.hint.english(), QStringLiteral(" click here to quickly view images |"));
    QCOMPARE(main.viewButton.hint.russian(),
             QStringLiteral(" нажмите здесь, чтобы оперативно \r просмотривать изображения |"));
    QCOMPARE(main.copyButton.caption, Command("mnCopyFile").caption);
    QCOMPARE(main.viewButton.caption, Command("mnViewing").caption);
}

void TestTexts::optionToggleHintNamesTheValueAClickSets()
{
    QCOMPARE(OptionToggleHint(true).english(), QStringLiteral(" click here to set  “NO” |"));
    QCOMPARE(OptionToggleHint(false).english(), QStringLiteral(" click here to set  “YES” |"));
    QCOMPARE(OptionToggleHint(true).russian(), QStringLiteral(" нажмите здесь, чтобы установить  “НЕТ” |"));
    QCOMPARE(OptionToggleHint(false).russian(), QStringLiteral(" нажмите здесь, чтобы установить  “ДА” |"));
}

void TestTexts::composedCommandTexts()
{
    const CommandTexts &viewingWith = Command("mnViewingWith");
    QCOMPARE(viewingWith.caption.english(), QStringLiteral("Viewing with..."));
    QCOMPARE(viewingWith.caption.russian(), QStringLiteral("Просмотр с помощью..."));
    QCOMPARE(viewingWith.hint.english(), QStringLiteral("view images with..."));
    QCOMPARE(viewingWith.hint.russian(), QStringLiteral("просмотр изображений с помощью..."));

    const CommandTexts &statisticsDirs = Command("mnStatisticsDirs");
    QCOMPARE(statisticsDirs.hint.english(),
             QStringLiteral("information about images in the current folder, including subfolders"));
    QCOMPARE(statisticsDirs.hint.russian(),
             QStringLiteral("информация об изображениях в текущей папке, включая вложенные папки"));
}

void TestTexts::popupItemsRepeatTheirCommands()
{
    const std::pair<const char *, const char *> twins[] = {
        {"pmViewing", "mnViewing"},     {"pmViewingWith", "mnViewingWith"},
        {"pmSelectAll", "mnSelectAll"}, {"pmCopyFile", "mnCopyFile"},
        {"pmPropertiesFile", "mnProperties"},
    };
    for (const auto &[popup, command] : twins) {
        QCOMPARE(Command(popup).caption, Command(command).caption);
        QCOMPARE(Command(popup).hint, Command(command).hint);
    }
    QCOMPARE(Command("pmPropertiesDir").caption, Command("mnProperties").caption);
    QVERIFY(Command("pmPropertiesDir").hint != Command("mnProperties").hint);
}

void TestTexts::commandTableIsComplete()
{
    const std::vector<CommandTexts> &commands = MainWindowTexts().commands;
    QCOMPARE(commands.size(), size_t(34));
    QCOMPARE(commands.front().name, QStringLiteral("mnFile"));
    QCOMPARE(commands.back().name, QStringLiteral("pmPropertiesFile"));
    for (const CommandTexts &entry : commands) {
        QVERIFY2(!entry.caption.english().isEmpty() && !entry.caption.russian().isEmpty(),
                 qPrintable(entry.name));
        const bool hintless = entry.name == "mnEnglish" || entry.name == "mnRussian" || entry.name == "mnHelp";
        QVERIFY2(entry.hint.isEmpty() == hintless, qPrintable(entry.name));
        // Menu hints go to the status line, so none may carry the tooltip-only bar.
        QVERIFY2(!entry.hint.english().contains(u'|') && !entry.hint.russian().contains(u'|'),
                 qPrintable(entry.name));
    }
    QVERIFY(!MainWindowTexts().command(u"mnNothing"));
}

void TestTexts::textsKeepTheirExactCharacters()
{
    // Latin C, then Cyrillic letters.
    QCOMPARE(Command("mnProperties").caption.russian().at(0), QChar(u'C'));
    QCOMPARE(Command("mnSort_Name").hint.russian(),
             "сортировать" + NoBreak + "по" + NoBreak + "имени" + NoBreak + "файла");
    QCOMPARE(Command("mnUnsorted").hint.russian(),
             "просмотр как" + NoBreak + "записано" + NoBreak + "на" + NoBreak + "носитель");
    QCOMPARE(Command("mnSort_Width").caption.russian(), QStringLiteral("по Ширине"));
    QCOMPARE(KavoLanguageEx().quotedYes.english(), QStringLiteral("\u201CYES\u201D"));
}

void TestTexts::splitHint_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("menu hint: both") << "view images" << "view images" << "view images";
    QTest::newRow("tooltip only") << " click here to close |" << " click here to close " << "";
    QTest::newRow("line breaks in the tooltip")
        << " close the dialog box and save \r any changes you have made |"
        << " close the dialog box and save \n any changes you have made " << "";
    QTest::newRow("short and long") << "Copy|copy the selected files" << "Copy" << "copy the selected files";
    QTest::newRow("first bar splits") << "a|b|c" << "a" << "b|c";
    QTest::newRow("empty") << "" << "" << "";
}

void TestTexts::splitHint()
{
    QFETCH(QString, hint);
    QFETCH(QString, tooltip);
    QFETCH(QString, statusText);
    const HintParts parts = SplitHint(hint);
    QCOMPARE(parts.tooltip, tooltip);
    QCOMPARE(parts.statusText, statusText);
}

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
