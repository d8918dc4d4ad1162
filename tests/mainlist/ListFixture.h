/*
 * Builds fixed inputs shared by the list tests. Row assembles one ImageRow, and FillList hands six
 * such rows to an ImageListView's model in one SetRows call. SelectRows replaces the view's
 * selection with whole rows, and MakeFilterBox fills a FilterComboBox with item 0 and then values
 * 1 to 8.
 */
#pragma once
// A list of six rows and a filter box of the eight kinds, for the list's drawing tests and
// the gallery.

#include <initializer_list>
#include <vector>

#include <QItemSelectionModel>

#include "windows/main/FilterComboBox.h"
#include "windows/main/ImageListView.h"

namespace quillet::test {

// Only name, kind, group and size are set; every other field keeps its default.
inline ImageRow Row(const char *name, ImageKind kind, ImageGroup group, std::uint32_t width, std::uint32_t height)
{
    ImageRow row;
    row.Name = name;
    row.Kind = kind;
    row.Group = group;
    row.Size.Width = width;
    row.Size.Height = height;
    return row;
}

// Six rows; the second has no width, the fifth no size at all.
inline void FillList(ImageListView &list)
{
    std::vector<ImageRow> rows = {
        Row("photo.jpg", ikJpg, igJpg, 1920, 1080), Row("broken.png", ikPng, igPng, 0, 32),
        Row("icon.ico", ikIco, igIco, 32, 32),      Row("Фото.gif", ikGif, igGif, 640, 480),
        Row("empty.bmp", ikBmp, igBmp, 0, 0),       Row("wide.png", ikPng, igPng, 12000, 90)};
    // The count is read before rows is moved into SetRows, since the vector may be empty
    // afterwards.
    const std::size_t count = rows.size();
    list.Model().SetRows("/nowhere/", std::move(rows), ImageListTotals{}, count);
}

inline void SelectRows(ImageListView &list, std::initializer_list<int> rows)
{
    // Clearing first makes the selection exactly the rows given; the Rows flag widens each pick
    // from column 0 to its whole row.
    list.selectionModel()->clearSelection();
    for (int row : rows)
        list.selectionModel()->select(list.Model().index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

inline FilterComboBox *MakeFilterBox(QWidget *parent)
{
    auto *box = new FilterComboBox(parent);
    box->addItem(QStringLiteral("All Supported Files"), 0);
    const char *names[] = {"Icon File", "Bitmap Picture", "Graphics Interchange Format", "Joint Photographic Group",
                           "Joint Photographic Experts Group", "Portable Network Graphics",
                           "Enhanced Windows Metafile", "Windows Metafile"};
    // Each item's data equals its position in the box, so value - 1 indexes names, and item 0
    // carries 0.
    for (int value = 1; value <= 8; ++value)
        box->addItem(QString::fromLatin1(names[value - 1]), value);
    return box;
}

}  // namespace quillet::test
