#pragma once
// The settings kept between runs: the interface language and three on/off options, in
// section "Parameters" of the settings file. Read once at start, written at the moment
// the user changes them; never at start or at exit.

#include <QString>

namespace quillet {

// The options, holding their defaults until LoadSettings.
extern bool RunOne;  // allow only one running copy (next start)
extern bool Beep;    // play the start sound (next start)
extern bool Line;    // shade every second row of the lists (at once)

// The settings file: "<executable>.ini" beside the executable when its folder is
// writable, otherwise ~/.config/Quillet/Quillet.ini. Worked out on first use and kept.
QString SettingsFile();
// Puts the settings file elsewhere (tests); an empty path works it out again.
void SetSettingsFile(const QString &path);

// Reads "Language" into LanguageIndex and "RunOne", "Beep", "Line" into the options.
// A missing or unreadable file, a missing key or a value that is not a number gives
// the default: English, and every option on.
void LoadSettings();

// Each writes only its own keys and keeps the rest of the file as it is. A failed write
// leaves the file unchanged and throws IniFileError "Unable to write to <path>".
void SaveLanguage();  // "Language" from LanguageIndex
void SaveOptions();   // "RunOne", "Beep", "Line" from the options

enum class Option { RunOne, Beep, Line };

// The options window's working copies: taken from the options, changed by clicks, and
// copied back only when the user accepts.
class OptionWorkingCopies {
public:
    OptionWorkingCopies() { takeOptions(); }

    void takeOptions();
    bool value(Option option) const;
    bool toggle(Option option);  // returns the new value
    // Whether accepting would change anything: the Set button is enabled exactly then.
    bool differsFromOptions() const;
    void applyToOptions() const;

private:
    bool runOne_ = true;
    bool beep_ = true;
    bool line_ = true;
};

}  // namespace quillet
