#pragma once
// Qt ends the program with abort() and a core dump when no platform plugin reaches a
// display ("could not connect to display", "Reinstalling the application may fix this
// problem"): DISPLAY names an X server that is not there, or a Wayland socket is gone.
// From a DisplayStart's making to its Done() (around the making of the application
// object) Qt's messages are held back; a fatal one becomes the one plain line of
// UnreachableDisplayMessage and exit status 1. Otherwise the held messages go out as
// usual at Done().

namespace quillet {

class DisplayStart {
public:
    DisplayStart();
    ~DisplayStart() { Done(); }
    void Done();
    DisplayStart(const DisplayStart &) = delete;
    DisplayStart &operator=(const DisplayStart &) = delete;
};

}  // namespace quillet
