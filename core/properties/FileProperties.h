#pragma once
// What our own properties window shows of a file or folder, read from the file system:
// name, folder, kind, size, dates, permissions and owner, and for a picture its size in
// pixels as the header probe reads it. No widgets, so it is tested without a screen.

#include <string>

#include <QList>
#include <QPair>
#include <QString>

#include "core/text/BilingualText.h"

namespace quillet {

struct PropertiesTexts {
    BilingualText caption{"Properties", "Свойства"};
    BilingualText name{"Name:", "Имя:"};
    BilingualText folder{"Folder:", "Папка:"};
    BilingualText kind{"Kind:", "Тип:"};
    BilingualText size{"Size:", "Размер:"};
    BilingualText imageSize{"Image size:", "Размер рисунка:"};
    BilingualText modified{"Modified:", "Изменён:"};
    BilingualText accessed{"Accessed:", "Открыт:"};
    BilingualText changed{"Attributes changed:", "Атрибуты изменены:"};
    BilingualText permissions{"Permissions:", "Права доступа:"};
    BilingualText owner{"Owner:", "Владелец:"};
    BilingualText folderKind{"Folder", "Папка"};
    BilingualText bytes{"%1 bytes", "%1 байт"};
    BilingualText items{"%1 items", "объектов: %1"};
    BilingualText pixels{"%1 × %2 pixels", "%1 × %2 пикселей"};
    BilingualText sourceNotFound{"Source file not found", "Исходный файл не найден"};
};

const PropertiesTexts &PropertiesWindowTexts();

// Caption and value of each row for path, in a language. Empty when nothing is there.
QList<QPair<QString, QString>> ItemProperties(const std::string &path, int languageIndex);

// Whether path names something that exists and is not a folder (the selected file).
bool IsExistingFile(const std::string &path);

// Whether path names what it asks for: a folder when it ends with "/", else anything
// that is not a folder.
bool IsExistingItemOfItsKind(const std::string &path);

}  // namespace quillet
