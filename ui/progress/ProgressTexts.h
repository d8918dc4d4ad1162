#pragma once
// Every text of the progress window, in both languages.

#include "core/text/BilingualText.h"

namespace quillet {

struct ProgressTextTable {
    BilingualText modeTitles[10];  // without the "..." that follows each (mode 9: empty)
    BilingualText remainedForProcessing;
    BilingualText scanning;
    BilingualText found;
    BilingualText filesHint;
    BilingualText foldersHint;
    BilingualText stopHint;
    BilingualText stopQuestion;
};

const ProgressTextTable &ProgressTexts();

// The title a mode shows when the caller gives no text of its own.
QString ProgressModeTitle(int mode, int languageIndex);

}  // namespace quillet
