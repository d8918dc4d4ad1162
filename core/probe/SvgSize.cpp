// SVG: the width and height attributes of the root element, else its viewBox. Only the
// prolog (XML declaration, comments, processing instructions, a document type
// declaration) is stepped over, without resolving anything it declares; nothing past the
// root element's start tag is read.
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/probe/ModernProbe.h"

namespace quillet::probe {

namespace {

constexpr size_t Npos = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t SkipSpaces(std::string_view s, size_t pos)
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    return pos;
}

// The end of "<!" ... ">" starting at pos (just behind "<!"): quoted texts, comments
// and an internal subset in brackets may hold ">" of their own.
size_t SkipDeclaration(std::string_view s, size_t pos)
{
    int depth = 0;
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '"' || c == '\'') {
            pos = s.find(c, pos + 1);
            if (pos == Npos)
                return Npos;
            ++pos;
        } else if (s.substr(pos, 4) == "<!--") {
            pos = s.find("-->", pos + 4);
            if (pos == Npos)
                return Npos;
            pos += 3;
        } else {
            ++pos;
            if (c == '[')
                ++depth;
            else if (c == ']' && depth > 0)
                --depth;
            else if (c == '>' && depth == 0)
                return pos;
        }
    }
    return Npos;
}

// The position of the root element's "<", past the prolog; Npos if there is none.
size_t RootElementStart(std::string_view s)
{
    size_t pos = s.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (;;) {
        pos = SkipSpaces(s, pos);
        if (pos >= s.size() || s[pos] != '<')
            return Npos;
        const std::string_view rest = s.substr(pos);
        if (rest.starts_with("<?")) {
            pos = s.find("?>", pos + 2);
            if (pos == Npos)
                return Npos;
            pos += 2;
        } else if (rest.starts_with("<!--")) {
            pos = s.find("-->", pos + 4);
            if (pos == Npos)
                return Npos;
            pos += 3;
        } else if (rest.starts_with("<!")) {
            pos = SkipDeclaration(s, pos + 2);
            if (pos == Npos)
                return Npos;
        } else {
            return pos;
        }
    }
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

}  // namespace

ImageSize ReadSvgSize(Bytes head)
{
    const std::string_view s(reinterpret_cast<const char *>(head.data()), head.size());
    size_t pos = RootElementStart(s);
    if (pos == Npos)
        return {};
    ++pos;
    const size_t nameEnd = std::min(s.find_first_of(" \t\r\n/>", pos), s.size());
    std::string_view name = s.substr(pos, nameEnd - pos);
    if (const size_t colon = name.find(':'); colon != Npos)
        name.remove_prefix(colon + 1);  // a prefixed "svg:svg"
    if (name != "svg")
        return {};
    pos = nameEnd;

    std::string_view width, height, viewBox;
    bool haveWidth = false, haveHeight = false, haveViewBox = false;
    for (;;) {
        pos = SkipSpaces(s, pos);
        if (pos >= s.size())
            return {};  // the start tag does not end within the prefix
        if (s[pos] == '>' || s.substr(pos, 2) == "/>")
            break;
        const size_t nameStart = pos;
        while (pos < s.size() && !IsSpace(s[pos]) && s[pos] != '=' && s[pos] != '>' && s[pos] != '/')
            ++pos;
        const std::string_view attribute = s.substr(nameStart, pos - nameStart);
        pos = SkipSpaces(s, pos);
        if (attribute.empty() || pos >= s.size() || s[pos] != '=')
            return {};
        pos = SkipSpaces(s, pos + 1);
        if (pos >= s.size() || (s[pos] != '"' && s[pos] != '\''))
            return {};
        const size_t valueEnd = s.find(s[pos], pos + 1);
        if (valueEnd == Npos)
            return {};
        const std::string_view value = s.substr(pos + 1, valueEnd - pos - 1);
        pos = valueEnd + 1;
        if (attribute == "width" && !haveWidth) {
            width = value;
            haveWidth = true;
        } else if (attribute == "height" && !haveHeight) {
            height = value;
            haveHeight = true;
        } else if (EqualsIgnoringAsciiCase(attribute, "viewBox") && !haveViewBox) {
            viewBox = value;
            haveViewBox = true;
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
