/*
 * Converts between a QFont's four style attributes and a FontStyles set holding one bit each, so a
 * style can be kept and put back apart from family and size.
 */
#pragma once
// A font's style as one set: bold, italic, underline, strike-out.

#include <QFlags>
#include <QFont>

namespace quillet {

enum FontStyleFlag : int { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(FontStyles, FontStyleFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

inline FontStyles FontStyleOf(const QFont &font)
{
    FontStyles style;
    if (font.bold())
        style |= fsBold;
    if (font.italic())
        style |= fsItalic;
    if (font.underline())
        style |= fsUnderline;
    if (font.strikeOut())
        style |= fsStrikeOut;
    return style;
}

// Sets all four attributes, clearing any not in style: fsItalic applied to a bold font gives
// italic and no longer bold.
inline QFont WithFontStyle(QFont font, FontStyles style)
{
    font.setBold(style.testFlag(fsBold));
    font.setItalic(style.testFlag(fsItalic));
    font.setUnderline(style.testFlag(fsUnderline));
    font.setStrikeOut(style.testFlag(fsStrikeOut));
    return font;
}

}  // namespace quillet
