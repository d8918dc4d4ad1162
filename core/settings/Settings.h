#pragma once
// The settings kept between runs: the interface language and three on/off options, in
// section "Parameters" of the settings file. Read once at start, written at the moment
// the user changes them; never at start or at exit.

#include <QObject>
#include <QString>

#include "core/kinds/ImageKinds.h"

namespace quillet {

enum class Option { RunOne, Beep, Line, MoreKinds };

// The options as one value: what the program runs on, or the options window's working
// copy. A default value holds the defaults (every option on but MoreKinds).
struct Options {
    bool RunOne = true;      // allow only one running copy (next start)
    bool Beep = true;        // play the start sound (next start)
    bool Line = true;        // shade every second row of the lists (at once)
    bool MoreKinds = false;  // list WebP, AVIF, HEIC, JPEG XL, TIFF and SVG too (next listing)

    bool value(Option option) const;
    void setValue(Option option, bool value);
    bool toggle(Option option);  // returns the new value
    friend bool operator==(const Options &, const Options &) = default;
};

// The options the program runs on, one object for the whole run. Whatever shows an
// option reads it here and follows `changed`.
class Settings : public QObject {
    Q_OBJECT

public:
    static Settings &Instance();

    const Options &options() const { return options_; }
    bool RunOne() const { return options_.RunOne; }
    bool Beep() const { return options_.Beep; }
    bool Line() const { return options_.Line; }
    bool MoreKinds() const { return options_.MoreKinds; }
    // The kinds a listing shows under the "More kinds" option.
    KindSet ListedKinds() const { return quillet::ListedKinds(options_.MoreKinds); }

    // Takes new options; `changed` follows when any of them differs.
    void setOptions(const Options &options);

signals:
    void changed();

private:
    Options options_;
};

// The settings file: "<executable>.ini" beside the executable when its folder is
// writable, otherwise ~/.config/Quillet/Quillet.ini. Worked out on first use and kept.
QString SettingsFile();
// Puts the settings file elsewhere (tests); an empty path works it out again.
void SetSettingsFile(const QString &path);

// Reads "Language" into LanguageIndex and "RunOne", "Beep", "Line", "MoreKinds" into the
// settings object. A missing or unreadable file, a missing key or a value that is not a
// number gives the default: English, and every option on but MoreKinds.
void LoadSettings();

// Each writes only its own keys and keeps the rest of the file as it is. A failed write
// leaves the file unchanged and throws IniFileError "Unable to write to <path>".
void SaveLanguage();                      // "Language" from LanguageIndex
// "RunOne", "Beep", "Line", "MoreKinds", in that order; "MoreKinds" only once it was on.
void SaveOptions(const Options &options);

}  // namespace quillet
