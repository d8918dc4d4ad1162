#pragma once
// The interface language of the whole program and its switch.

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>

namespace quillet {

enum Language : int { English = 0, Russian = 1 };

// 0 English, 1 Russian; no other value is ever held.
int LanguageIndex();

// The language of texts put into the system's own dialogs: LanguageIndex on a system
// whose locale can show Cyrillic, English otherwise.
int DialogLanguageIndex();

// Whether a locale with this character set (as nl_langinfo(CODESET) names it) can show
// Cyrillic: UTF-8, CP1251, KOI8-R, ISO-8859-5 and their Cyrillic kin (KOI8-U, CP866,
// CP855). Spelling variants ("utf8", "windows-1251") are accepted.
bool IsCyrillicCodeset(QByteArrayView codeset);

// Whether the user's locale can show Cyrillic. Worked out on first use from the
// character set of the locale the environment names, then kept for the run.
bool IsCyrillicSystem();

// Replaces the character set that IsCyrillicSystem examines, so that tests can play
// any locale; std::nullopt goes back to the environment's. Drops the cached answer.
void OverrideSystemCodeset(std::optional<QByteArray> codeset);

// Announces language changes; every open window connects its ApplyTexts to it.
class LanguageSwitch : public QObject {
    Q_OBJECT

public:
    static LanguageSwitch &Instance();

    // Sets LanguageIndex (values other than 1 mean English) and, when it changed,
    // emits languageChanged. Saving the choice is the caller's business.
    void SetLanguage(int index);

signals:
    void languageChanged(int index);

private:
    LanguageSwitch() = default;
};

}  // namespace quillet
