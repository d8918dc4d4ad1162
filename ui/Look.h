#pragma once
// The look of every window: the named colours as QColor, fonts in pixels or points of
// the design's families, labels and fields in a colour, and the whole palette that each
// window sets so that its texts keep their contrast whatever the desktop's theme. The
// plain values are in core/look/LookValues.h.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include "core/look/LookValues.h"

class QLabel;
class QWidget;

namespace quillet {

namespace colours {
constexpr QColor FromRgb(std::uint32_t rgb) { return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

inline constexpr QColor Black = FromRgb(look::rgb::Black);
inline constexpr QColor Maroon = FromRgb(look::rgb::Maroon);
inline constexpr QColor Green = FromRgb(look::rgb::Green);
inline constexpr QColor Olive = FromRgb(look::rgb::Olive);
inline constexpr QColor Navy = FromRgb(look::rgb::Navy);
inline constexpr QColor Purple = FromRgb(look::rgb::Purple);
inline constexpr QColor Teal = FromRgb(look::rgb::Teal);
inline constexpr QColor Gray = FromRgb(look::rgb::Gray);
inline constexpr QColor Silver = FromRgb(look::rgb::Silver);
inline constexpr QColor Red = FromRgb(look::rgb::Red);
inline constexpr QColor Lime = FromRgb(look::rgb::Lime);
inline constexpr QColor Yellow = FromRgb(look::rgb::Yellow);
inline constexpr QColor Blue = FromRgb(look::rgb::Blue);
inline constexpr QColor Fuchsia = FromRgb(look::rgb::Fuchsia);
inline constexpr QColor Aqua = FromRgb(look::rgb::Aqua);
inline constexpr QColor White = FromRgb(look::rgb::White);
inline constexpr QColor InfoBk = FromRgb(look::rgb::InfoBk);
inline constexpr QColor Light3D = FromRgb(look::rgb::Light3D);
inline constexpr QColor GradientActiveCaption = FromRgb(look::rgb::GradientActiveCaption);
inline constexpr QColor GradientInactiveCaption = FromRgb(look::rgb::GradientInactiveCaption);
inline constexpr QColor TooltipBack = FromRgb(look::rgb::TooltipBack);
inline constexpr QColor TooltipText = FromRgb(look::rgb::TooltipText);
}  // namespace colours

namespace family = look::family;

// A font given in pixels, with a family name of the design (fontconfig maps it).
QFont PixelFont(const QString &family, int pixels, bool bold = false, bool italic = false);

// A font given in points, drawn as on a 96-pixel-per-inch screen (look::PointsToPixels).
QFont PointFont(const QString &family, int points, bool bold = false);

// Background roles (base, button, window) in background and text roles in text.
void SetColours(QWidget *widget, const QColor &background, const QColor &text);

// The palette of every window: light grey faces, white fields, black text, the light
// yellow info colour, in every colour group. Each window sets it whole, so that no role falls back
// to the desktop's theme (a dark theme would leave navy texts on dark grey).
QPalette WindowPalette();

// Sets WindowPalette() on a window; its controls inherit it.
void UseWindowPalette(QWidget *window);

// Makes WindowPalette() the application's palette, for the menus, popups and tooltips
// that are windows of their own. Called once at start.
void InstallWindowPalette();

}  // namespace quillet
