#pragma once
// The main window's own texts, in both languages, beyond its commands (whose texts stand
// in the command table).

#include <array>

#include "core/text/BilingualText.h"

namespace quillet {

struct MainWindowTextTable {
    BilingualText title;                   // drawn by the caption bar
    BilingualText totalTitle;              // lblTotalTitle, before the file count
    std::array<BilingualText, 4> columns;  // Ext, Width, Height, File name
    BilingualText allSupportedFiles;       // item 0 of the filter box
};

const MainWindowTextTable &MainWindowTexts();

}  // namespace quillet
