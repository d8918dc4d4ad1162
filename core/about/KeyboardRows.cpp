#include "core/about/KeyboardRows.h"

#include "core/text/KavoLanguageEx.h"
#include "core/text/MainWindowTexts.h"

namespace quillet {

namespace {

// The status-line hint of a main window command.
BilingualText CommandHint(const char *name)
{
    const CommandTexts *command = MainWindowTexts().command(QString::fromLatin1(name));
    return command ? command->hint : BilingualText();
}

}  // namespace

QString CapitalizeFirst(const QString &text, const QLocale &locale)
{
    if (text.isEmpty())
        return text;
    // A surrogate pair is one character.
    const qsizetype first = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return locale.toUpper(text.left(first)) + text.mid(first);
}

BilingualText QuickViewActionText()
{
    const QString prefixes[2] = {KavoLanguageEx().buttonHintPrefix[0], KavoLanguageEx().buttonHintPrefix[1]};
    QString texts[2];
    for (int language = 0; language < 2; ++language) {
        QString text = MainWindowTexts().viewButton.hint[language];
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
    const struct {
        const char *key;
        BilingualText action;
    } rows[] = {
        {"Alt+F4", CommandHint("mnExit")},
        {"Alt+Enter", fileProperties},
        {"Ctrl+A", CommandHint("mnSelectAll")},
        {"Ctrl+C", CommandHint("mnCopyFile")},
        {"Ctrl+F", CommandHint("mnStatistics")},
        {"Ctrl+V", quickView},
        {"Ctrl+Space", CommandHint("mnOptions")},
        {"Ctrl+F1", CommandHint("mnSort_Ext")},
        {"Ctrl+F2", CommandHint("mnSort_Width")},
        {"Ctrl+F3", CommandHint("mnSort_Height")},
        {"Ctrl+F4", CommandHint("mnSort_Name")},
        {"Ctrl+F9", CommandHint("mnUnsorted")},
        {"F5", CommandHint("mnReload")},
        {"Shift+Ctrl+F", CommandHint("mnStatisticsDirs")},
        {"Shift+Ctrl+V", WithProgram(quickView)},
    };
    QList<KeyboardRow> result;
    for (const auto &row : rows)
        result.append({QString::fromLatin1(row.key), CapitalizeFirst(row.action[languageIndex], locale)});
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
    if (keyWidth > key_)
        key_ = keyWidth;
    if (actionWidth > action_)
        action_ = actionWidth;
}

int KeyboardWindowHeight() { return 262; }

int KeyboardWindowWidth(int languageIndex) { return languageIndex == 1 ? 505 : 434; }

}  // namespace quillet
