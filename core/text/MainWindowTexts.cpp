/*
 * Builds the main window's text table once, on first call, and returns the same reference on every
 * later call.
 */
#include "core/text/MainWindowTexts.h"

namespace quillet {

const MainWindowTextTable &MainWindowTexts()
{
    static const MainWindowTextTable table{
        .title = {"Information about the width and height of the images", "Информация о ширине и высоте изображений"},
        .totalTitle = {"Number of files for processing: ", "Количество файлов для обработки: "},
        .columns = {BilingualText{"Ext", "Тип"}, BilingualText{"Width", "Ширина"}, BilingualText{"Height", "Высота"},
                    BilingualText{"File name", "Имя файла"}},
        .allSupportedFiles = {"All Supported Files", "Все поддерживаемые файлы"},
    };
    return table;
}

}  // namespace quillet
