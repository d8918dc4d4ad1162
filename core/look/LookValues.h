#pragma once
// The look that every window shares, as plain values so that the report model here and
// the windows above take them from one place: the toolkit's named colours as 0xRRGGBB
// (ui/Look.h turns them into QColor), the font families of the design (fontconfig maps
// them to installed fonts), the standard sizes, and points to pixels.

#include <cstdint>

namespace quillet::look {

// The toolkit's named colours.
namespace rgb {
inline constexpr std::uint32_t Black = 0x000000;
inline constexpr std::uint32_t Maroon = 0x800000;
inline constexpr std::uint32_t Green = 0x008000;
inline constexpr std::uint32_t Olive = 0x808000;
inline constexpr std::uint32_t Navy = 0x000080;
inline constexpr std::uint32_t Purple = 0x800080;
inline constexpr std::uint32_t Teal = 0x008080;
inline constexpr std::uint32_t Gray = 0x808080;
inline constexpr std::uint32_t Silver = 0xC0C0C0;
inline constexpr std::uint32_t Red = 0xFF0000;
inline constexpr std::uint32_t Lime = 0x00FF00;
inline constexpr std::uint32_t Yellow = 0xFFFF00;
inline constexpr std::uint32_t Blue = 0x0000FF;
inline constexpr std::uint32_t Fuchsia = 0xFF00FF;
inline constexpr std::uint32_t Aqua = 0x00FFFF;
inline constexpr std::uint32_t White = 0xFFFFFF;
// clInfoBk: the light yellow behind the tree, the drive boxes and the sample rows.
inline constexpr std::uint32_t InfoBk = 0xFFFFE1;
// cl3DLight: every second row of the lists when shading is on.
inline constexpr std::uint32_t Light3D = 0xE3E3E3;
// clGradientActiveCaption and clGradientInactiveCaption: the right end of the caption
// bar's gradient.
inline constexpr std::uint32_t GradientActiveCaption = 0xA6CAF0;
inline constexpr std::uint32_t GradientInactiveCaption = Silver;
// Tooltips: navy on yellow.
inline constexpr std::uint32_t TooltipBack = Yellow;
inline constexpr std::uint32_t TooltipText = Navy;
}  // namespace rgb

// The font families of the design.
namespace family {
inline constexpr char Tahoma[] = "Tahoma";
inline constexpr char TimesNewRoman[] = "Times New Roman";
inline constexpr char MsSansSerif[] = "MS Sans Serif";
inline constexpr char CourierNew[] = "Courier New";
}  // namespace family

// The windows were drawn on a 96-pixel-per-inch screen: a size in points is this many
// pixels, rounded to the nearest.
constexpr int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

// The standard button: OK, Yes, Close.
inline constexpr int ButtonWidth = 75;
inline constexpr int ButtonHeight = 25;
// A Close, Cancel or No button beside an OK button.
inline constexpr int WideButtonWidth = 80;

// A width that depends on the language of the texts it holds.
struct LanguageWidth {
    int English;
    int Russian;
    constexpr int operator[](int languageIndex) const { return languageIndex == 1 ? Russian : English; }
};

// The Close button of the statistics windows: "Закрыть" needs more room than "Close".
inline constexpr LanguageWidth StatCloseButtonWidth{ButtonWidth, 85};

}  // namespace quillet::look
