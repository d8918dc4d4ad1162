/*
 * Builds the start-up windows' bilingual texts once, in a function-local static table, and hands
 * out a reference that stays valid for the program's life.
 */
#include "app/StartupTexts.h"

#include "core/text/KavoLanguageEx.h"

namespace quillet {

const StartupTextTable &StartupTexts()
{
    // Each pair gives the English text first and the Russian second. The designated initializers
    // follow the struct's field order, as C++ requires.
    static const StartupTextTable texts{
        .loading = {"Loading...", "Загрузка..."},
        .alreadyRunning = {"Program is already running", "Программа уже запущена"},
        .changedProgramTitle = {"Program file changed", "Файл программы изменён"},
        .changedProgramText = {"The program file differs from the one that was built:\n"
                               "it may be damaged or changed.\n\n%1\n\n"
                               "Continue only if you trust this copy of the program.",
                               "Файл программы отличается от того, что был собран:\n"
                               "возможно, он повреждён или изменён.\n\n%1\n\n"
                               "Продолжайте, только если доверяете этой копии программы."},
        .changedProgramExit = {"Exit", "Выход"},
        .changedProgramExitHint = ButtonHint({"close the program", "закрыть программу"}) + " |",
    };
    return texts;
}

}  // namespace quillet
