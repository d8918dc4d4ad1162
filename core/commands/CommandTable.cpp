/*
 * Defines every main window command once, in a table built on first use. Each entry gives its id,
 * object name, place, parent, texts and hints in both languages, shortcuts, enabling rule and tag.
 * CommandOf finds an entry by using the id as the array index, and CommandEnabled passes that
 * entry's rule and tag to Allows. The list popup and the toolbar point at these commands by id and
 * add only their own object names and, for the toolbar, hints. ShortcutText writes a key
 * combination as a readable text.
 */
#include "core/commands/CommandTable.h"

#include <array>

#include "core/text/KavoLanguageEx.h"

namespace quillet {

namespace {

using enum CommandId;
using E = CommandEnabling;
using P = CommandPlace;

QKeyCombination Ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }
QKeyCombination CtrlShift(Qt::Key key) { return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key); }

// Texts that several entries share are built once here. Some are also passed to WithProgram or
// joined with + for the variants of related entries.
std::array<CommandEntry, CommandCount> MakeCommands()
{
    const BilingualText properties{"Properties", "Cвойства"};  // the C is Latin, as always shown
    const BilingualText viewing{"Viewing", "Просмотр"};
    const BilingualText viewingHint{"view images", "просмотр изображений"};
    const BilingualText statisticsHint{"information about images in the current folder",
                                       "информация об изображениях в текущей папке"};

    // The entries must stay in the order of the CommandId enumerators, because CommandOf uses the
    // id as the index, and Commands() yields them in this order too. Top-level menus and tree
    // popup commands name themselves as parent, menu items name their menu, and English and
    // Russian sit under Language. The last field is the tag: SortExt to Unsorted carry 0 to 4,
    // English and Russian carry 0 and 1, and every other entry carries -1.
    return {{
        {File, "mnFile", P::MenuBar, File, false, {"File", "Файл"}, {"file function", "файловые функции"}, {},
         miNone, E::Always, -1},
        {CopyFile, "mnCopyFile", P::Menu, File, false,
         {"Copy file(s)", "Копировать файл(ы)"},
         {"copy the selected file(s) to the destination folder", "копировать выбранный файл(ы) в папку назначения"},
         {Ctrl(Qt::Key_C)}, miCopy, E::AnySelected, -1},
        // Shown as Alt+Enter; the main Return key and the keypad's Enter both work.
        {Properties, "mnProperties", P::Menu, File, false, properties,
         {"view properties for selected item", "просмотр свойств выбранного элемента"},
         {QKeyCombination(Qt::AltModifier, Qt::Key_Enter), QKeyCombination(Qt::AltModifier, Qt::Key_Return)},
         miProperties, E::OneSelected, -1},
        {Exit, "mnExit", P::Menu, File, true, {"Exit", "Выйти"},
         {"close the program and “Exit”", "закрыть программу и “Выйти”"},
         {QKeyCombination(Qt::AltModifier, Qt::Key_F4)}, miExit, E::Always, -1},

        {Images, "mnImages", P::MenuBar, Images, false, {"Image", "Изображение"},
         {"image functions", "функции изображения"}, {}, miNone, E::Always, -1},
        {Viewing, "mnViewing", P::Menu, Images, false, viewing, viewingHint, {Ctrl(Qt::Key_V)}, miViewing,
         E::OneSelected, -1},
        {ViewingWith, "mnViewingWith", P::Menu, Images, false, WithProgram(viewing), WithProgram(viewingHint),
         {CtrlShift(Qt::Key_V)}, miViewing, E::OneSelected, -1},
        {Statistics, "mnStatistics", P::Menu, Images, true, {"Statistics", "Статистика"}, statisticsHint,
         {Ctrl(Qt::Key_F)}, miStatistics, E::Always, -1},
        {StatisticsDirs, "mnStatisticsDirs", P::Menu, Images, false,
         {"Statistics by folders", "Статистика по папкам"},
         statisticsHint + BilingualText(", including subfolders", ", включая вложенные папки"),
         {CtrlShift(Qt::Key_F)}, miStatistics, E::HasSubfolders, -1},
        {SelectAll, "mnSelectAll", P::Menu, Images, true, {"Select All", "Выделить всё"},
         {"select all items", "выделить все элементы"}, {Ctrl(Qt::Key_A)}, miSelectAll, E::AnyRow, -1},
        {Reload, "mnReload", P::Menu, Images, false, {"Refresh", "Обновить"},
         {"reboot source data for operation of program", "перезагрузка исходных данных для работы программы"},
         {QKeyCombination(Qt::Key_F5)}, miReload, E::Always, -1},

        {Sorting, "mnSorting", P::MenuBar, Sorting, false, {"Sort", "Сортировка"},
         {"sorting function", "функции сортировки"}, {}, miNone, E::Always, -1},
        {SortExt, "mnSort_Ext", P::Menu, Sorting, false, {"by Extension", "по\u00A0Расширению"},
         {"sort by file extension", "сортировать по расширению файла"}, {Ctrl(Qt::Key_F1)}, miSortExt,
         E::TwoRows, 0},
        {SortWidth, "mnSort_Width", P::Menu, Sorting, false, {"by Width", "по Ширине"},
         {"sort by image width", "сортировать по ширине изображения"}, {Ctrl(Qt::Key_F2)}, miSortWidth,
         E::TwoRows, 1},
        {SortHeight, "mnSort_Height", P::Menu, Sorting, false, {"by Height", "по Высоте"},
         {"sort by image height", "сортировать по высоте изображения"}, {Ctrl(Qt::Key_F3)}, miSortHeight,
         E::TwoRows, 2},
        {SortName, "mnSort_Name", P::Menu, Sorting, false, {"by Name", "по\u00A0Имени"},
         {"sort by file name", "сортировать\u00A0по\u00A0имени\u00A0файла"}, {Ctrl(Qt::Key_F4)}, miSortName,
         E::TwoRows, 3},
        {Unsorted, "mnUnsorted", P::Menu, Sorting, true, {"Unsorted", "Без\u00A0сортировки"},
         {"view as recorded on the media", "просмотр как\u00A0записано\u00A0на\u00A0носитель"},
         {Ctrl(Qt::Key_F9)}, miUnsorted, E::TwoRowsSorted, 4},
        {SortReverse, "mnSort_Reverse", P::Menu, Sorting, false, {"Reversed Order", "В\u00A0обратном\u00A0порядке"},
         {"sort by reversed order", "сортировать по обратном порядке"}, {}, miReverse, E::TwoRowsSorted, -1},

        {Tools, "mnTools", P::MenuBar, Tools, false, {"Tools", "Инструменты"},
         {"tools function", "функции инструментарий"}, {}, miNone, E::Always, -1},
        {Language, "mnLanguage", P::Menu, Tools, false, {"Language", "Язык (Language)"},
         {"choice of interface language", "выбор\u00A0языка\u00A0интерфейса"}, {}, miLanguage, E::Always, -1},
        {English, "mnEnglish", P::Menu, Language, false, {"English", "Английский (English)"}, {}, {}, miEnglish,
         E::OtherLanguage, 0},
        {Russian, "mnRussian", P::Menu, Language, false, {"Russian", "Русский (Russian)"}, {}, {}, miRussian,
         E::OtherLanguage, 1},
        {Options, "mnOptions", P::Menu, Tools, true, {"Options...", "Параметры..."},
         {"setting options of processing", "настройка параметров обработки"},
         {Ctrl(Qt::Key_Space)}, miOptions, E::Always, -1},

        {Help, "mnHelp", P::MenuBar, Help, false, {"Help", "Помощь"}, {}, {}, miNone, E::Always, -1},
        {FirstAid, "mnFirstAid", P::Menu, Help, false, {"First Aid", "Первая помощь"},
         {"display help information", "отобразить справочную информацию"}, {}, miHelp, E::Always, -1},
        {Keyboard, "mnKeyboard", P::Menu, Help, false, {"Keyboard", "Клавиатура"},
         {"list of available keyboard shortcuts in program", "список доступных сочетаний клавиш в программе"}, {},
         miKeyboard, E::Always, -1},
        {About, "mnAbout", P::Menu, Help, true, {"About...", "О программе..."},
         {"display program information", "отобразить информацию о программе"}, {}, miAbout, E::Always, -1},

        {OpenFolder, "pmOpenFolder", P::TreePopup, OpenFolder, false, {"Open folder", "Открыть папку"},
         {"view the contents of a folder", "просмотр содержимого папки"}, {}, miOpenFolder, E::Always, -1},
        {PropertiesDir, "pmPropertiesDir", P::TreePopup, PropertiesDir, false, properties,
         {"viewing folder options", "просмотр свойства папки"}, {}, miProperties, E::Always, -1},
    }};
}

const std::array<CommandEntry, CommandCount> &Table()
{
    // The table is built once, on the first call, even with concurrent callers. It lives until the
    // program ends, so the spans and references handed out stay valid.
    static const std::array<CommandEntry, CommandCount> table = MakeCommands();
    return table;
}

}  // namespace

std::span<const CommandEntry> Commands() { return Table(); }

// There is no range check, so id must be one of the CommandCount enumerators.
const CommandEntry &CommandOf(CommandId id) { return Table()[std::size_t(id)]; }

bool CommandEnabled(CommandId id, const CommandState &state)
{
    const CommandEntry &command = CommandOf(id);
    // The tag matters only for OtherLanguage, where it is compared with the language shown.
    return Allows(command.enabling, command.tag, state);
}

std::span<const CommandItem> ListPopupCommands()
{
    // Popup items point at menu commands, so they share those commands' entries, enabling
    // included. Each gives only its own object name.
    static const CommandItem items[] = {
        {Viewing, "pmViewing", false},     {ViewingWith, "pmViewingWith", false},
        {SelectAll, "pmSelectAll", true},  {CopyFile, "pmCopyFile", true},
        {Properties, "pmPropertiesFile", false},
    };
    return items;
}

std::span<const ToolbarButton> ToolbarButtons()
{
    // The copy hint gets its " |" after ButtonHint, while the view hint carries it inside. The
    // view hint's "\r " and " |" pieces are what QuickViewActionText takes out for the list text.
    static const ToolbarButton buttons[] = {
        {Exit, "btnExit", KavoLanguageEx().exitButton.hint},
        {CopyFile, "btnCopy",
         ButtonHint({"copy the selected file(s) \r to the destination folder",
                     "копировать \r выбранный файл(ы) в папку назначения"})
             + " |"},
        {Viewing, "btnView", ButtonHint({"quickly view images |", "оперативно \r просмотривать изображения |"})},
    };
    return buttons;
}

QString ShortcutText(QKeyCombination key)
{
    QString text;
    // Modifiers come in the order Shift, Ctrl, Alt, so CtrlShift(Qt::Key_V) reads "Shift+Ctrl+V".
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    const Qt::Key k = key.key();
    // Qt's function key codes are consecutive, so Key_F9 minus Key_F1 plus 1 gives "F9". Return
    // and Enter both read "Enter", so both Properties shortcuts show as Alt+Enter. Letter and
    // digit key codes equal their uppercase characters.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        text += QLatin1Char('F') + QString::number(int(k) - int(Qt::Key_F1) + 1);
    else if (k == Qt::Key_Return || k == Qt::Key_Enter)
        text += QStringLiteral("Enter");
    else if (k == Qt::Key_Space)
        text += QStringLiteral("Space");
    else if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        text += QChar(int(k));
    // Any key not handled above adds nothing, so such a key with Ctrl reads only "Ctrl+".
    return text;
}

}  // namespace quillet
