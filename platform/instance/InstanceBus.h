#pragma once
// The running copy's door on the session bus. With a single running copy wanted, a copy
// started with a folder or a file hands its path to the running one, which opens it and
// comes forward; started without one it shows the already-running notice instead.
//
//     service org.quillet.Quillet, object /org/quillet/Quillet,
//     interface org.quillet.Quillet, method Open(ay path)
//
// The path travels as bytes, so a name that is not valid UTF-8 arrives as it is.

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>

namespace quillet {

inline constexpr char InstanceService[] = "org.quillet.Quillet";
inline constexpr char InstanceObjectPath[] = "/org/quillet/Quillet";

class InstanceBus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillet.Quillet")

public:
    explicit InstanceBus(QObject *parent = nullptr);
    ~InstanceBus() override;

    // Registers the object and takes the service name on the bus (the session bus by
    // default). False when there is no bus or another process holds the name.
    bool Publish(const QDBusConnection &bus = QDBusConnection::sessionBus());

public slots:
    // A later copy's request: open path (an absolute folder, or a file to select).
    Q_SCRIPTABLE void Open(const QByteArray &path);

signals:
    void openRequested(const QByteArray &path);

private:
    QDBusConnection bus_{QString()};
    bool published_ = false;
};

// Hands path to the running copy. False when no copy answers on the session bus within
// a few seconds (no bus, or a copy too old to listen).
bool HandToRunningCopy(const QByteArray &path, const QDBusConnection &bus = QDBusConnection::sessionBus());

}  // namespace quillet
