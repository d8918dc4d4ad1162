#pragma once
// The arithmetic of the menu painters: how large an item is and how wide its picture
// column is, from the sizes of its texts and of the menu's images.

namespace quillet {

struct MenuItemExtent {
    int width = 0;
    int height = 0;
};

// What measuring a drop-down item needs. The text is the caption followed directly by
// the shortcut text; textHeight is the height of "W" in the menu font.
struct DropDownMeasure {
    int textWidth = 0;
    int textHeight = 0;
    bool separator = false;
    bool hasImageList = false;  // the menu shows pictures from an image list
    int imageWidth = 0;
    int imageHeight = 0;
    int minItemWidth = 0;
    int minItemHeight = 18;
    MenuItemExtent given;  // what the platform proposed; kept where the rules leave it
};

MenuItemExtent MeasureDropDownItem(const DropDownMeasure &item);

// The width of the picture column of an item whose rectangle is rectHeight high.
int PictureColumnWidth(const DropDownMeasure &item, int rectHeight);

// Heights of the items of the tree and list context menus.
inline constexpr int PopupItemHeight = 22;
inline constexpr int PopupSeparatorHeight = 3;

}  // namespace quillet
