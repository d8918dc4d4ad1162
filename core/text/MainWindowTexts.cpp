#include "core/text/MainWindowTexts.h"

#include "core/text/KavoLanguageEx.h"

namespace quillet {

namespace {

MainWindowTextTable MakeTable()
{
    const SharedTexts &shared = KavoLanguageEx();

    const CommandTexts copyFile{"mnCopyFile",
                                {"Copy file(s)", "Копировать файл(ы)"},
                                {"copy the selected file(s) to the destination folder",
                                 "копировать выбранный файл(ы) в папку назначения"}};
    const CommandTexts properties{"mnProperties",
                                  {"Properties", "Cвойства"},  // the C is Latin, as always shown
                                  {"view properties for selected item",
                                   "просмотр свойств выбранного элемента"}};
    const CommandTexts viewing{"mnViewing",
                               {"Viewing", "Просмотр"},
                               {"view images", "просмотр изображений"}};
    const CommandTexts viewingWith{"mnViewingWith", WithProgram(viewing.caption),
                                   WithProgram(viewing.hint)};
    const CommandTexts selectAll{"mnSelectAll",
                                 {"Select All", "Выделить всё"},
                                 {"select all items", "выделить все элементы"}};
    const BilingualText statisticsHint{"information about images in the current folder",
                                       "информация об изображениях в текущей папке"};

    // The popup items that repeat a main-menu command take its texts.
    auto as = [](const char *name, const CommandTexts &original) {
        return CommandTexts{name, original.caption, original.hint};
    };

    MainWindowTextTable table;
    table.title = {"Information about the width and height of the images",
                   "Информация о ширине и высоте изображений"};
    table.commands = {
        {"mnFile", {"File", "Файл"}, {"file function", "файловые функции"}},
        copyFile,
        properties,
        {"mnExit", {"Exit", "Выйти"}, {"close the program and “Exit”", "закрыть программу и “Выйти”"}},
        {"mnImages", {"Image", "Изображение"}, {"image functions", "функции изображения"}},
        viewing,
        viewingWith,
        {"mnStatistics", {"Statistics", "Статистика"}, statisticsHint},
        {"mnStatisticsDirs",
         {"Statistics by folders", "Статистика по папкам"},
         statisticsHint + BilingualText(", including subfolders", ", включая вложенные папки")},
        selectAll,
        {"mnReload",
         {"Refresh", "Обновить"},
         {"reboot source data for operation of program",
          "перезагрузка исходных данных для работы программы"}},
        {"mnSorting", {"Sort", "Сортировка"}, {"sorting function", "функции сортировки"}},
        {"mnSort_Ext",
         {"by Extension", "по\u00A0Расширению"},
         {"sort by file extension", "сортировать по расширению файла"}},
        {"mnSort_Width",
         {"by Width", "по Ширине"},
         {"sort by image width", "сортировать по ширине изображения"}},
        {"mnSort_Height",
         {"by Height", "по Высоте"},
         {"sort by image height", "сортировать по высоте изображения"}},
        {"mnSort_Name",
         {"by Name", "по\u00A0Имени"},
         {"sort by file name", "сортировать\u00A0по\u00A0имени\u00A0файла"}},
        {"mnUnsorted",
         {"Unsorted", "Без\u00A0сортировки"},
         {"view as recorded on the media", "просмотр как\u00A0записано\u00A0на\u00A0носитель"}},
        {"mnSort_Reverse",
         {"Reversed Order", "В\u00A0обратном\u00A0порядке"},
         {"sort by reversed order", "сортировать по обратном порядке"}},
        {"mnTools", {"Tools", "Инструменты"}, {"tools function", "функции инструментарий"}},
        {"mnLanguage",
         {"Language", "Язык (Language)"},
         {"choice of interface language", "выбор\u00A0языка\u00A0интерфейса"}},
        {"mnEnglish", {"English", "Английский (English)"}, {}},
        {"mnRussian", {"Russian", "Русский (Russian)"}, {}},
        {"mnOptions",
         {"Options...", "Параметры..."},
         {"setting options of processing", "настройка параметров обработки"}},
        {"mnHelp", {"Help", "Помощь"}, {}},
        {"mnFirstAid",
         {"First Aid", "Первая помощь"},
         {"display help information", "отобразить справочную информацию"}},
        {"mnKeyboard",
         {"Keyboard", "Клавиатура"},
         {"list of available keyboard shortcuts in program",
          "список доступных сочетаний клавиш в программе"}},
        {"mnAbout",
         {"About...", "О программе..."},
         {"display program information", "отобразить информацию о программе"}},
        {"pmOpenFolder",
         {"Open folder", "Открыть папку"},
         {"view the contents of a folder", "просмотр содержимого папки"}},
        {"pmPropertiesDir", properties.caption, {"viewing folder options", "просмотр свойства папки"}},
        as("pmViewing", viewing),
        as("pmViewingWith", viewingWith),
        as("pmSelectAll", selectAll),
        as("pmCopyFile", copyFile),
        as("pmPropertiesFile", properties),
    };
    table.totalTitle = {"Number of files for processing: ", "Количество файлов для обработки: "};
    table.columns = {BilingualText{"Ext", "Тип"}, BilingualText{"Width", "Ширина"},
                     BilingualText{"Height", "Высота"}, BilingualText{"File name", "Имя файла"}};
    table.allSupportedFiles = {"All Supported Files", "Все поддерживаемые файлы"};

    table.exitButton = shared.exitButton;
    table.copyButton = {copyFile.caption,
                        ButtonHint({"copy the selected file(s) \r to the destination folder",
                                    "копировать \r выбранный файл(ы) в папку назначения"})
                            + " |"};
    table.viewButton = {viewing.caption,
                        ButtonHint({"quickly view images |",
                                    "оперативно \r просмотривать изображения |"})};
    return table;
}

}  // namespace

const CommandTexts *MainWindowTextTable::command(QStringView name) const
{
    for (const CommandTexts &entry : commands) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

const MainWindowTextTable &MainWindowTexts()
{
    static const MainWindowTextTable table = MakeTable();
    return table;
}

}  // namespace quillet
