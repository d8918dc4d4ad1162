/*
 * Holds the folder chooser's texts, each in English and Russian, in one table built on first use,
 * and derives the help button's message from the help text.
 */
#include "core/chooser/ChooserTexts.h"

namespace quillet {

const ChooserTexts &FolderChooserTexts()
{
    static const ChooserTexts texts{
        .caption = {"Browse for folder", "Обзор папок"},
        .incorrectPath = {"Incorrect path name", "Неправильное имя пути"},
        .createQuestion = {"The specified folder does not exist.\rCreate it?",
                           "Указанная папка не существует.\rСоздать её?"},
        .notCreated = {"Folder is not created", "Папка не создана"},
        .help = {"If the specified folder does not exist, the program creates it",
                 "Если указанная папка не существует, то программа создаёт её"},
        .okCaption = {"OK", "OK"},
        .copyPrompt = {"Please select the folder where to copy the file(s)",
                       "Пожалуйста, выберите папку куда копировать файл(ы)"},
    };
    return texts;
}

QString HelpMessage(int languageIndex)
{
    // The replacement works on a copy, so the table keeps the text as written. "If the specified
    // folder does not exist, the program creates it" becomes two lines, split after the comma.
    QString text = FolderChooserTexts().help[languageIndex];
    return text.replace(QStringLiteral(", "), QStringLiteral(",\r"));
}

}  // namespace quillet
