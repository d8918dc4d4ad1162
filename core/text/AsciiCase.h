#pragma once
// Case folding of the ASCII letters only: extensions, masks and sort keys compare bytes
// the same way whatever the locale, and bytes beyond ASCII (UTF-8 or not) stay as they
// are. Header-only, so that every module may use it without a link dependency.

#include <string>
#include <string_view>

namespace quillet {

constexpr char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
}

// Appends text to out with its ASCII letters in upper case.
inline void AppendAsciiUpper(std::string &out, std::string_view text)
{
    for (char c : text)
        out.push_back(AsciiUpper(c));
}

inline std::string AsciiUpperCopy(std::string_view text)
{
    std::string upper;
    upper.reserve(text.size());
    AppendAsciiUpper(upper, text);
    return upper;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    }
    return true;
}

}  // namespace quillet
