#pragma once
// The texts of the folder chooser and of the copy command, in both languages.

#include "core/text/BilingualText.h"

namespace quillet {

struct ChooserTexts {
    BilingualText caption;          // "Browse for folder"
    BilingualText incorrectPath;    // "Incorrect path name"
    BilingualText createQuestion;   // the folder does not exist: create it?
    BilingualText notCreated;       // "Folder is not created"
    BilingualText help;             // as written; HelpMessage breaks its lines
    BilingualText okCaption;        // "OK" in both
    BilingualText copyPrompt;       // the copy command's prompt
};

const ChooserTexts &FolderChooserTexts();

// The help button's message: the help text with a line break after every ", ".
QString HelpMessage(int languageIndex);

}  // namespace quillet
