#pragma once
// Every text of the main window, in both languages, for its ApplyTexts and its
// toolbars. Captions carry no shortcut text: shortcuts belong to the commands.

#include <array>
#include <vector>

#include <QString>
#include <QStringView>

#include "core/text/BilingualText.h"
#include "core/text/KavoLanguageEx.h"

namespace quillet {

// The caption and the status-line hint of one menu command. A command without a hint
// (mnEnglish, mnRussian, mnHelp) has an empty one.
struct CommandTexts {
    QString name;  // the command's object name: "mnCopyFile", "pmOpenFolder", ...
    BilingualText caption;
    BilingualText hint;
};

struct MainWindowTextTable {
    BilingualText title;  // drawn by the caption bar
    // Main menu items, then the items of the tree and list popups, in the order that
    // ApplyTexts sets them.
    std::vector<CommandTexts> commands;
    BilingualText totalTitle;            // lblTotalTitle, before the file count
    std::array<BilingualText, 4> columns;  // Ext, Width, Height, File name
    BilingualText allSupportedFiles;     // item 0 of the filter box
    // Toolbar buttons: fixed per language page; their hints end in " |" (tooltip only).
    ButtonTexts exitButton;
    ButtonTexts copyButton;
    ButtonTexts viewButton;

    // The texts of a command by its name; nullptr for a name that has none.
    const CommandTexts *command(QStringView name) const;
};

const MainWindowTextTable &MainWindowTexts();

}  // namespace quillet
