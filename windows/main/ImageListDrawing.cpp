#include "windows/main/ImageListDrawing.h"

#include <algorithm>

#include <QHeaderView>
#include <QLocale>
#include <QStyle>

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
    metrics_ = {QFontMetrics(fonts_.Ext.Font), QFontMetrics(fonts_.Size.Font), QFontMetrics(fonts_.SizeErr.Font),
                QFontMetrics(fonts_.Name.Font)};
}

namespace {

enum TemplateIndex { ExtTemplate, SizeTemplate, SizeErrTemplate, NameTemplate };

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

ImageListDelegate *ApplyListDrawing(ImageListView *list)
{
    auto *delegate = new ImageListDelegate(list);
    list->setItemDelegate(delegate);
    // The extension column must hold the widest caption of any kind in the bold extension
    // font, beside its icon, or "WMF", "JPEG" and "WEBP" end in an ellipsis.
    const QFontMetrics &ext = QFontMetrics(delegate->CellFont(ImageListModel::ExtColumn, false).Font);
    int widest = 0;
    for (int kind = 1; kind < ImageKindCount; ++kind) {
        const std::string_view extension = ImageExtensions[kind].substr(1);
        widest = std::max(widest, ext.horizontalAdvance(QString::fromLatin1(extension.data(), qsizetype(extension.size())).toUpper()));
    }
    QStyle *style = list->style();
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    QHeaderView *header = list->header();
    header->resizeSection(ImageListModel::ExtColumn,
                          std::max(header->sectionSize(ImageListModel::ExtColumn), icon + widest + 6 * margin));
    // The width and height columns hold the largest size a row can have, grouped as the
    // locale groups it, in the size font.
    const int widestSize = QFontMetrics(delegate->CellFont(ImageListModel::WidthColumn, false).Font)
                               .horizontalAdvance(QLocale().toString(qulonglong(UINT32_MAX)));
    for (int column : {int(ImageListModel::WidthColumn), int(ImageListModel::HeightColumn)})
        header->resizeSection(column, std::max(header->sectionSize(column), widestSize + 2 * margin + 2));
    return delegate;
}

}  // namespace quillet
