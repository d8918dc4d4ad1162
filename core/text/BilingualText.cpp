/*
 * Keeps one QString per language and picks one by index. text() and dialogText() differ only in
 * which language index they ask for. Concatenation joins each language with its own counterpart.
 */
#include "core/text/BilingualText.h"

#include "core/text/Language.h"

namespace quillet {

// Both literals are decoded as UTF-8, so the source bytes of the Russian text must be UTF-8.
BilingualText::BilingualText(const char *english, const char *russian)
    : english_(QString::fromUtf8(english)), russian_(QString::fromUtf8(russian))
{
}

BilingualText::BilingualText(QString english, QString russian)
    : english_(std::move(english)), russian_(std::move(russian))
{
}

const QString &BilingualText::operator[](int languageIndex) const
{
    // Only 1 selects Russian; 0, negative values and any other index give English.
    return languageIndex == Russian ? russian_ : english_;
}

const QString &BilingualText::text() const { return (*this)[LanguageIndex()]; }

const QString &BilingualText::dialogText() const { return (*this)[DialogLanguageIndex()]; }

BilingualText operator+(const BilingualText &head, const BilingualText &tail)
{
    return BilingualText(head.english_ + tail.english_, head.russian_ + tail.russian_);
}

BilingualText operator+(const BilingualText &head, const char *tail)
{
    const QString suffix = QString::fromUtf8(tail);
    // The same suffix is appended unchanged to both languages.
    return BilingualText(head.english_ + suffix, head.russian_ + suffix);
}

}  // namespace quillet
