/*
 * Holds the fixed colour table of the windows and the font and palette helpers built around it.
 * WindowPalette turns the table into a QPalette once, with the normal colour in the Active and
 * Inactive groups and the disabled colour in the Disabled group, and keeps it. UseWindowPalette
 * and InstallWindowPalette hand that palette to one window or to the whole application. SetColours
 * and the font helpers do not use the table.
 */
#include "ui/Look.h"

#include <QApplication>
#include <QWidget>

namespace quillet {

namespace {

// The faces, fields and shades of the windows as they were drawn: light grey faces and
// white fields, black text, a blue selection; disabled texts in a lighter grey.
struct PaletteEntry {
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
};

// Values are ARGB as QColor::fromRgba reads them, so each needs its alpha byte.
constexpr QRgb Face = 0xFFEFEFEF;
constexpr QRgb DisabledText = 0xFFBEBEBE;

// look::rgb values hold only colour bits (FromRgb in Look.h reads the low 24), so the ToolTipBase
// entry ORs in the alpha here.
const PaletteEntry WindowColours[] = {
    {QPalette::Window, Face, Face},
    {QPalette::WindowText, 0xFF000000, DisabledText},
    {QPalette::Base, 0xFFFFFFFF, Face},
    {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7},
    {QPalette::Text, 0xFF000000, DisabledText},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
    {QPalette::Button, Face, Face},
    {QPalette::ButtonText, 0xFF000000, DisabledText},
    {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
    {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
    {QPalette::Dark, 0xFF9F9F9F, DisabledText},
    {QPalette::Shadow, 0xFF767676, 0xFFB1B1B1},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
    {QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Link, 0xFF0000FF, 0xFF0000FF},
    {QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF},
    // The system's info colours (clInfoBk): the list draws on them. Our own tooltips take
    // their navy on yellow from InstallTooltipStyle.
    {QPalette::ToolTipBase, 0xFF000000 | look::rgb::InfoBk, 0xFF000000 | look::rgb::InfoBk},
    {QPalette::ToolTipText, 0xFF000000, 0xFF000000},
};

}  // namespace

QFont PixelFont(const QString &family, int pixels, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont PointFont(const QString &family, int points, bool bold)
{
    // Points become pixels through look::PointsToPixels and the size is set in pixels, so the
    // result does not follow the screen's reported DPI.
    return PixelFont(family, look::PointsToPixels(points), bold);
}

void SetColours(QWidget *widget, const QColor &background, const QColor &text)
{
    // Starts from the widget's current palette, so roles other than these six keep their colours;
    // setColor without a group sets the colour in every group.
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, text);
    widget->setPalette(palette);
}

QPalette WindowPalette()
{
    // Built on the first call as a function-local static; each call returns the same palette by
    // value.
    static const QPalette palette = [] {
        QPalette made;
        for (const PaletteEntry &entry : WindowColours) {
            const QColor normal = QColor::fromRgba(entry.normal);
            made.setColor(QPalette::Active, entry.role, normal);
            made.setColor(QPalette::Inactive, entry.role, normal);
            // Active and Inactive share one colour, so a window looks the same whether or not it
            // has the focus.
            made.setColor(QPalette::Disabled, entry.role, QColor::fromRgba(entry.disabled));
        }
        return made;
    }();
    return palette;
}

void UseWindowPalette(QWidget *window) { window->setPalette(WindowPalette()); }

void InstallWindowPalette() { QApplication::setPalette(WindowPalette()); }

}  // namespace quillet
