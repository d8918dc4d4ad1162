/*
 * Keeps the interface language in a file-local index that only LanguageSwitch changes. It decides
 * once per run, from the environment's locale codeset or a test override, whether the system can
 * show Cyrillic. DialogLanguageIndex combines the two answers.
 */
#include "core/text/Language.h"

#include <langinfo.h>
#include <locale.h>

namespace quillet {

namespace {

// Holds only English or Russian, because SetLanguage maps every other value to English.
int currentLanguage = English;

std::optional<QByteArray> codesetOverride;
// The cached answer of IsCyrillicSystem; it is empty until the first call and after each override.
std::optional<bool> cyrillicSystem;

// The character set of the locale that the environment (LC_ALL, LC_CTYPE, LANG)
// names, whether or not the program has called setlocale yet.
QByteArray EnvironmentCodeset()
{
    // newlocale with "" reads the locale named by the environment without changing the process
    // locale.
    locale_t userLocale = ::newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (userLocale == locale_t(0))
        return QByteArray();  // an unknown locale name: the C locale applies
    // QByteArray copies the codeset string before freelocale releases the locale that owns it.
    QByteArray codeset(::nl_langinfo_l(CODESET, userLocale));
    ::freelocale(userLocale);
    return codeset;
}

}  // namespace

int LanguageIndex() { return currentLanguage; }

bool IsCyrillicCodeset(QByteArrayView codeset)
{
    QByteArray name;
    // Drops '-', '_' and blanks and upper-cases the rest, so "utf-8", "UTF_8" and "utf8" all
    // compare as "UTF8".
    for (char c : codeset) {
        if (c != '-' && c != '_' && c != ' ')
            name.append(char(QChar::toUpper(uchar(c))));
    }
    static const char *const cyrillicSets[] = {
        "UTF8",    "CP1251",  "WINDOWS1251", "KOI8R",  "KOI8U", "ISO88595",
        "CP866",   "IBM866",  "CP855",       "IBM855",
    };
    for (const char *set : cyrillicSets) {
        if (name == set)
            return true;
    }
    return false;
}

bool IsCyrillicSystem()
{
    // Worked out once and cached. An empty codeset, as for an unknown locale, matches no set and
    // gives false.
    if (!cyrillicSystem)
        cyrillicSystem = IsCyrillicCodeset(codesetOverride ? *codesetOverride : EnvironmentCodeset());
    return *cyrillicSystem;
}

void OverrideSystemCodeset(std::optional<QByteArray> codeset)
{
    codesetOverride = std::move(codeset);
    // Dropping the cache makes the next IsCyrillicSystem call examine the new codeset.
    cyrillicSystem.reset();
}

// On a system that cannot show Cyrillic, dialogs stay English even while the interface is Russian.
int DialogLanguageIndex() { return IsCyrillicSystem() ? currentLanguage : English; }

LanguageSwitch &LanguageSwitch::Instance()
{
    static LanguageSwitch instance;
    return instance;
}

void LanguageSwitch::SetLanguage(int index)
{
    // Any index other than 1 becomes English, so calling SetLanguage(7) while English is set emits
    // nothing.
    index = index == Russian ? Russian : English;
    if (index == currentLanguage)
        return;
    currentLanguage = index;
    emit languageChanged(index);
}

}  // namespace quillet
