/*
 * Picks each image list cell's font and colour from four template fonts and sizes the first three
 * columns to fit the rows. ImageListDelegate keeps the templates and their metrics, and
 * initStyleOption chooses one by column and by whether the row's width or height is 0.
 * FittedColumnWidths scans every row of the model. ApplyListDrawing installs the delegate and
 * reruns the fit whenever the model resets, inserts or removes rows.
 */
#include "windows/main/ImageListDrawing.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <QHeaderView>
#include <QLocale>
#include <QStyle>

#include "core/DisplayText.h"
#include "core/ImageProbe.h"
#include "ui/Look.h"
#include "windows/main/ImageListModel.h"
#include "windows/main/ImageListView.h"

namespace quillet {

namespace {

ListTemplateFont Template(const char *family, bool bold, const QColor &colour)
{
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(13);
    font.setBold(bold);
    return {font, colour};
}

}  // namespace

ListTemplateFonts DefaultListTemplateFonts()
{
    return {Template(family::Tahoma, true, colours::Maroon), Template(family::Tahoma, false, colours::Black),
            Template(family::Tahoma, true, colours::Red), Template(family::MsSansSerif, false, colours::Blue)};
}

ImageListDelegate::ImageListDelegate(QObject *parent)
    : ShadedRowDelegate(parent)
{
    SetTemplateFonts(DefaultListTemplateFonts());
}

void ImageListDelegate::SetTemplateFonts(const ListTemplateFonts &fonts)
{
    fonts_ = fonts;
    // The metrics are rebuilt with each font change, in Ext, Size, SizeErr, Name order, so
    // metrics_ stays in step with fonts_.
    metrics_ = {QFontMetrics(fonts_.Ext.Font), QFontMetrics(fonts_.Size.Font), QFontMetrics(fonts_.SizeErr.Font),
                QFontMetrics(fonts_.Name.Font)};
}

namespace {

// This order must match both the templates array in CellFont and metrics_, since all three are
// indexed by the same value.
enum TemplateIndex { ExtTemplate, SizeTemplate, SizeErrTemplate, NameTemplate };

// Any column other than width, height and name, the extension column included, takes the Ext
// template.
TemplateIndex TemplateOfCell(int column, bool sizeUnknown)
{
    switch (column) {
    case ImageListModel::WidthColumn:
    case ImageListModel::HeightColumn: return sizeUnknown ? SizeErrTemplate : SizeTemplate;
    case ImageListModel::NameColumn: return NameTemplate;
    default: return ExtTemplate;
    }
}

}  // namespace

const ListTemplateFont &ImageListDelegate::CellFont(int column, bool sizeUnknown) const
{
    const ListTemplateFont *templates[] = {&fonts_.Ext, &fonts_.Size, &fonts_.SizeErr, &fonts_.Name};
    return *templates[TemplateOfCell(column, sizeUnknown)];
}

void ImageListDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    ShadedRowDelegate::initStyleOption(option, index);  // the shading of odd rows
    bool sizeUnknown = false;
    // The row is read only when the model is an ImageListModel and the row is in range; otherwise
    // the cell counts as having a known size.
    if (const auto *model = qobject_cast<const ImageListModel *>(index.model());
        model && index.row() < model->RowCountOfList()) {
        const ImageSize &size = model->Row(index.row()).Size;
        sizeUnknown = size.Width == 0 || size.Height == 0;
    }
    const ListTemplateFont &look = CellFont(index.column(), sizeUnknown);
    option->font = look.Font;
    option->fontMetrics = metrics_[TemplateOfCell(index.column(), sizeUnknown)];
    option->palette.setColor(QPalette::Text, look.Colour);
}

ListColumnWidths FittedColumnWidths(const ImageListView &list, const ImageListDelegate &delegate)
{
    const ImageListModel &model = list.Model();
    // The widest number is the largest one: digits are equally wide in the size fonts.
    std::uint32_t largest[2][2] = {};  // [column][size unknown]
    // Kinds are flagged by their low seven bits, so only extensions of kinds present in the list
    // are measured below.
    std::array<bool, 128> kinds{};  // by ImageKind's seven bits
    for (int row = 0; row < model.RowCountOfList(); ++row) {
        const ImageRow &image = model.Row(row);
        const bool unknown = image.Size.Width == 0 || image.Size.Height == 0;
        largest[0][unknown] = std::max(largest[0][unknown], image.Size.Width);
        largest[1][unknown] = std::max(largest[1][unknown], image.Size.Height);
        kinds[image.Kind & 0x7F] = true;
    }
    QStyle *style = list.style();
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &list);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    ListColumnWidths widths;
    // The extension column holds the widest caption of the kinds listed in the bold
    // extension font, beside its icon.
    const QFontMetrics ext(delegate.CellFont(ImageListModel::ExtColumn, false).Font);
    int widestExt = 0;
    for (const KindRow &row : ImageKindTable()) {
        for (const KindExtension &extension : row.Extensions) {
            if (extension.Text.empty() || !kinds[extension.Kind & 0x7F])
                continue;
            // The first character of the extension text is dropped, and the rest is measured
            // upper-cased, as the cells show it.
            const std::string_view caption = extension.Text.substr(1);
            widestExt = std::max(widestExt, ext.horizontalAdvance(
                                                QString::fromLatin1(caption.data(), qsizetype(caption.size())).toUpper()));
        }
    }
    widths.Ext = ImageListView::DesignColumnWidth(ImageListModel::ExtColumn);
    // With no listed kind the design width stays. Otherwise, for example, an icon of 16, a margin
    // of 2 and a caption of 30 give 16 + 30 + 12 = 58.
    if (widestExt > 0)
        widths.Ext = std::max(widths.Ext, icon + widestExt + 6 * margin);
    // The width and height columns hold their largest number as the locale groups it.
    const int columns[2] = {ImageListModel::WidthColumn, ImageListModel::HeightColumn};
    for (int c = 0; c < 2; ++c) {
        int widest = 0;
        for (bool unknown : {false, true}) {
            const QFontMetrics metrics(delegate.CellFont(columns[c], unknown).Font);
            widest = std::max(widest, metrics.horizontalAdvance(DisplayNumber(largest[c][unknown])));
        }
        (c == 0 ? widths.Width : widths.Height) =
            std::max(ImageListView::DesignColumnWidth(columns[c]), widest + 2 * margin + 2);
    }
    return widths;
}

void FitColumnsToRows(ImageListView *list, const ImageListDelegate &delegate)
{
    const ListColumnWidths widths = FittedColumnWidths(*list, delegate);
    QHeaderView *header = list->header();
    header->resizeSection(ImageListModel::ExtColumn, widths.Ext);
    header->resizeSection(ImageListModel::WidthColumn, widths.Width);
    header->resizeSection(ImageListModel::HeightColumn, widths.Height);
}

ImageListDelegate *ApplyListDrawing(ImageListView *list)
{
    auto *delegate = new ImageListDelegate(list);
    list->setItemDelegate(delegate);
    // Fitted to the rows whenever they change: the file names keep the rest.
    const auto fit = [list, delegate] { FitColumnsToRows(list, *delegate); };
    QObject::connect(&list->Model(), &QAbstractItemModel::modelReset, delegate, fit);
    QObject::connect(&list->Model(), &QAbstractItemModel::rowsInserted, delegate, fit);
    QObject::connect(&list->Model(), &QAbstractItemModel::rowsRemoved, delegate, fit);
    // Fits once at once for the rows the model already holds.
    fit();
    return delegate;
}

}  // namespace quillet
