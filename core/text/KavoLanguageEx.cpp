/*
 * Builds the texts shared by many windows once, on first call, and composes hints from them.
 * ButtonHint prepends the shared prefix language by language. WithProgram appends the "with..."
 * phrase. OptionToggleHint names the value a click will set. Other tables, such as StatDirTexts,
 * call ButtonHint while building their own statics.
 */
#include "core/text/KavoLanguageEx.h"

namespace quillet {

const SharedTexts &KavoLanguageEx()
{
    // The hints end in " |", so SplitHint gives them no status text. Their "\r" marks break the
    // tooltip into lines.
    static const SharedTexts texts{
        .buttonHintPrefix = {" click here to ", " нажмите здесь, чтобы "},
        .exitButton = {{"Exit", "Выйти"},
                       {" click here to close the program and “Exit” |",
                        " нажмите здесь, чтобы закрыть программу и “Выйти” |"}},
        .closeButton = {{"Close", "Закрыть"},
                        {" click here to close |", " нажмите здесь, чтобы закрыть |"}},
        .cancelButton = {{"Cancel", "Отменить"},
                         {" click here to cancel |", " нажмите здесь, чтобы отменить |"}},
        .continueButton = {{"Continue", "Продолжить"},
                           {" click here to continue |", " нажмите здесь, чтобы продолжить |"}},
        .no = {"No", "Нет"},
        .yes = {"Yes", "Да"},
        .set = {"Set", "Установить"},
        .reset = {"Reset", "Сбросить"},
        .quotedNo = {"“NO”", "“НЕТ”"},
        .quotedYes = {"“YES”", "“ДА”"},
        .saveChangesHint = {" close the dialog box and save \r any changes you have made |",
                            " закрыть диалоговое окно и \r сохранить все изменения, \r сделанные Вами |"},
        .discardChangesHint = {" close the dialog box without saving \r any changes you have made |",
                               " закрыть диалоговое окно без \r сохранения внесенных изменений |"},
        .takeMarksHint = {" close the dialog box taking into account Your marks |",
                          " закрыть диалоговое окно с учетом Ваших пометок |"},
        .dropMarksHint = {" close the dialog box without account Your marks |",
                          " закрыть диалоговое окно без учета Ваших пометок |"},
    };
    return texts;
}

BilingualText ButtonHint(const BilingualText &action)
{
    // ButtonHint({"close", "закрыть"}) gives " click here to close" in English. No bar is added,
    // so callers append " |" themselves.
    return KavoLanguageEx().buttonHintPrefix + action;
}

BilingualText WithProgram(const BilingualText &text)
{
    // "Viewing" becomes "Viewing with...", and the Russian text gets " с помощью...".
    return text + BilingualText(" with...", " с помощью...");
}

BilingualText OptionToggleHint(bool optionIsOn)
{
    const SharedTexts &shared = KavoLanguageEx();
    // Two blanks after the verb, as the option window has always shown them.
    return ButtonHint(BilingualText("set  ", "установить  ")
                      + (optionIsOn ? shared.quotedNo : shared.quotedYes) + " |");
}

}  // namespace quillet
