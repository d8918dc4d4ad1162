#pragma once
// The texts of the statistics window and of the statistics-by-folders window, with its
// report, in both languages.

#include <array>
#include <vector>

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

// The statistics window's rows of kinds: each kind of table that has images, in group
// order, listed or not (reading by content may find any).
struct KindCount {
    const KindRow *Row = nullptr;
    std::uint64_t Count = 0;
};
std::vector<KindCount> CountedKinds(const GroupCountArray &counts, KindTable table = ImageKindTable());
// The pieces of a kind's caption in the statistics window.
inline std::vector<CaptionPiece> StatisticsCaptionPieces(const KindRow &row)
{
    return CaptionPieces(row.StatisticsCaption.empty() ? row.Caption : row.StatisticsCaption);
}

// A text of the kinds' table (ASCII) for Qt.
inline QLatin1String Latin1(std::string_view text) { return QLatin1String(text.data(), qsizetype(text.size())); }

// Captions of the size classes 2..8 in the statistics window.
inline constexpr std::array<const char *, 9> SizeClassCaptions = {
    "", "", "16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"};

// The legend of the table's marks, as the help button shows it: a line per listed kind.
QString FolderTableLegend(int languageIndex, const KindSet &kinds = {});

}  // namespace quillet
