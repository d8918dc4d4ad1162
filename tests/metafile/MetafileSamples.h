#pragma once
// Small enhanced and Windows metafiles written record by record, so that the tests know
// exactly what each picture holds: a blue two-pixel line, a red filled rectangle with a
// black outline, a green ellipse and a line of text.

#include <cstdint>
#include <string_view>

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>

namespace quillet::test {

// What both samples draw, in pixels of the picture at its probed size.
struct SampleLayout {
    QSize size{192, 144};
    QRect rectangle{20, 20, 80, 50};   // filled red, black outline
    QRect ellipse{110, 20, 70, 50};    // filled green, no outline
    QPoint lineFrom{10, 120}, lineTo{180, 120};  // blue, two pixels wide
    QPoint textAt{20, 80};             // top left of "Quillet", black, 20 px high
    QColor fill = QColor(255, 0, 0);
    QColor ellipseFill = QColor(0, 128, 0);  // "green": libwmf names the colours it writes
    QColor line = QColor(0, 0, 255);
};

namespace metafile_detail {

inline void Append16(QByteArray &b, std::uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline void Append32(QByteArray &b, std::uint32_t v)
{
    Append16(b, std::uint16_t(v & 0xFFFF));
    Append16(b, std::uint16_t(v >> 16));
}

inline void Put32(QByteArray &b, int offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

inline void Put16(QByteArray &b, int offset, std::uint16_t v)
{
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char(v >> 8);
}

// COLORREF: red in the lowest byte.
inline std::uint32_t ColorRef(const QColor &c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// Records of an enhanced metafile; the header is written when the records are done.
class EmfRecords {
public:
    void Record(std::uint32_t type, std::initializer_list<std::uint32_t> params)
    {
        Append32(body_, type);
        Append32(body_, std::uint32_t(8 + 4 * params.size()));
        for (std::uint32_t p : params)
            Append32(body_, p);
        ++count_;
    }
    void Raw(std::uint32_t type, const QByteArray &params)
    {
        Append32(body_, type);
        Append32(body_, std::uint32_t(8 + params.size()));
        body_.append(params);
        ++count_;
    }
    QByteArray File(QSize size, std::uint16_t handles)
    {
        Record(14, {0, 16, 20});  // EMR_EOF
        QByteArray header;
        Append32(header, 1);    // EMR_HEADER
        Append32(header, 108);  // with the device size in micrometres
        for (std::uint32_t v : {0u, 0u, std::uint32_t(size.width() - 1), std::uint32_t(size.height() - 1)})
            Append32(header, v);  // bounds, device pixels
        // Frame in 0.01 mm at 96 dpi.
        for (std::uint32_t v : {0u, 0u, std::uint32_t(size.width() * 2540 / 96),
                                std::uint32_t(size.height() * 2540 / 96)})
            Append32(header, v);
        Append32(header, 0x464D4520);  // " EMF"
        Append32(header, 0x00010000);
        Append32(header, 0);  // file size, below
        Append32(header, std::uint32_t(count_ + 1));
        Append16(header, handles);
        Append16(header, 0);
        Append32(header, 0);  // no description
        Append32(header, 0);
        Append32(header, 0);  // no palette
        // A reference device of 960 x 960 pixels on 254 x 254 mm: exactly 96 dpi.
        Append32(header, 960);
        Append32(header, 960);
        Append32(header, 254);
        Append32(header, 254);
        Append32(header, 0);  // no pixel format
        Append32(header, 0);
        Append32(header, 0);  // not OpenGL
        Append32(header, 254000);
        Append32(header, 254000);
        QByteArray file = header + body_;
        Put32(file, 48, std::uint32_t(file.size()));
        return file;
    }

private:
    QByteArray body_;
    int count_ = 0;
};

inline std::uint32_t S32(int v) { return std::uint32_t(std::int32_t(v)); }

inline QByteArray Utf16Le(std::u16string_view text)
{
    QByteArray b;
    for (char16_t c : text)
        Append16(b, std::uint16_t(c));
    return b;
}

}  // namespace metafile_detail

// An enhanced metafile in device pixels (map mode MM_TEXT) of the sample layout.
inline QByteArray SampleEmf(const SampleLayout &l = {})
{
    using namespace metafile_detail;
    EmfRecords r;
    // Object 1: black pen, 1 wide; 2: red brush; 3: green brush; 4: null pen; 5: blue pen.
    r.Record(38, {1, 0 /*PS_SOLID*/, 1, 0, ColorRef(Qt::black)});  // EMR_CREATEPEN
    r.Record(39, {2, 0 /*BS_SOLID*/, ColorRef(l.fill), 0});         // EMR_CREATEBRUSHINDIRECT
    r.Record(39, {3, 0, ColorRef(l.ellipseFill), 0});
    r.Record(38, {4, 5 /*PS_NULL*/, 0, 0, 0});
    r.Record(38, {5, 0, 2, 0, ColorRef(l.line)});
    r.Record(37, {1});  // EMR_SELECTOBJECT
    r.Record(37, {2});
    const QRect &re = l.rectangle;
    r.Record(43, {S32(re.left()), S32(re.top()), S32(re.right() + 1), S32(re.bottom() + 1)});  // EMR_RECTANGLE
    r.Record(37, {4});
    r.Record(37, {3});
    const QRect &el = l.ellipse;
    r.Record(42, {S32(el.left()), S32(el.top()), S32(el.right() + 1), S32(el.bottom() + 1)});  // EMR_ELLIPSE
    r.Record(37, {5});
    r.Record(27, {S32(l.lineFrom.x()), S32(l.lineFrom.y())});  // EMR_MOVETOEX
    r.Record(54, {S32(l.lineTo.x()), S32(l.lineTo.y())});      // EMR_LINETO

    // Text: a 20-pixel Arial, black, transparent background, aligned at its top left.
    QByteArray font;
    Append32(font, 6);  // object 6
    for (std::uint32_t v : {S32(-20), 0u, 0u, 0u, 400u})
        Append32(font, v);
    font.append(QByteArray(8, '\0'));  // italic ... pitch and family
    QByteArray face = Utf16Le(u"Arial");
    face.append(QByteArray(64 - face.size(), '\0'));
    font.append(face);
    r.Raw(82, font);    // EMR_EXTCREATEFONTINDIRECTW
    r.Record(37, {6});
    r.Record(18, {1});  // EMR_SETBKMODE transparent
    r.Record(24, {ColorRef(Qt::black)});  // EMR_SETTEXTCOLOR
    r.Record(22, {0});  // EMR_SETTEXTALIGN: TA_TOP | TA_LEFT
    const std::u16string_view text = u"Quillet";
    QByteArray t;
    for (std::uint32_t v : {0u, 0u, std::uint32_t(-1), std::uint32_t(-1)})
        Append32(t, v);                  // bounds not known
    Append32(t, 1);                      // GM_COMPATIBLE
    Append32(t, 0);                      // exScale 0.0f
    Append32(t, 0);                      // eyScale
    Append32(t, S32(l.textAt.x()));
    Append32(t, S32(l.textAt.y()));
    Append32(t, std::uint32_t(text.size()));
    const int stringOffset = 76;  // after the record header and the fixed fields
    Append32(t, std::uint32_t(stringOffset));
    Append32(t, 0);                      // options
    for (std::uint32_t v : {0u, 0u, 0u, 0u})
        Append32(t, v);                  // no clipping rectangle
    const int dxOffset = stringOffset + int(text.size()) * 2 + (text.size() % 2 ? 2 : 0);
    Append32(t, std::uint32_t(dxOffset));
    t.append(Utf16Le(text));
    if (text.size() % 2)
        Append16(t, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        Append32(t, 11);  // advance per character
    r.Raw(84, t);  // EMR_EXTTEXTOUTW
    return r.File(l.size, 7);
}

namespace metafile_detail {

class WmfRecords {
public:
    void Record(std::uint16_t function, std::initializer_list<std::uint16_t> params)
    {
        QByteArray raw;
        for (std::uint16_t p : params)
            Append16(raw, p);
        Raw(function, raw);
    }
    void Raw(std::uint16_t function, QByteArray params)
    {
        if (params.size() % 2)
            params.append('\0');
        const std::uint32_t words = 3 + std::uint32_t(params.size() / 2);
        Append32(body_, words);
        Append16(body_, function);
        body_.append(params);
        maxRecord_ = std::max(maxRecord_, words);
    }
    QByteArray File(QSize size, std::uint16_t unitsPerInch, std::uint16_t objects)
    {
        Record(0x0000, {});  // META_EOF
        QByteArray placeable;
        Append32(placeable, 0x9AC6CDD7u);
        Append16(placeable, 0);
        Append16(placeable, 0);
        Append16(placeable, 0);
        Append16(placeable, std::uint16_t(size.width() * unitsPerInch / 96));
        Append16(placeable, std::uint16_t(size.height() * unitsPerInch / 96));
        Append16(placeable, unitsPerInch);
        Append32(placeable, 0);
        std::uint16_t checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= std::uint16_t(std::uint8_t(placeable[2 * i]) | (std::uint8_t(placeable[2 * i + 1]) << 8));
        Append16(placeable, checksum);
        QByteArray header;
        Append16(header, 1);  // in memory
        Append16(header, 9);
        Append16(header, 0x0300);
        Append32(header, std::uint32_t(9 + body_.size() / 2));
        Append16(header, objects);
        Append32(header, maxRecord_);
        Append16(header, 0);
        return placeable + header + body_;
    }

private:
    QByteArray body_;
    std::uint32_t maxRecord_ = 3;
};

inline std::uint16_t S16(int v) { return std::uint16_t(std::int16_t(v)); }

}  // namespace metafile_detail

// A placeable Windows metafile of the sample layout in twips (1440 units per inch), its
// logical coordinates scaled by the window extent, as clip art usually comes.
inline QByteArray SampleWmf(const SampleLayout &l = {})
{
    using namespace metafile_detail;
    constexpr int twips = 15;  // per pixel at 96 dpi
    auto t = [](int px) { return S16(px * twips); };
    WmfRecords r;
    r.Record(0x0103, {8});                                        // META_SETMAPMODE MM_ANISOTROPIC
    r.Record(0x020B, {0, 0});                                     // META_SETWINDOWORG y, x
    r.Record(0x020C, {t(l.size.height()), t(l.size.width())});    // META_SETWINDOWEXT y, x
    // Objects, in the slots they take: 0 black pen, 1 red brush, 2 green brush, 3 null pen,
    // 4 blue pen, 5 font.
    auto pen = [&](std::uint16_t style, int width, const QColor &c) {
        const std::uint32_t cr = ColorRef(c);
        r.Record(0x02FA, {style, t(width), 0, std::uint16_t(cr & 0xFFFF), std::uint16_t(cr >> 16)});
    };
    auto brush = [&](const QColor &c) {
        const std::uint32_t cr = ColorRef(c);
        r.Record(0x02FC, {0, std::uint16_t(cr & 0xFFFF), std::uint16_t(cr >> 16), 0});
    };
    pen(0, 1, Qt::black);
    brush(l.fill);
    brush(l.ellipseFill);
    pen(5, 0, Qt::black);
    pen(0, 2, l.line);
    r.Record(0x012D, {0});  // META_SELECTOBJECT
    r.Record(0x012D, {1});
    const QRect &re = l.rectangle;
    r.Record(0x041B, {t(re.bottom() + 1), t(re.right() + 1), t(re.top()), t(re.left())});  // META_RECTANGLE
    r.Record(0x012D, {3});
    r.Record(0x012D, {2});
    const QRect &el = l.ellipse;
    r.Record(0x0418, {t(el.bottom() + 1), t(el.right() + 1), t(el.top()), t(el.left())});  // META_ELLIPSE
    r.Record(0x012D, {4});
    r.Record(0x0214, {t(l.lineFrom.y()), t(l.lineFrom.x())});  // META_MOVETO
    r.Record(0x0213, {t(l.lineTo.y()), t(l.lineTo.x())});      // META_LINETO

    QByteArray font;
    for (int v : {-20 * twips, 0, 0, 0, 400})
        Append16(font, S16(v));
    font.append(QByteArray(8, '\0'));
    QByteArray face("Arial");
    face.append(QByteArray(32 - face.size(), '\0'));
    font.append(face);
    r.Raw(0x02FB, font);    // META_CREATEFONTINDIRECT
    r.Record(0x012D, {5});
    r.Record(0x0102, {1});  // META_SETBKMODE transparent
    r.Record(0x0209, {0, 0});  // META_SETTEXTCOLOR black
    r.Record(0x012E, {0});  // META_SETTEXTALIGN top left
    QByteArray text;
    const QByteArray word("Quillet");
    Append16(text, std::uint16_t(word.size()));
    text.append(word);
    if (word.size() % 2)
        text.append('\0');
    Append16(text, t(l.textAt.y()));
    Append16(text, t(l.textAt.x()));
    r.Raw(0x0521, text);  // META_TEXTOUT
    return r.File(l.size, 1440, 6);
}

}  // namespace quillet::test
