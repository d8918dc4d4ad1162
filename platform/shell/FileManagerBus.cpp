/*
 * Talks to the desktop's file manager on the D-Bus session bus. Before each request,
 * FileManagerAnswers checks that a session bus should exist, is connected, and has the
 * FileManager1 service either running or able to start. The two request functions pass one path as
 * a file URL through CallFileManager, which sends the request without waiting for a reply.
 */
#include "platform/shell/FileManagerBus.h"

#include <cstdlib>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>

#include "platform/shell/ShellOpen.h"

namespace quillet {

namespace {

constexpr char FileManagerService[] = "org.freedesktop.FileManager1";
constexpr char FileManagerPath[] = "/org/freedesktop/FileManager1";
constexpr int QuestionTimeoutMs = 500;

// Touching the session bus where there is none can make libdbus try to start one;
// we only look when an address is known or the standard socket exists.
bool SessionBusExpected()
{
    // An explicit bus address is enough; otherwise the standard per-user socket under
    // XDG_RUNTIME_DIR must exist.
    if (const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && QFile::exists(QFile::decodeName(runtime) + QStringLiteral("/bus"));
}

// Asks the bus daemon itself, blocking for at most QuestionTimeoutMs. Only a reply carrying at
// least one argument counts, and the first argument becomes answer.
bool BusAnswers(const QDBusConnection &bus, const char *method, const QVariantList &arguments, QVariant &answer)
{
    QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method));
    question.setArguments(arguments);
    const QDBusMessage reply = bus.call(question, QDBus::Block, QuestionTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    answer = reply.arguments().front();
    return true;
}

bool CallFileManager(const char *method, const std::string &path)
{
    // Checks again on each call, so a file manager that has gone away gives false instead of an
    // unanswered message.
    if (!FileManagerAnswers())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(FileManagerService),
                                                       QString::fromLatin1(FileManagerPath),
                                                       QString::fromLatin1(FileManagerService),
                                                       QString::fromLatin1(method));
    // The method takes a list of URIs and a startup id; the id is left empty.
    call.setArguments({QStringList{FileUrlOfPath(path).toString(QUrl::FullyEncoded)}, QString()});
    // The file manager may first have to start: we do not wait for it.
    return QDBusConnection::sessionBus().send(call);
}

}  // namespace

bool FileManagerAnswers()
{
    if (!SessionBusExpected())
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QVariant answer;
    const QString service = QString::fromLatin1(FileManagerService);
    // A running owner is asked about first; the list of activatable names covers a service the bus
    // would start on demand.
    if (BusAnswers(bus, "NameHasOwner", {service}, answer) && answer.toBool())
        return true;
    return BusAnswers(bus, "ListActivatableNames", {}, answer) && answer.toStringList().contains(service);
}

bool ShowItemPropertiesOverBus(const std::string &path) { return CallFileManager("ShowItemProperties", path); }

bool ShowFolderOverBus(const std::string &folder) { return CallFileManager("ShowFolders", folder); }

}  // namespace quillet
