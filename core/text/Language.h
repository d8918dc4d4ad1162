#pragma once
// The interface language of the whole program and its switch.

#include <QObject>

namespace quillet {

enum Language : int { English = 0, Russian = 1 };

// 0 English, 1 Russian; no other value is ever held.
int LanguageIndex();

// The language of texts put into the system's own dialogs: LanguageIndex on a system
// whose locale can show Cyrillic, English otherwise.
int DialogLanguageIndex();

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
