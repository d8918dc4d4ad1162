#pragma once
// The texts of the statistics window and of the statistics-by-folders window, with its
// report, in both languages.

#include <array>

#include "core/ImageGroups.h"
#include "core/text/BilingualText.h"

namespace quillet {

struct StatisticsTexts {
    BilingualText captionBase;        // "...in folder" / "...в папк"
    BilingualText captionSuffix[2];   // by mode: "" / "е", "s" / "ах"
    BilingualText totalFiles;
    BilingualText processed;
    BilingualText readError;
    BilingualText scanningTime;
    BilingualText scanningAborted;
    BilingualText scanned;
    BilingualText folders;
    BilingualText files;
    BilingualText found;
    BilingualText quantity;
    BilingualText fileExtension;
    BilingualText size;
    BilingualText other;
    BilingualText infoCaption;
    BilingualText infoHint;
    BilingualText scanComplete;
};
const StatisticsTexts &StatTexts();

struct FolderTableTexts {
    BilingualText caption;
    BilingualText filesColumn;
    BilingualText folderColumn;
    BilingualText helpHint;
    BilingualText reportCaption;
    BilingualText reportHint;
    BilingualText openFolder;
    BilingualText properties;
    BilingualText save;
    BilingualText print;
    BilingualText helpTitle;
    BilingualText helpClosing;
    BilingualText saveTitle;
    BilingualText fileInUse;
    BilingualText saving;
    BilingualText reportQuantity;
    BilingualText reportFilePath;
};
const FolderTableTexts &StatDirTexts();

// Column captions and the marks of the table and the report, by group (the eight, then
// the newer kinds).
inline constexpr std::array<const char *, ImageGroupCount> GroupMarks = {
    "", "I", "B", "G", "J", "Je", "P", "E", "W", "Wp", "A", "H", "X", "T", "S"};
inline constexpr std::array<const char *, ImageGroupCount> ReportGroupNames = {
    "", "ICO", "BMP", "GIF", "JPG", "JPeG", "PNG", "EMF", "WMF", "WEBP", "AVIF", "HEIC", "JXL", "TIFF", "SVG"};

// Captions of the size classes 2..8 in the statistics window.
inline constexpr std::array<const char *, 9> SizeClassCaptions = {
    "", "", "16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"};

// The legend of the table's marks, as the help button shows it.
QString FolderTableLegend(int languageIndex, bool moreKinds = false);

}  // namespace quillet
