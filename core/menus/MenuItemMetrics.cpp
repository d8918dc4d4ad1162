/*
 * Measures a drop-down menu item's width and height and the width of its picture column from the
 * text, image and minimum sizes in one DropDownMeasure; the image-list flag picks which rules
 * apply, and separators get fixed heights.
 */
#include "core/menus/MenuItemMetrics.h"

#include <algorithm>

namespace quillet {

namespace {

int SeparatorHeight(int lineHeight) { return lineHeight <= 20 ? 5 : 11; }

}  // namespace

MenuItemExtent MeasureDropDownItem(const DropDownMeasure &item)
{
    // Anything the rules below leave unset keeps the platform's value, such as the width of a
    // separator in a menu with images.
    MenuItemExtent extent = item.given;
    if (!item.hasImageList) {
        extent.height = std::max(item.textHeight + 4, item.minItemHeight);
        extent.width = std::max(item.minItemWidth, item.textWidth + extent.height + 15);
        if (item.separator)
            extent.height = SeparatorHeight(extent.height);
        return extent;
    }
    if (item.separator) {
        extent.height = SeparatorHeight(std::max(item.minItemHeight, item.imageHeight));
        return extent;
    }
    extent.height = std::max(item.minItemHeight, std::max(item.textHeight, item.imageHeight) + 4);
    // Example: text 16 high, images 16x16, minimum 18 gives height 20; 16 < 20, so the column is
    // 20.
    const int column = item.imageWidth >= extent.height ? item.imageWidth + 5 : extent.height;
    extent.width = std::max(item.minItemWidth, item.textWidth + column + 15);
    return extent;
}

int PictureColumnWidth(const DropDownMeasure &item, int rectHeight)
{
    int column = 0;
    if (item.hasImageList) {
        column = std::max(item.imageWidth + 4, rectHeight);
        if (item.separator)
            column = std::max(column, item.textHeight + 4);
    } else {
        column = item.separator ? item.textHeight + 4 : rectHeight;
    }
    // One pixel is added beyond the larger of the column and the minimum item height.
    return std::max(column, item.minItemHeight) + 1;
}

}  // namespace quillet
