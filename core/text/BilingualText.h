#pragma once
// A text of the interface in both languages: English at index 0, Russian at index 1.

#include <QString>

namespace quillet {

class BilingualText {
public:
    BilingualText() = default;
    // Both texts as UTF-8 literals, exactly as they are shown.
    BilingualText(const char *english, const char *russian);
    BilingualText(QString english, QString russian);

    // The text of a language index; any index but 1 (Russian) gives English.
    const QString &operator[](int languageIndex) const;
    // The text of the interface language (LanguageIndex): for the program's own windows.
    const QString &text() const;
    // The text of the dialog language (DialogLanguageIndex): for the system's own dialogs.
    const QString &dialogText() const;

    const QString &english() const { return english_; }
    const QString &russian() const { return russian_; }
    bool isEmpty() const { return english_.isEmpty() && russian_.isEmpty(); }

    // Joins two texts language by language.
    friend BilingualText operator+(const BilingualText &head, const BilingualText &tail);
    // Appends the same text (a bar, a blank) to both languages.
    friend BilingualText operator+(const BilingualText &head, const char *tail);

    friend bool operator==(const BilingualText &, const BilingualText &) = default;

private:
    QString english_;
    QString russian_;
};

}  // namespace quillet
