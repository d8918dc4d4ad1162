#pragma once
// How the image list draws its cells: each column in the font of its template, sizes
// that could not be read in red bold, and every second row shaded while the "Line"
// option is on. The option is read at each paint, so a repaint of the list is all a
// change of the option needs.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QStyledItemDelegate>

#include "ui/ShadedRows.h"

namespace quillet {

class ImageListView;

// A template label's font and colour.
struct ListTemplateFont {
    QFont Font;
    QColor Colour;
};

// The four template fonts of the main window's hidden sheet.
struct ListTemplateFonts {
    ListTemplateFont Ext;      // lbl_Font_Ext: the whole row, in effect the "Ext" column
    ListTemplateFont Size;     // lbl_Font_Size: "Width" and "Height" when both are known
    ListTemplateFont SizeErr;  // lbl_Font_SizeErr: "Width" and "Height" when either is 0
    ListTemplateFont Name;     // lbl_Font_Name: "File name"
};

// Tahoma 13 bold maroon, Tahoma 13 black, Tahoma 13 bold red, MS Sans Serif 13 blue.
ListTemplateFonts DefaultListTemplateFonts();

// The odd rows are shaded by the shared rule of ui/ShadedRows.h.
class ImageListDelegate : public ShadedRowDelegate {
    Q_OBJECT

public:
    explicit ImageListDelegate(QObject *parent = nullptr);

    void SetTemplateFonts(const ListTemplateFonts &fonts);

    // The template a cell takes; sizeUnknown: the row's width or height is 0.
    const ListTemplateFont &CellFont(int column, bool sizeUnknown) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ListTemplateFonts fonts_;
    // The metrics of Ext, Size, SizeErr and Name, made once rather than per cell.
    QList<QFontMetrics> metrics_;
};

// The widths of the first three columns that fit the rows the list holds: the widest
// extension of the kinds listed and the widest width and height, never narrower than
// the columns' design widths.
struct ListColumnWidths {
    int Ext = 0;
    int Width = 0;
    int Height = 0;
};
ListColumnWidths FittedColumnWidths(const ImageListView &list, const ImageListDelegate &delegate);
void FitColumnsToRows(ImageListView *list, const ImageListDelegate &delegate);

// Gives the list its cell drawing (one delegate for the whole list) and fits its columns
// to its rows whenever they change.
ImageListDelegate *ApplyListDrawing(ImageListView *list);

}  // namespace quillet
