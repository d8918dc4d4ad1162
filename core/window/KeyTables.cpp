/*
 * Keeps two fixed tables that pair each WindowKey with its key combination and hands them out as
 * spans. KeyOf searches the shared table first, then the statistics table.
 */
#include "core/window/KeyTables.h"

namespace quillet {

namespace {

constexpr WindowKeyEntry SharedKeys[] = {
    {WindowKey::Escape, QKeyCombination(Qt::Key_Escape)},
    {WindowKey::Help, QKeyCombination(Qt::Key_F1)},
    {WindowKey::SystemMenu, QKeyCombination(Qt::AltModifier, Qt::Key_Space)},
    {WindowKey::Close, QKeyCombination(Qt::AltModifier, Qt::Key_F4)},
};

constexpr WindowKeyEntry StatisticsKeys[] = {
    {WindowKey::SaveReport, QKeyCombination(Qt::ControlModifier, Qt::Key_S)},
    {WindowKey::PrintReport, QKeyCombination(Qt::ControlModifier, Qt::Key_P)},
};

}  // namespace

std::span<const WindowKeyEntry> SharedWindowKeys() { return SharedKeys; }

std::span<const WindowKeyEntry> StatisticsWindowKeys() { return StatisticsKeys; }

QKeyCombination KeyOf(WindowKey id)
{
    // An id found in neither table yields an empty QKeyCombination. If an id appeared more than
    // once, the first match would win.
    for (const auto table : {SharedWindowKeys(), StatisticsWindowKeys()})
        for (const WindowKeyEntry &entry : table)
            if (entry.id == id)
                return entry.key;
    return {};
}

}  // namespace quillet
