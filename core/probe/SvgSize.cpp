// SVG: the width and height attributes of the root element, else its viewBox. The
// prolog is stepped over by an XML reader, without resolving anything it declares;
// nothing past the root element's start tag is read.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include <QRegularExpression>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>

#include "core/probe/ModernProbe.h"
#include "core/text/AsciiCase.h"

namespace quillet::probe {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t SkipSpaces(std::string_view s, size_t pos)
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    return pos;
}

// A CSS number at the start of text (sign, digits, fraction, exponent), consumed.
bool TakeNumber(std::string_view &text, double &value)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > from;
    };
    const bool whole = digits();
    bool fraction = false;
    if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9') {
        ++i;
        fraction = digits();
    }
    if (!whole && !fraction)
        return false;
    // An "e" is an exponent only when digits follow it; "1em" is one em.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            i = j;
            digits();
        }
    }
    // from_chars, unlike strtod, ignores the locale; it takes no leading plus.
    const size_t from = text[0] == '+' ? 1 : 0;
    const auto result = std::from_chars(text.data() + from, text.data() + i, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return false;
    text.remove_prefix(i);
    return true;
}

// A width or height in pixels at 96 per inch. False for a percentage and for anything
// unreadable, which count as missing.
bool ParseAbsoluteLength(std::string_view text, double &pixels)
{
    const size_t first = SkipSpaces(text, 0);
    text.remove_prefix(std::min(first, text.size()));
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    double number = 0;
    if (!TakeNumber(text, number))
        return false;
    static constexpr struct {
        std::string_view unit;
        double pixels;
    } units[] = {{"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}, {"em", 16}};
    for (const auto &u : units) {
        if (EqualsIgnoringAsciiCase(text, u.unit)) {
            pixels = number * u.pixels;
            return pixels > 0;
        }
    }
    return false;
}

// min-x, min-y, width, height, separated by spaces and/or a comma.
bool ParseViewBox(std::string_view text, double &width, double &height)
{
    double numbers[4];
    for (int k = 0; k < 4; ++k) {
        size_t pos = SkipSpaces(text, 0);
        if (k > 0 && pos < text.size() && text[pos] == ',')
            pos = SkipSpaces(text, pos + 1);
        text.remove_prefix(std::min(pos, text.size()));
        if (!TakeNumber(text, numbers[k]))
            return false;
    }
    if (SkipSpaces(text, 0) != text.size())
        return false;
    width = numbers[2];
    height = numbers[3];
    return width > 0 && height > 0;
}

std::uint32_t RoundToPixels(double pixels)
{
    const double rounded = std::floor(pixels + 0.5);
    return rounded >= 1 && rounded <= 4294967295.0 ? std::uint32_t(rounded) : 0;
}


// The text of the prefix: UTF-8, UTF-16 or UTF-32 by their byte order mark or by how
// "<" is spelt, else the encoding the declaration names; an encoding we cannot decode
// is read as Latin-1, which keeps every ASCII attribute as it stands.
QString DecodedText(Bytes head)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(head.data()), qsizetype(head.size()));
    if (const auto unicode = QStringConverter::encodingForData(bytes, u'<'))
        return QStringDecoder(*unicode).decode(bytes);
    thread_local const QRegularExpression declared(QStringLiteral(R"re(^<\?xml[^>]*\sencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])re"));
    const QString start = QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 200)));
    const QRegularExpressionMatch match = declared.match(start);
    if (!match.hasMatch())
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(match.captured(1).toLatin1().constData());
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

// The attributes of the root's start tag, as written, whose values take something from
// an entity (a reference other than a character reference): such a value is never
// looked up, the attribute counts as missing. Names in lower case.
QStringList AttributesWrittenWithEntities(const QString &startTag)
{
    // One per thread: files are probed on several threads at once.
    thread_local const QRegularExpression attribute(QStringLiteral(R"re(\s([^\s=/>]+)\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
    thread_local const QRegularExpression entity(QStringLiteral("&[^#]"));
    QStringList names;
    for (auto it = attribute.globalMatch(startTag); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if ((match.captured(2) + match.captured(3)).contains(entity))
            names << match.captured(1).toLower();
    }
    return names;
}

}  // namespace

ImageSize ReadSvgSize(Bytes head)
{
    const QString text = DecodedText(head);
    // An XML reader steps over the prolog (declaration, comments, processing
    // instructions, a document type with its internal subset) and stops at the root's
    // start tag. It never fetches anything; entities a document declares are not
    // taken for the size (see AttributesWrittenWithEntities).
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);  // a prefixed "svg:svg" needs no declaration
    qint64 tokenStart = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            break;
        if (token == QXmlStreamReader::Invalid)
            return {};
        tokenStart = reader.characterOffset();
    }
    if (reader.tokenType() != QXmlStreamReader::StartElement)
        return {};
    QStringView name = reader.qualifiedName();
    if (const qsizetype colon = name.indexOf(u':'); colon >= 0)
        name = name.mid(colon + 1);
    if (name != u"svg")
        return {};
    const QStringList fromEntities =
        AttributesWrittenWithEntities(text.mid(tokenStart, reader.characterOffset() - tokenStart));

    std::string width, height, viewBox;
    bool haveWidth = false, haveHeight = false, haveViewBox = false;
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (attribute.isDefault())
            continue;  // from the document type, not written on the element
        const QStringView attributeName = attribute.qualifiedName();
        if (attributeName == u"width" && !haveWidth) {
            haveWidth = !fromEntities.contains(QStringLiteral("width"));
            width = attribute.value().toString().toStdString();
        } else if (attributeName == u"height" && !haveHeight) {
            haveHeight = !fromEntities.contains(QStringLiteral("height"));
            height = attribute.value().toString().toStdString();
        } else if (attributeName.compare(u"viewBox", Qt::CaseInsensitive) == 0 && !haveViewBox) {
            haveViewBox = !fromEntities.contains(attributeName.toString().toLower());
            viewBox = attribute.value().toString().toStdString();
        }
    }

    double w = 0, h = 0, boxW = 0, boxH = 0;
    const bool absoluteW = haveWidth && ParseAbsoluteLength(width, w);
    const bool absoluteH = haveHeight && ParseAbsoluteLength(height, h);
    if (!(absoluteW && absoluteH)) {
        if (!haveViewBox || !ParseViewBox(viewBox, boxW, boxH))
            return {};
        if (absoluteW)
            h = w * boxH / boxW;
        else if (absoluteH)
            w = h * boxW / boxH;
        else
            w = boxW, h = boxH;
    }
    ImageSize size{RoundToPixels(w), RoundToPixels(h)};
    if (size.Width == 0 || size.Height == 0)
        return {};
    return size;
}

}  // namespace quillet::probe
