#include "core/settings/Settings.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramFiles.h"
#include "core/settings/QuilletError.h"
#include "core/text/Language.h"

namespace quillet {

bool RunOne = true;
bool Beep = true;
bool Line = true;

namespace {

constexpr char Section[] = "Parameters";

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
    RunOne = ReadFlag(ini, "RunOne", true);
    Beep = ReadFlag(ini, "Beep", true);
    Line = ReadFlag(ini, "Line", true);
}

void SaveLanguage()
{
    const QString path = SettingsFile();
    IniFile ini = ReadForUpdate(path);
    ini.setValue(Section, "Language", Flag(LanguageIndex() == Russian));
    ini.write(path);
}

void SaveOptions()
{
    const QString path = SettingsFile();
    IniFile ini = ReadForUpdate(path);
    ini.setValue(Section, "RunOne", Flag(RunOne));
    ini.setValue(Section, "Beep", Flag(Beep));
    ini.setValue(Section, "Line", Flag(Line));
    ini.write(path);
}

void OptionWorkingCopies::takeOptions()
{
    runOne_ = RunOne;
    beep_ = Beep;
    line_ = Line;
}

bool OptionWorkingCopies::value(Option option) const
{
    switch (option) {
    case Option::RunOne:
        return runOne_;
    case Option::Beep:
        return beep_;
    case Option::Line:
        return line_;
    }
    return false;
}

bool OptionWorkingCopies::toggle(Option option)
{
    bool &copy = option == Option::RunOne ? runOne_ : option == Option::Beep ? beep_ : line_;
    copy = !copy;
    return copy;
}

bool OptionWorkingCopies::differsFromOptions() const
{
    return runOne_ != RunOne || beep_ != Beep || line_ != Line;
}

void OptionWorkingCopies::applyToOptions() const
{
    RunOne = runOne_;
    Beep = beep_;
    Line = line_;
}

}  // namespace quillet
