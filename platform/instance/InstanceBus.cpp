/*
 * Publishes an InstanceBus object under a fixed service name so that a later copy can call its
 * Open method, which turns each call into an openRequested signal. HandToRunningCopy is that later
 * copy's side of the call.
 */
#include "platform/instance/InstanceBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace quillet {

namespace {

constexpr int HandOverTimeoutMs = 5000;

QString Service() { return QString::fromLatin1(InstanceService); }
QString ObjectPath() { return QString::fromLatin1(InstanceObjectPath); }

}  // namespace

InstanceBus::InstanceBus(QObject *parent) : QObject(parent) {}

InstanceBus::~InstanceBus()
{
    if (!published_)
        return;
    bus_.unregisterObject(ObjectPath());
    bus_.unregisterService(Service());
}

bool InstanceBus::Publish(const QDBusConnection &connection)
{
    QDBusConnection bus = connection;
    if (!bus.isConnected())
        return false;
    // Only Q_SCRIPTABLE slots are exported. The object is registered before the name is taken and
    // is removed again if another process holds the name, so a failed Publish leaves nothing on
    // the bus.
    if (!bus.registerObject(ObjectPath(), this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!bus.registerService(Service())) {
        bus.unregisterObject(ObjectPath());
        return false;
    }
    bus_ = bus;
    published_ = true;
    return true;
}

void InstanceBus::Open(const QByteArray &path)
{
    if (!path.isEmpty())
        emit openRequested(path);
}

bool HandToRunningCopy(const QByteArray &path, const QDBusConnection &connection)
{
    QDBusConnection bus = connection;
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(Service(), ObjectPath(), Service(), QStringLiteral("Open"));
    call << path;
    // No bus activation: only a copy that runs now may take the path.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, HandOverTimeoutMs);
    // An error reply, or no reply within 5000 ms, counts as not handed over.
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace quillet
