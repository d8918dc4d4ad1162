/*
 * Holds the statistics window's texts and the folder table's texts, each built once on first call.
 * It also lists the kinds that have counted images and composes the folder table's help legend.
 * CountedKinds walks a kind table against a count array indexed by group. FolderTableLegend joins
 * the folder table texts with the rows of a KindSet.
 */
#include "core/stats/StatisticsTexts.h"

#include <algorithm>

#include "core/text/KavoLanguageEx.h"

namespace quillet {

const StatisticsTexts &StatTexts()
{
    // Built on the first call; the reference stays valid for the run. captionSuffix is chosen by
    // mode and appended to captionBase, so mode 1 gives "...in folders" and "...в папках", and
    // mode 0 gives "...in folder" and "...в папке".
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
    // helpHint is composed here from the shared " click here to " prefix, giving " click here to
    // display help information |". Its trailing bar makes it a tooltip with no status text.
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

std::vector<KindCount> CountedKinds(const GroupCountArray &counts, KindTable table)
{
    // Each kept row points into the table, so the rows are valid only as long as the table's
    // storage is.
    std::vector<KindCount> rows;
    for (const KindRow &row : table) {
        // Skips rows of group igNone, groups beyond the count array and groups with no images. A
        // row whose group counts 3 yields {row, 3}.
        if (row.Group != igNone && row.Group < counts.size() && counts[row.Group] > 0)
            rows.push_back({&row, counts[row.Group]});
    }
    // Rows are ordered by group, not by table position. stable_sort keeps the table's order among
    // kinds that share a group.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const KindCount &a, const KindCount &b) { return a.Row->Group < b.Row->Group; });
    return rows;
}

QString FolderTableLegend(int languageIndex, const KindSet &kinds)
{
    const FolderTableTexts &texts = StatDirTexts();
    // languageIndex goes to BilingualText, so any value but 1 gives English.
    QString legend = texts.helpTitle[languageIndex];
    // Starts at group 1 and stops before ShownGroupCount(). Each kind adds a "\r\t• mark\tname"
    // line.
    for (int group = 1; group < kinds.ShownGroupCount(); ++group)
        legend += QStringLiteral("\r\t• %1\t%2").arg(Latin1(kinds.Row(group).Mark), Latin1(kinds.Row(group).FullName));
    // A blank line, then the closing instructions, ending with "\r".
    legend += QStringLiteral("\r\r") + texts.helpClosing[languageIndex] + QStringLiteral("\r");
    return legend;
}

}  // namespace quillet
