/*
 * Checks the fixed interface texts in both languages: toolbar and option hints, and command
 * captions and hints. It also checks the command table's ordering and uniqueness rules, how
 * shortcuts are spelt, and exact characters kept in some texts. The last test covers how SplitHint
 * divides a hint into a tooltip and a status-line text. Command() finds a table entry by name, so
 * each test can name the command it checks.
 */
#include <QtTest>

#include <set>

#include "core/commands/CommandTable.h"
#include "core/text/HintParts.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/MainWindowTexts.h"

using namespace quillet;

namespace {

// A no-break space, used between words that must stay together.
const QString NoBreak(QChar(0x00A0));

// A linear search of Commands() by C-string name. A name not in the table ends the run through
// qFatal, which does not return, so no reference is ever given back for it.
const CommandEntry &Command(const char *name)
{
    for (const CommandEntry &command : Commands()) {
        if (qstrcmp(command.name, name) == 0)
            return command;
    }
    qFatal("no command %s", name);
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
    void shortcutTexts_data();
    void shortcutTexts();
    void textsKeepTheirExactCharacters();
    void splitHint_data();
    void splitHint();
};

void TestTexts::buttonHintsJoinPrefixAndAction()
{
    // The close button's stored hint must equal what ButtonHint builds from its action text.
    const BilingualText hint = ButtonHint({"close |", "закрыть |"});
    QCOMPARE(hint, KavoLanguageEx().closeButton.hint);

    const std::span<const ToolbarButton> buttons = ToolbarButtons();
    // Exactly three toolbar buttons, in the order Exit, CopyFile, Viewing.
    QCOMPARE(buttons.size(), std::size_t(3));
    QCOMPARE(buttons[0].command, CommandId::Exit);
    QCOMPARE(buttons[0].hint, KavoLanguageEx().exitButton.hint);
    QCOMPARE(CommandOf(CommandId::Exit).caption, KavoLanguageEx().exitButton.caption);
    QCOMPARE(buttons[1].command, CommandId::CopyFile);
    // A \r inside a hint marks a tooltip line break, and the trailing bar marks a tooltip-only
    // text, as the splitHint rows show.
    QCOMPARE(buttons[1].hint.english(),
             QStringLiteral(" click here to copy the selected file(s) \r to the destination folder |"));
    QCOMPARE(buttons[1].hint.russian(),
             QStringLiteral(" нажмите здесь, чтобы копировать \r выбранный файл(ы) в папку назначения |"));
    QCOMPARE(buttons[2].command, CommandId::Viewing);
    QCOMPARE(buttons[2].hint.english(), QStringLiteral(" click here to quickly view images |"));
    QCOMPARE(buttons[2].hint.russian(),
             QStringLiteral(" нажмите здесь, чтобы оперативно \r просмотривать изображения |"));
}

void TestTexts::optionToggleHintNamesTheValueAClickSets()
{
    // The hint names the value a click will set, the opposite of the current one, so true offers
    // “NO”. The two spaces before the quotation mark are part of the text.
    QCOMPARE(OptionToggleHint(true).english(), QStringLiteral(" click here to set  “NO” |"));
    QCOMPARE(OptionToggleHint(false).english(), QStringLiteral(" click here to set  “YES” |"));
    QCOMPARE(OptionToggleHint(true).russian(), QStringLiteral(" нажмите здесь, чтобы установить  “НЕТ” |"));
    QCOMPARE(OptionToggleHint(false).russian(), QStringLiteral(" нажмите здесь, чтобы установить  “ДА” |"));
}

void TestTexts::composedCommandTexts()
{
    const CommandEntry &viewingWith = Command("mnViewingWith");
    // The caption ends in three full stops, not a single ellipsis character.
    QCOMPARE(viewingWith.caption.english(), QStringLiteral("Viewing with..."));
    QCOMPARE(viewingWith.caption.russian(), QStringLiteral("Просмотр с помощью..."));
    QCOMPARE(viewingWith.hint.english(), QStringLiteral("view images with..."));
    QCOMPARE(viewingWith.hint.russian(), QStringLiteral("просмотр изображений с помощью..."));

    const CommandEntry &statisticsDirs = Command("mnStatisticsDirs");
    QCOMPARE(statisticsDirs.hint.english(),
             QStringLiteral("information about images in the current folder, including subfolders"));
    QCOMPARE(statisticsDirs.hint.russian(),
             QStringLiteral("информация об изображениях в текущей папке, включая вложенные папки"));
}

void TestTexts::popupItemsRepeatTheirCommands()
{
    // The list popup runs menu commands; the folder properties have a hint of their own.
    std::set<QString> names;
    for (const CommandItem &item : ListPopupCommands()) {
        // Every popup item runs a command placed in the menu, and no item name repeats.
        QCOMPARE(CommandOf(item.command).place, CommandPlace::Menu);
        QVERIFY2(names.insert(QString::fromLatin1(item.name)).second, item.name);
    }
    // The folder entry has the same caption as the menu command but a hint of its own.
    QCOMPARE(Command("pmPropertiesDir").caption, Command("mnProperties").caption);
    QVERIFY(Command("pmPropertiesDir").hint != Command("mnProperties").hint);
}

void TestTexts::commandTableIsComplete()
{
    // CommandOf indexes the table by id: an entry out of place would answer for another
    // command. Names and shortcuts must be unique, or a lookup or a key would be ambiguous.
    std::set<QString> names;
    std::set<int> keys;
    // The whole table is walked by index, so each id from 0 to CommandCount - 1 must sit at its
    // own place.
    for (int index = 0; index < CommandCount; ++index) {
        const CommandEntry &entry = Commands()[std::size_t(index)];
        QCOMPARE(int(entry.id), index);
        QVERIFY2(names.insert(QString::fromLatin1(entry.name)).second, entry.name);
        // Shortcuts are compared as combined ints across all commands, so one key bound to two
        // commands fails here.
        for (const QKeyCombination key : entry.shortcuts)
            QVERIFY2(keys.insert(key.toCombined()).second, entry.name);
        if (entry.place == CommandPlace::Menu) {
            QVERIFY2(int(entry.parent) < index, entry.name);  // a menu comes before its items
            // An item's parent may not be a tree-popup command.
            QVERIFY2(CommandOf(entry.parent).place != CommandPlace::TreePopup, entry.name);
        }
        QVERIFY2(!entry.caption.english().isEmpty() && !entry.caption.russian().isEmpty(), entry.name);
        // Exactly English, Russian and Help have empty hints; every other command must have one.
        const bool hintless = entry.id == CommandId::English || entry.id == CommandId::Russian
                              || entry.id == CommandId::Help;
        QVERIFY2(entry.hint.isEmpty() == hintless, entry.name);
        // Menu hints go to the status line, so none may carry the tooltip-only bar.
        QVERIFY2(!entry.hint.english().contains(u'|') && !entry.hint.russian().contains(u'|'), entry.name);
    }
}

void TestTexts::shortcutTexts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // Shift is spelt before Ctrl, whatever order the modifiers were combined in.
    QTest::newRow("Shift before Ctrl") << (Qt::CTRL | Qt::SHIFT | Qt::Key_F).toCombined() << "Shift+Ctrl+F";
    QTest::newRow("keypad Enter") << (Qt::ALT | Qt::Key_Enter).toCombined() << "Alt+Enter";
    // Return and keypad Enter are both shown as Enter.
    QTest::newRow("Return is Enter too") << (Qt::ALT | Qt::Key_Return).toCombined() << "Alt+Enter";
    QTest::newRow("function key") << QKeyCombination(Qt::Key_F5).toCombined() << "F5";
    QTest::newRow("Ctrl+F9") << (Qt::CTRL | Qt::Key_F9).toCombined() << "Ctrl+F9";
    QTest::newRow("space") << (Qt::CTRL | Qt::Key_Space).toCombined() << "Ctrl+Space";
    QTest::newRow("Alt+F4") << (Qt::ALT | Qt::Key_F4).toCombined() << "Alt+F4";
}

void TestTexts::shortcutTexts()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    // The combined int from the data column is turned back into a key combination before it is
    // spelt.
    QCOMPARE(ShortcutText(QKeyCombination::fromCombined(key)), text);
}

void TestTexts::textsKeepTheirExactCharacters()
{
    // Latin C, then Cyrillic letters.
    QCOMPARE(Command("mnProperties").caption.russian().at(0), QChar(u'C'));
    // Words in these Russian hints are joined by no-break spaces, not ordinary ones.
    QCOMPARE(Command("mnSort_Name").hint.russian(),
             "сортировать" + NoBreak + "по" + NoBreak + "имени" + NoBreak + "файла");
    QCOMPARE(Command("mnUnsorted").hint.russian(),
             "просмотр как" + NoBreak + "записано" + NoBreak + "на" + NoBreak + "носитель");
    // The capital letter inside the caption is kept.
    QCOMPARE(Command("mnSort_Width").caption.russian(), QStringLiteral("по Ширине"));
    // Curly quotation marks, U+201C and U+201D.
    QCOMPARE(KavoLanguageEx().quotedYes.english(), QStringLiteral("\u201CYES\u201D"));
}

void TestTexts::splitHint_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("menu hint: both") << "view images" << "view images" << "view images";
    // A hint ending in a bar is tooltip-only: the bar is dropped and the status text is empty.
    QTest::newRow("tooltip only") << " click here to close |" << " click here to close " << "";
    QTest::newRow("line breaks in the tooltip")
        << " close the dialog box and save \r any changes you have made |"
        << " close the dialog box and save \n any changes you have made " << "";
    // Text before the first bar is the tooltip and text after it is the status text; later bars
    // stay in the status text.
    QTest::newRow("short and long") << "Copy|copy the selected files" << "Copy" << "copy the selected files";
    QTest::newRow("first bar splits") << "a|b|c" << "a" << "b|c";
    QTest::newRow("empty") << "" << "" << "";
}

void TestTexts::splitHint()
{
    QFETCH(QString, hint);
    QFETCH(QString, tooltip);
    QFETCH(QString, statusText);
    // Both parts come back from one call.
    const HintParts parts = SplitHint(hint);
    QCOMPARE(parts.tooltip, tooltip);
    QCOMPARE(parts.statusText, statusText);
}

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
