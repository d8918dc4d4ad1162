#pragma once
// The applications installed for a file's type and starting one of them on the file,
// through GLib/GIO: its MIME rules (aliases such as image/x-icon for
// image/vnd.microsoft.icon, parent types), mimeapps.list, the desktop entries and their
// launching (field codes, Terminal=, DBusActivatable=) are the library's. A command the
// user typed starts with an argument list of our own. Nothing passes through a shell.

#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace quillet {

struct OpenWithApplication {
    QString Id;           // the desktop file id, "org.gnome.eog.desktop"
    QString Name;         // in the session's language, as GIO gives it
    QString RussianName;  // Name[ru] of the entry, empty when it has none
    QString Icon;         // a theme icon name or an icon file's path; may be empty
    bool IsDefault = false;

    // The name to show in the interface language ("en", "ru").
    QString NameIn(const QString &language) const;
};

// The MIME type of a file as GIO guesses it from the name; a name that tells nothing
// (no extension) is guessed from the first bytes of a regular file.
QString MimeTypeOfFile(const std::string &path);

// The applications for mimeType: the default one first (marked), then the recommended
// ones, then every other that declares the type or one it stands for.
std::vector<OpenWithApplication> ApplicationsForMimeType(const QString &mimeType);
std::vector<OpenWithApplication> ApplicationsForFile(const std::string &path);

// Starts the application with desktop file id on path. False when it is no longer
// installed or could not start.
bool StartApplication(const QString &id, const std::string &path);

// The argument list of a typed command on path: "gimp", "display -resize 50%",
// "viewer %f --flag", "'/opt/my viewer/run' --title 'two words'". Split by GLib's
// shell parser (single and double quotes, backslashes), never run by a shell; file codes
// as ExpandCustomCommand says. Empty when blank or a quote is left open.
std::optional<std::vector<std::string>> CustomCommandArguments(const QString &command, const std::string &path);

// Starts a typed command on path, its arguments as CustomCommandArguments gives them.
bool StartCustomCommand(const QString &command, const std::string &path);

}  // namespace quillet
