#include "core/stats/StatisticsTexts.h"

#include "core/text/KavoLanguageEx.h"

namespace quillet {

const StatisticsTexts &StatTexts()
{
    static const StatisticsTexts texts{
        .captionBase = {"Statistics about the images in folder", "Статистика об изображениях в папк"},
        .captionSuffix = {{"", "е"}, {"s", "ах"}},
        .totalFiles = {"Total files: ", "Всего файлов: "},
        .processed = {", processed: ", ", обрабатываемые: "},
        .readError = {", read error: ", ", ошибка чтения: "},
        .scanningTime = {"Scanning  time: ", "Время сканирования: "},
        .scanningAborted = {"Scanning aborted", "Сканирование прервано"},
        .scanned = {"Scanned:", "Отсканированно:"},
        .folders = {" folders - ", " папки - "},
        .files = {", files - ", ", файлы - "},
        .found = {"Found for processing: ", "Найдено для обработки: "},
        .quantity = {"Quantity", "Кол-во"},
        .fileExtension = {"File extension", "Расширение файла"},
        .size = {"Size", "Размер"},
        .other = {"Other", "Другой"},
        .infoCaption = {"Images in folders", "Изображения в папках"},
        .infoHint = {" click here for the detail images folders |",
                     " нажмите здесь для детализации изображений по папкам |"},
        .scanComplete = {"Scanning is complete", "Сканирование завершено"},
    };
    return texts;
}

const FolderTableTexts &StatDirTexts()
{
    static const FolderTableTexts texts{
        .caption = {"Images in folders", "Изображения в папках"},
        .filesColumn = {"Files", "Файлы"},
        .folderColumn = {"Folder name", "Имя папки"},
        .helpHint = ButtonHint({"display help information", "отобразить справочную информацию"}) + " |",
        .reportCaption = {"Report", "Отчет"},
        .reportHint = {" report on the work of the program |", " отчет о работе программы |"},
        .openFolder = {"Open folder", "Открыть папку"},
        .properties = {"Properties", "Cвойства"},  // the first letter is the Latin C
        .save = {"Save", "Сохранить"},
        .print = {"Print", "Печать"},
        .helpTitle = {"Notation conventions", "Условные обозначения"},
        .helpClosing = {"If you want to view other information: \r • select item\r • press right mouse button.",
                        "Если вы хотите просмотреть другую информацию: \r • выберите объект\r • нажмите правую "
                        "кнопку мыши."},
        .saveTitle = {"Save the report of the program", "Сохранить отчет работы программы"},
        .fileInUse = {"The program cannot access the file because it is being used by another process",
                      "Программа не может получить доступ к файлу,\rтак как этот файл занят другим процессом"},
        .saving = {"Saving...", "Сохранение..."},
        .reportQuantity = {"Quantity", "Кол-во"},
        .reportFilePath = {"File path", "Путь к файлу"},
    };
    return texts;
}

QString FolderTableLegend(int languageIndex, bool moreKinds)
{
    static const char *const names[] = {"Icon File", "Bitmap Picture", "Graphics Interchange Format",
                                        "Joint Photographic Group", "Joint Photographic Experts Group",
                                        "Portable Network Graphics", "Enhanced Windows Metafile", "Windows Metafile",
                                        "WebP", "AV1 Image File Format", "High Efficiency Image File Format",
                                        "JPEG XL", "Tagged Image File Format", "Scalable Vector Graphics"};
    const FolderTableTexts &texts = StatDirTexts();
    QString legend = texts.helpTitle[languageIndex];
    for (int group = 1; group < ShownGroupCount(moreKinds); ++group)
        legend += QStringLiteral("\r\t• %1\t%2").arg(QLatin1String(GroupMarks[group]), QLatin1String(names[group - 1]));
    legend += QStringLiteral("\r\r") + texts.helpClosing[languageIndex] + QStringLiteral("\r");
    return legend;
}

}  // namespace quillet
