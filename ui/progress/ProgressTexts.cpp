/*
 * Keeps every progress-window text in one table, built on first use and shared after that, and
 * turns a mode number into the title that mode shows by default.
 */
#include "ui/progress/ProgressTexts.h"

namespace quillet {

const ProgressTextTable &ProgressTexts()
{
    // The first braced group fills modeTitles in mode order, 0 to 9. The groups after it fill the
    // single fields in the order the struct declares them.
    static const ProgressTextTable texts{
        {
            {"Scanning", "Сканирование"},
            {"Loading", "Загрузка"},
            {"Processing", "Обработка"},
            {"Saving", "Сохранение"},
            {"Search", "Поиск"},
            {"Copying", "Копирование"},
            {"Delete", "Удалить"},
            {"Sorting", "Сортировать"},
            {"Please wait", "Пожалуйста, подождите"},
            {"", ""},
        },
        {"Remained for processing", "Осталось для обработки"},
        {"Scanning", "Сканирование"},
        {"found", "найдено"},
        {" number of files |", " количество файлов |"},
        {" number of folders |", " количество папок |"},
        {" click here to stop scanning |", " нажмите здесь, чтобы остановить сканирование |"},
        {"Are you sure you want to abort this process?", "Вы уверены, что хотите прервать этот процесс?"},
    };
    return texts;
}

QString ProgressModeTitle(int mode, int languageIndex)
{
    // Only modes 0 to 9 have a row in modeTitles; any other mode gets an empty title.
    if (mode < 0 || mode > 9)
        return {};
    const QString &title = ProgressTexts().modeTitles[mode][languageIndex];
    // An empty title stays empty instead of becoming "...". So mode 9 gives an empty string, while
    // mode 1 gives its word followed by "...".
    return title.isEmpty() ? title : title + QStringLiteral("...");
}

}  // namespace quillet
