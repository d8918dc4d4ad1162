#pragma once
// The texts of a startup notice (the freedesktop startup-notification protocol): a
// launcher tells the desktop with "new:" that a program starts, under an id that the
// program finds in DESKTOP_STARTUP_ID and names again when its window shows, so the desktop
// shows a busy pointer meanwhile and lets that window come forward. Sent on X11 as client
// messages of 20 bytes each.

#include <cstdint>
#include <vector>

#include <QByteArray>

namespace quillet {

// A value as the protocol writes it: in double quotes, with '"' and '\' escaped.
QByteArray StartupValue(const QByteArray &value);

// "quillet-PID-HOST-PROGRAM-SEQUENCE_TIMEtime": unique per launch; the time is the X
// server's time of the request, which the desktop compares with its windows' times.
QByteArray StartupId(std::int64_t pid, const QByteArray &host, const QByteArray &program, unsigned sequence,
                     std::uint32_t time);

struct StartupProgram {
    QByteArray name, executable, icon, wmClass, desktopFile;
};

// "new: ID=... NAME=... SCREEN=... BIN=... ICON=... DESCRIPTION=... WMCLASS=...
// APPLICATION_ID=...", the empty fields left out.
QByteArray StartupNewMessage(const QByteArray &id, const StartupProgram &program, int screen);
// "remove: ID=...", when the launch failed.
QByteArray StartupRemoveMessage(const QByteArray &id);

// The message in 20-byte pieces, its closing NUL included, the last piece padded with NULs.
std::vector<QByteArray> StartupMessagePieces(const QByteArray &message);

}  // namespace quillet
