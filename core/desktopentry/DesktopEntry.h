#pragma once
// Application entries of the freedesktop.org desktop entry format (.desktop files) and
// their Exec lines. An Exec line is split into arguments first and its field codes are
// expanded afterwards, argument by argument, so that a file name can never add, split
// or quote an argument: what starts is always the program with its own arguments plus
// the file as one argument. Nothing passes through a shell.

#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quillet {

struct DesktopEntry {
    QString Id;                      // "org.gnome.eog.desktop", "kde4-gwenview.desktop"
    std::string FilePath;            // where it was read
    QString Name;                    // Name=
    QMap<QString, QString> LocalizedNames;  // Name[ru]=, Name[ru_RU]= ...
    QString Exec;
    QString TryExec;
    QString Icon;
    QString Type;
    QStringList MimeTypes;
    bool NoDisplay = false;
    bool Hidden = false;
    bool Terminal = false;

    // The name in a language ("ru", "en"): Name[lang] when the file has it, else Name.
    QString NameIn(const QString &language) const;
};

// The [Desktop Entry] group of a .desktop file. Empty when the group is missing.
std::optional<DesktopEntry> ParseDesktopEntry(const QByteArray &contents);

// An application entry that can be started: Type=Application with an Exec line that
// splits, and not Hidden.
bool IsStartableApplication(const DesktopEntry &entry);

// The arguments of an Exec line after the format's quoting and escape rules, field codes
// still in place. Empty when the line is malformed (an unclosed quote).
std::optional<QStringList> SplitExecLine(const QString &exec);

// What the field codes stand for when an entry opens one file.
struct ExecContext {
    std::string FilePath;     // %f %F (the bytes of the path)
    std::string FileUrl;      // %u %U (the file URL, percent-encoded)
    QString Icon;             // %i gives "--icon" <Icon> when there is one
    QString Name;             // %c
    std::string DesktopFile;  // %k
};

// The argument list (program first) of an Exec line opening one file: %f %F %u %U %i %c
// %k expanded, %% a percent sign, deprecated codes (%d %D %n %N %v %m) dropped. A line
// without a file code gets the file as its last argument. Empty when the line is
// malformed or has no program.
std::optional<std::vector<std::string>> ExpandExecLine(const QString &exec, const ExecContext &context);

// A command the user typed: split like an Exec line (quotes group words, backslashes
// escape), field codes expanded; the file is appended when the command has no file code.
std::optional<std::vector<std::string>> ExpandCustomCommand(const QString &command, const ExecContext &context);

// mimeapps.list: per MIME type, the default applications and the associations added
// and removed, as desktop file ids.
struct MimeAppsList {
    QMap<QString, QStringList> Defaults;
    QMap<QString, QStringList> Added;
    QMap<QString, QStringList> Removed;
};
MimeAppsList ParseMimeAppsList(const QByteArray &contents);

}  // namespace quillet
