#include "app/StartupTexts.h"

namespace quillet {

const StartupTextTable &StartupTexts()
{
    static const StartupTextTable texts{
        .loading = {"Loading...", "Загрузка..."},
        .alreadyRunning = {"Program is already running", "Программа уже запущена"},
    };
    return texts;
}

}  // namespace quillet
