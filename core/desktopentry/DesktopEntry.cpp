/*
 * Reads .desktop and mimeapps.list contents and turns Exec lines into argument vectors. ForEachKey
 * hands every key line, tagged with its group, to ParseDesktopEntry and ParseMimeAppsList, and
 * each of them keeps only the groups it knows. An Exec value is stored raw. SplitExecLine applies
 * Unescape and then the quoting of SplitArguments. Expand replaces field codes only after that
 * split, one argument at a time through ExpandArgument, so expanded text never re-enters the
 * splitting. ExpandCustomCommand skips Unescape and goes straight to the split.
 */
#include "core/desktopentry/DesktopEntry.h"

#include <QList>

namespace quillet {

namespace {

// Lines of one [group] as key = value, values without the format's string escapes yet.
template <typename Visit>
void ForEachKey(const QByteArray &contents, Visit visit)
{
    // Key lines before any group header arrive with an empty group name, which neither parser
    // accepts.
    QString group;
    for (const QByteArray &rawLine : contents.split('\n')) {
        // trimmed() also drops a carriage return left by CRLF line ends.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without '=' (index -1) or with an empty key ('=' first, index 0) is skipped.
        if (equals <= 0)
            continue;
        visit(group, line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
}

// The string escapes of the format: \s \n \t \r \\ .
QString Unescape(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A lone backslash as the very last character is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': result += QLatin1Char(' '); break;
        case 'n': result += QLatin1Char('\n'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case '\\': result += QLatin1Char('\\'); break;
        // For example "\$" stays "\$" here, and SplitArguments later takes that backslash as
        // escaping the "$".
        default: result += QLatin1Char('\\'); result += next; break;  // kept for the Exec rules
        }
    }
    return result;
}

QStringList SplitList(const QString &value)
{
    QStringList items;
    // Blank items are dropped and the rest are trimmed: "a;; b ;" gives [a, b].
    for (const QString &item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

// Only the exact lowercase word counts; "True" or "1" read as false.
bool IsTrue(const QString &value) { return value == QLatin1String("true"); }

std::string Bytes(const QString &text) { return text.toUtf8().toStdString(); }

// The expansion of one argument: none (%i without an icon, a deprecated code standing
// alone), one, or two ("--icon" and the icon for %i).
std::vector<std::string> ExpandArgument(const QString &argument, const ExecContext &context, bool &usedFile)
{
    // Codes that stand for whole arguments.
    if (argument == QLatin1String("%i"))
        return context.Icon.isEmpty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{"--icon", Bytes(context.Icon)};
    // These codes are dropped only when they are the whole argument; inside a longer argument the
    // switch below drops just the two characters, so "x%dy" gives "xy".
    for (const char *code : {"%d", "%D", "%n", "%N", "%v", "%m"}) {
        if (argument == QLatin1String(code))
            return {};
    }
    std::string result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        // A '%' as the last character has no code after it and is copied literally.
        if (argument[i] != QLatin1Char('%') || i + 1 == argument.size()) {
            result += Bytes(QString(argument[i]));
            continue;
        }
        switch (argument[++i].unicode()) {
        // usedFile is only ever set, never cleared, so one file code anywhere on the line stops
        // Expand from appending the file.
        case 'f': case 'F': result += context.FilePath; usedFile = true; break;
        case 'u': case 'U': result += context.FileUrl; usedFile = true; break;
        case 'c': result += Bytes(context.Name); break;
        case 'k': result += context.DesktopFile; break;
        case 'i': result += Bytes(context.Icon); break;
        case '%': result += '%'; break;
        default: break;  // deprecated and unknown codes stand for nothing
        }
    }
    return {result};
}

std::optional<QStringList> SplitArguments(const QString &line);

std::optional<std::vector<std::string>> Expand(const std::optional<QStringList> &arguments, const ExecContext &context)
{
    // An empty program, as from a line starting with "", counts as no program.
    if (!arguments || arguments->isEmpty() || arguments->front().isEmpty())
        return std::nullopt;
    // The program is taken literally: field codes are expanded only in the arguments after it.
    std::vector<std::string> argv{Bytes(arguments->front())};
    bool usedFile = false;
    for (qsizetype i = 1; i < arguments->size(); ++i) {
        for (std::string &expanded : ExpandArgument(arguments->at(i), context, usedFile))
            argv.push_back(std::move(expanded));
    }
    // Example: "viewer --name=%c" with Name "Eye" gives [viewer, --name=Eye, FilePath], while
    // "viewer %u" gives [viewer, FileUrl] with nothing appended.
    if (!usedFile)
        argv.push_back(context.FilePath);
    return argv;
}

}  // namespace

QString DesktopEntry::NameIn(const QString &language) const
{
    // The exact language key comes first, so "ru" matches Name[ru]; keys are compared
    // case-sensitively.
    for (auto it = LocalizedNames.begin(); it != LocalizedNames.end(); ++it) {
        if (it.key() == language)
            return it.value();
    }
    // Otherwise the first regional variant in the map's sorted key order wins, so "ru" takes
    // Name[ru_RU] when only that exists.
    for (auto it = LocalizedNames.begin(); it != LocalizedNames.end(); ++it) {
        if (it.key().startsWith(language + QLatin1Char('_')))
            return it.value();
    }
    // Name is empty when the file had no Name key.
    return Name;
}

std::optional<DesktopEntry> ParseDesktopEntry(const QByteArray &contents)
{
    DesktopEntry entry;
    bool found = false;
    ForEachKey(contents, [&](const QString &group, const QString &key, const QString &value) {
        if (group != QLatin1String("Desktop Entry"))
            return;
        // found is set only by a key line, so a [Desktop Entry] header with no keys still yields
        // nullopt. Repeated keys overwrite earlier values, and repeated groups merge.
        found = true;
        if (key == QLatin1String("Name"))
            entry.Name = Unescape(value);
        else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']')))
            entry.LocalizedNames.insert(key.mid(5, key.size() - 6), Unescape(value));
        else if (key == QLatin1String("Exec"))
            entry.Exec = value;  // its own rules: SplitExecLine
        else if (key == QLatin1String("TryExec"))
            entry.TryExec = Unescape(value);
        else if (key == QLatin1String("Icon"))
            entry.Icon = Unescape(value);
        else if (key == QLatin1String("Type"))
            entry.Type = value;
        else if (key == QLatin1String("MimeType"))
            entry.MimeTypes = SplitList(value);
        else if (key == QLatin1String("NoDisplay"))
            entry.NoDisplay = IsTrue(value);
        else if (key == QLatin1String("Hidden"))
            entry.Hidden = IsTrue(value);
        else if (key == QLatin1String("Terminal"))
            entry.Terminal = IsTrue(value);
    });
    if (!found)
        return std::nullopt;
    return entry;
}

bool IsStartableApplication(const DesktopEntry &entry)
{
    // NoDisplay plays no part here. An Exec of blanks alone splits into an empty list and is
    // refused by the second check.
    if (entry.Hidden || entry.Type != QLatin1String("Application") || entry.Exec.isEmpty())
        return false;
    const std::optional<QStringList> arguments = SplitExecLine(entry.Exec);
    return arguments && !arguments->isEmpty();
}

namespace {

// Words separated by blanks; double quotes group words, and a backslash takes the next
// character as it is (inside quotes the format allows it only before " ` $ and \).
std::optional<QStringList> SplitArguments(const QString &line)
{
    QStringList arguments;
    QString current;
    bool inArgument = false, quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes, any character after a backslash is taken as it is, not only the four
            // the format names. A backslash as the last character is kept and leaves the quote
            // open.
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                current += line[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            // Setting inArgument on the opening quote keeps "" as an empty argument instead of
            // dropping it.
            quoted = true;
            inArgument = true;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            current += line[++i];
            inArgument = true;
        } else if (c.isSpace()) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An unclosed quote makes the whole line unusable rather than guessing where it ends.
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments << current;
    return arguments;
}

}  // namespace

std::optional<QStringList> SplitExecLine(const QString &exec)
{
    // The general string escapes of the format come first, then the quoting.
    return SplitArguments(Unescape(exec));
}

std::optional<std::vector<std::string>> ExpandExecLine(const QString &exec, const ExecContext &context)
{
    return Expand(SplitExecLine(exec), context);
}

std::optional<std::vector<std::string>> ExpandCustomCommand(const QString &command, const ExecContext &context)
{
    // Typed text has none of the file format's string escapes, only the quoting.
    return Expand(SplitArguments(command.trimmed()), context);
}

MimeAppsList ParseMimeAppsList(const QByteArray &contents)
{
    MimeAppsList list;
    ForEachKey(contents, [&](const QString &group, const QString &key, const QString &value) {
        QMap<QString, QStringList> *target = nullptr;
        if (group == QLatin1String("Default Applications"))
            target = &list.Defaults;
        else if (group == QLatin1String("Added Associations"))
            target = &list.Added;
        else if (group == QLatin1String("Removed Associations"))
            target = &list.Removed;
        // Repeated keys for one MIME type append their ids in file order rather than replacing
        // them.
        if (target)
            (*target)[key] += SplitList(value);
    });
    return list;
}

}  // namespace quillet
