/*
 * Builds a startup notice's id and its "new:" and "remove:" messages, and cuts a message into the
 * fixed-size pieces it is sent in.
 */
#include "core/command/StartupNotice.h"

namespace quillet {

namespace {

constexpr int PieceBytes = 20;

// The id goes into other programs' environments and window properties: only characters
// that need no quoting anywhere.
QByteArray IdPart(const QByteArray &text)
{
    QByteArray part;
    // Every other byte becomes "_", "-" included, so inside the id a dash only separates fields.
    for (const char c : text)
        part += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ? c : '_';
    // An empty part becomes "_", so no field of the id is empty.
    return part.isEmpty() ? QByteArray("_") : part;
}

}  // namespace

QByteArray StartupValue(const QByteArray &value)
{
    QByteArray quoted = "\"";
    // a"b is written as "a\"b", quotes included.
    for (const char c : value) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// For pid 42, host "my-pc", program "gimp", sequence 3 and time 1000 the id is
// "quillet-42-my_pc-gimp-3_TIME1000".
QByteArray StartupId(std::int64_t pid, const QByteArray &host, const QByteArray &program, unsigned sequence,
                     std::uint32_t time)
{
    return "quillet-" + QByteArray::number(pid) + '-' + IdPart(host) + '-' + IdPart(program) + '-' +
           QByteArray::number(sequence) + "_TIME" + QByteArray::number(time);
}

QByteArray StartupNewMessage(const QByteArray &id, const StartupProgram &program, int screen)
{
    QByteArray message = "new: ID=" + StartupValue(id);
    const auto add = [&message](const char *key, const QByteArray &value) {
        if (!value.isEmpty())
            message += ' ' + QByteArray(key) + '=' + StartupValue(value);
    };
    add("NAME", program.name);
    // SCREEN is written in every message. DESCRIPTION is added only when there is a name.
    message += " SCREEN=" + QByteArray::number(screen);
    add("BIN", program.executable);
    add("ICON", program.icon);
    if (!program.name.isEmpty())
        add("DESCRIPTION", "Starting " + program.name);
    add("WMCLASS", program.wmClass);
    add("APPLICATION_ID", program.desktopFile);
    return message;
}

QByteArray StartupRemoveMessage(const QByteArray &id) { return "remove: ID=" + StartupValue(id); }

std::vector<QByteArray> StartupMessagePieces(const QByteArray &message)
{
    QByteArray whole = message;
    // The NUL is added before padding, so a message of exactly 20 bytes takes 40, two pieces. An
    // empty message gives one piece of 20 NULs.
    whole += '\0';
    while (whole.size() % PieceBytes != 0)
        whole += '\0';
    std::vector<QByteArray> pieces;
    for (qsizetype at = 0; at < whole.size(); at += PieceBytes)
        pieces.push_back(whole.mid(at, PieceBytes));
    return pieces;
}

}  // namespace quillet
