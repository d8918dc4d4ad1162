#pragma once
// The texts of the start-up windows: the splash, the already-running notice and the
// warning of a changed program file.

#include "core/text/BilingualText.h"

namespace quillet {

// The application title: the taskbar title, the message window's title, the name the
// already-running notice shows.
inline constexpr char ApplicationTitle[] = "Quillet";

// The name of the single-instance object.
inline constexpr char SingleInstanceName[] = "One_Instalation_Program_Quillet_16_January_2016";

struct StartupTextTable {
    BilingualText loading;         // the splash
    BilingualText alreadyRunning;  // the notice
    // The warning of a changed program file: its title, its text (%1: the file's path),
    // and its Exit button (the Continue button is the shared one).
    BilingualText changedProgramTitle;
    BilingualText changedProgramText;
    BilingualText changedProgramExit;
    BilingualText changedProgramExitHint;
};

const StartupTextTable &StartupTexts();

}  // namespace quillet
