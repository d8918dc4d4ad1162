#pragma once
// The numbers of the menu pictures (ImageMenu), shared by the command table and the
// painter of the pictures.

namespace quillet {

enum MenuImageIndex : int {
    miNone = -1,
    miExit = 0,
    miHelp = 1,
    miKeyboard = 2,
    miAbout = 3,
    miOptions = 4,
    miLanguage = 5,
    miReload = 6,
    miViewing = 7,
    miUnsorted = 8,
    miReverse = 9,
    miStatistics = 10,
    miCopy = 11,
    miReport = 12,
    miProperties = 13,
    miSave = 14,
    miPrint = 15,
    miOpenFolder = 16,
    miSelectAll = 17,
    miSortExt = 18,
    miSortWidth = 19,
    miSortHeight = 20,
    miSortName = 21,
    miEnglish = 22,
    miRussian = 23,
};
inline constexpr int MenuImageCount = 24;

}  // namespace quillet
