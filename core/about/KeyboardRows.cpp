/*
 * Builds the keyboard window's rows, each a key and a capitalised action per command, from the
 * command table and the toolbar hints. Also holds the window's fixed texts, column widths and
 * sizes.
 */
#include "core/about/KeyboardRows.h"

#include "core/commands/CommandTable.h"
#include "core/text/KavoLanguageEx.h"

namespace quillet {

QString CapitalizeFirst(const QString &text, const QLocale &locale)
{
    if (text.isEmpty())
        return text;
    // A surrogate pair is one character.
    const qsizetype first = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
    // Uppercasing goes through the locale, so its case rules apply; the rest of the text keeps its
    // case.
    return locale.toUpper(text.left(first)) + text.mid(first);
}

BilingualText QuickViewActionText()
{
    const QString prefixes[2] = {KavoLanguageEx().buttonHintPrefix[0], KavoLanguageEx().buttonHintPrefix[1]};
    QString texts[2];
    for (int language = 0; language < 2; ++language) {
        // The toolbar's third button supplies the quick-view text. Its hint loses the language's
        // hint prefix, then the "\r " break and the " |" ending. A hint shaped like "view
        // information \r about the author |" would become "view information about the author".
        QString text = ToolbarButtons()[2].hint[language];
        if (text.startsWith(prefixes[language]))
            text.remove(0, prefixes[language].size());
        text.remove(QStringLiteral("\r ")).remove(QStringLiteral(" |"));
        texts[language] = text;
    }
    return BilingualText(texts[0], texts[1]);
}

QList<KeyboardRow> KeyboardRows(int languageIndex, const QLocale &locale)
{
    const BilingualText quickView = QuickViewActionText();
    // The properties of a file have no command text of their own in the main window.
    const BilingualText fileProperties{"viewing file properties", "просмотр свойства файла"};
    // The window's own order; every key is the command's shortcut as shown in its menu.
    const CommandId order[] = {
        CommandId::Exit,     CommandId::Properties, CommandId::SelectAll, CommandId::CopyFile,
        CommandId::Statistics, CommandId::Viewing,  CommandId::Options,   CommandId::SortExt,
        CommandId::SortWidth, CommandId::SortHeight, CommandId::SortName, CommandId::Unsorted,
        CommandId::Reload,   CommandId::StatisticsDirs, CommandId::ViewingWith,
    };
    QList<KeyboardRow> result;
    for (const CommandId id : order) {
        const CommandEntry &command = CommandOf(id);
        const BilingualText action = id == CommandId::Properties    ? fileProperties
                                     : id == CommandId::Viewing     ? quickView
                                     : id == CommandId::ViewingWith ? WithProgram(quickView)
                                                                    : command.hint;
        // Each listed command needs at least one shortcut, and only the first is shown.
        // languageIndex picks which of the two texts fills the row.
        result.append({ShortcutText(command.shortcuts.first()), CapitalizeFirst(action[languageIndex], locale)});
    }
    return result;
}

const KeyboardTexts &KeyboardWindowTexts()
{
    static const KeyboardTexts texts{
        .caption = {"Keyboard layout", "Раскладка клавиатуры"},
        .keyHeader = {"Key", "Клавиша"},
        .actionHeader = {"Action", "Действие"},
    };
    return texts;
}

void KeyboardColumnWidths::widen(int keyWidth, int actionWidth)
{
    // Keeps the widest width seen for each column; a narrower value never shrinks it.
    if (keyWidth > key_)
        key_ = keyWidth;
    if (actionWidth > action_)
        action_ = actionWidth;
}

int KeyboardWindowHeight() { return 262; }

// languageIndex 1 gets the wider window; any other index gets 434.
int KeyboardWindowWidth(int languageIndex) { return languageIndex == 1 ? 505 : 434; }

}  // namespace quillet
