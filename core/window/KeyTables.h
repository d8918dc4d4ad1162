#pragma once
// The keys of the program's windows that are not main-window commands (those stand in the
// command table): the keys every window answers to whichever child has the focus, and the
// statistics window's report keys. The windows bind them from here, and the tests check
// them against the command table's keys.

#include <span>

#include <QKeyCombination>

namespace quillet {

enum class WindowKey {
    Escape,       // closes a window that answers to it
    Help,         // its help
    SystemMenu,   // opens the system menu under the caption's icon
    Close,        // shown beside "Close" in the system menu
    SaveReport,   // the statistics window: save the report
    PrintReport,  // the statistics window: print the report
};

struct WindowKeyEntry {
    WindowKey id;
    QKeyCombination key;
};

// Escape, Help, SystemMenu and Close: every window of the program has them.
std::span<const WindowKeyEntry> SharedWindowKeys();
// SaveReport and PrintReport.
std::span<const WindowKeyEntry> StatisticsWindowKeys();

QKeyCombination KeyOf(WindowKey id);

}  // namespace quillet
