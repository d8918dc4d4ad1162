#include "core/settings/Settings.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramFiles.h"
#include "core/settings/QuilletError.h"
#include "core/text/Language.h"

namespace quillet {

namespace {

constexpr char Section[] = "Parameters";

// The options' keys in the file, in the order they are written.
constexpr struct {
    Option option;
    const char *key;
} OptionKeys[] = {{Option::RunOne, "RunOne"}, {Option::Beep, "Beep"}, {Option::Line, "Line"},
                  {Option::MoreKinds, "MoreKinds"}};

QString settingsPath;

bool ReadFlag(const IniFile &ini, const char *key, bool fallback)
{
    const std::optional<QByteArray> text = ini.value(Section, key);
    if (!text)
        return fallback;
    const std::optional<qint32> number = ParseIniInteger(*text);
    return number ? *number != 0 : fallback;
}

// The file as it stands, so that a save keeps what it does not write. A file that
// exists but cannot be read is not replaced by one holding only our keys.
IniFile ReadForUpdate(const QString &path)
{
    std::optional<IniFile> ini = IniFile::Read(path);
    if (!ini)
        throw IniFileError(QStringLiteral("Unable to write to %1").arg(path));
    return std::move(*ini);
}

const char *Flag(bool value) { return value ? "1" : "0"; }

}  // namespace

QString SettingsFile()
{
    if (settingsPath.isEmpty())
        settingsPath = SettingsLocation();
    return settingsPath;
}

void SetSettingsFile(const QString &path) { settingsPath = path; }

void LoadSettings()
{
    const IniFile ini = IniFile::Read(SettingsFile()).value_or(IniFile());
    LanguageSwitch::Instance().SetLanguage(ReadFlag(ini, "Language", false) ? Russian : English);
    Options options;  // the defaults until read
    for (const auto &[option, key] : OptionKeys)
        options.setValue(option, ReadFlag(ini, key, options.value(option)));
    Settings::Instance().setOptions(options);
}

void SaveLanguage()
{
    const QString path = SettingsFile();
    IniFile ini = ReadForUpdate(path);
    ini.setValue(Section, "Language", Flag(LanguageIndex() == Russian));
    ini.write(path);
}

void SaveOptions(const Options &options)
{
    const QString path = SettingsFile();
    IniFile ini = ReadForUpdate(path);
    for (const auto &[option, key] : OptionKeys) {
        // A file that never had "More kinds" on stays as the three options leave it.
        if (option == Option::MoreKinds && !options.MoreKinds && !ini.value(Section, key))
            continue;
        ini.setValue(Section, key, Flag(options.value(option)));
    }
    ini.write(path);
}

bool Options::value(Option option) const
{
    switch (option) {
    case Option::RunOne:
        return RunOne;
    case Option::Beep:
        return Beep;
    case Option::Line:
        return Line;
    case Option::MoreKinds:
        return MoreKinds;
    }
    return false;
}

void Options::setValue(Option option, bool value)
{
    switch (option) {
    case Option::RunOne:
        RunOne = value;
        break;
    case Option::Beep:
        Beep = value;
        break;
    case Option::Line:
        Line = value;
        break;
    case Option::MoreKinds:
        MoreKinds = value;
        break;
    }
}

bool Options::toggle(Option option)
{
    setValue(option, !value(option));
    return value(option);
}

Settings &Settings::Instance()
{
    static Settings settings;
    return settings;
}

void Settings::setOptions(const Options &options)
{
    if (options == options_)
        return;
    options_ = options;
    emit changed();
}

}  // namespace quillet
