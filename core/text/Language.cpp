#include "core/text/Language.h"

namespace quillet {

namespace {
int currentLanguage = English;
}

int LanguageIndex() { return currentLanguage; }

LanguageSwitch &LanguageSwitch::Instance()
{
    static LanguageSwitch instance;
    return instance;
}

void LanguageSwitch::SetLanguage(int index)
{
    index = index == Russian ? Russian : English;
    if (index == currentLanguage)
        return;
    currentLanguage = index;
    emit languageChanged(index);
}

}  // namespace quillet
