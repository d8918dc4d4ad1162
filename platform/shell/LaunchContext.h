#pragma once
// The launch context of the programs Quillet starts through GIO. Where an X server
// answers at DISPLAY it begins a startup notice for each program whose menu entry asks for
// one (StartupNotify=true): GIO hands the notice's id to the program in
// DESKTOP_STARTUP_ID, the desktop shows the program starting and lets its window come
// forward. A launch that fails ends its notice. Without an X server it adds nothing.

// GLib's type, without GLib's headers here.
typedef struct _GAppLaunchContext GAppLaunchContext;

namespace quillet {

// A new context; the caller owns it (g_object_unref).
GAppLaunchContext *NewLaunchContext();

}  // namespace quillet
