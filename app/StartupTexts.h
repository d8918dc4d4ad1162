#pragma once
// The texts of the start-up windows: the splash and the already-running notice.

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
};

const StartupTextTable &StartupTexts();

}  // namespace quillet
