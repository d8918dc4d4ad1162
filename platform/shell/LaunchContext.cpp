/*
 * Gives GIO launches a startup notice on X11 through a GAppLaunchContext subclass. It overrides
 * two class calls: one begins a notice and returns its id, the other removes the notice when a
 * launch fails. Each call opens its own short-lived XStartupSender connection. That connection
 * builds a hidden window, interns the two startup message atoms, reads the server time from a
 * property change, and broadcasts the message as 20-byte client-message pieces to the root window.
 * The message text and id come from StartupNotice.h.
 */
#include "platform/shell/LaunchContext.h"

// GLib names a structure member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <atomic>
#include <cstring>
#include <memory>

#include <unistd.h>
#include <xcb/xcb.h>

#include "core/command/StartupNotice.h"

namespace quillet {

namespace {

// A connection of our own to the X server at DISPLAY, apart from the toolkit's: its events
// are ours to wait for. A window of ours sends the messages, as the protocol asks.
class XStartupSender {
public:
    XStartupSender()
    {
        int screenNumber = 0;
        // A null display name makes xcb use DISPLAY; screenNumber receives the screen that DISPLAY
        // names.
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (!connection_ || xcb_connection_has_error(connection_))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        // Walks the root list to that screen; too few roots leaves ok_ false.
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem)
            return;
        root_ = screens.data->root;
        screen_ = screenNumber;
        window_ = xcb_generate_id(connection_);
        // xcb takes the values in the bit order of the mask, so override-redirect comes before the
        // event mask.
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};  // override-redirect, events
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, -100, -100, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        begin_ = Atom("_NET_STARTUP_INFO_BEGIN");
        more_ = Atom("_NET_STARTUP_INFO");
        // Ok() is false unless both message atoms were interned.
        ok_ = begin_ && more_;
    }
    ~XStartupSender()
    {
        if (!connection_)
            return;
        if (window_)
            xcb_destroy_window(connection_, window_);
        // A round trip: every message is with the server before the connection goes.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        xcb_disconnect(connection_);
    }
    XStartupSender(const XStartupSender &) = delete;
    XStartupSender &operator=(const XStartupSender &) = delete;

    bool Ok() const { return ok_; }
    int Screen() const { return screen_; }

    // The server's time now: the time of a change to our own window's property.
    std::uint32_t ServerTime()
    {
        const xcb_atom_t name = Atom("_QUILLET_TIME");
        // Appending zero bytes still changes the property, which sends our own window a
        // PropertyNotify carrying the server's timestamp.
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, name, XCB_ATOM_STRING, 8, 0, "");
        xcb_flush(connection_);
        // Other events are dropped until the matching notify arrives; if the connection fails, the
        // wait returns null and the time is 0.
        while (xcb_generic_event_t *event = xcb_wait_for_event(connection_)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (notify->window == window_ && notify->atom == name)
                    return notify->time;
            }
        }
        return 0;
    }

    void Send(const QByteArray &message)
    {
        bool first = true;
        // The first piece goes out as _NET_STARTUP_INFO_BEGIN and each later one as
        // _NET_STARTUP_INFO, so receivers know where a message starts.
        for (const QByteArray &piece : StartupMessagePieces(message)) {
            xcb_client_message_event_t event;
            std::memset(&event, 0, sizeof event);
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 8;
            event.window = window_;
            event.type = first ? begin_ : more_;
            // Copies the 20 bytes of a client message's data, so each piece must hold at least
            // that many.
            std::memcpy(event.data.data8, piece.constData(), sizeof event.data.data8);
            // Sent to the root window with the property-change mask, where startup notice
            // listeners select for these messages.
            xcb_send_event(connection_, false, root_, XCB_EVENT_MASK_PROPERTY_CHANGE,
                           reinterpret_cast<const char *>(&event));
            first = false;
        }
        xcb_flush(connection_);
    }

private:
    xcb_atom_t Atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, false, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0, window_ = 0;
    xcb_atom_t begin_ = 0, more_ = 0;
    int screen_ = 0;
    bool ok_ = false;
};

QByteArray Bytes(const char *text) { return text ? QByteArray(text) : QByteArray(); }

QByteArray IconName(GAppInfo *info)
{
    // Only a themed icon gives a name; a file or other icon leaves the notice without one.
    GIcon *icon = g_app_info_get_icon(info);  // not ours to free
    if (icon && G_IS_THEMED_ICON(icon)) {
        const gchar *const *names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        return names && names[0] ? QByteArray(names[0]) : QByteArray();
    }
    return {};
}

char *StartupNotifyId(GAppLaunchContext *, GAppInfo *info, GList *)
{
    // The counter is shared by every launch in this process, so two launches never get the same
    // id; it is atomic in case GIO calls from more than one thread.
    static std::atomic<unsigned> sequence{0};
    XStartupSender sender;
    // Returning null leaves the launch without a notice, which covers a session with no X server.
    if (!sender.Ok())
        return nullptr;
    StartupProgram program;
    program.name = Bytes(g_app_info_get_name(info));
    program.executable = Bytes(g_app_info_get_executable(info));
    program.icon = IconName(info);
    if (G_IS_DESKTOP_APP_INFO(info)) {
        program.wmClass = Bytes(g_desktop_app_info_get_startup_wm_class(G_DESKTOP_APP_INFO(info)));
        program.desktopFile = Bytes(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info)));
    }
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Keeps the part after the last slash; with no slash, lastIndexOf gives -1 and the whole name
    // is kept.
    const QByteArray executable = program.executable.mid(program.executable.lastIndexOf('/') + 1);
    const QByteArray id = StartupId(::getpid(), host, executable, ++sequence, sender.ServerTime());
    sender.Send(StartupNewMessage(id, program, sender.Screen()));
    // GIO takes ownership of the returned id and frees it with g_free, so it is copied with
    // g_strdup.
    return g_strdup(id.constData());
}

void LaunchFailed(GAppLaunchContext *, const char *startupId)
{
    XStartupSender sender;
    // The id GIO passes back is the one StartupNotifyId returned; removing it ends that notice.
    if (sender.Ok() && startupId)
        sender.Send(StartupRemoveMessage(startupId));
}

}  // namespace

}  // namespace quillet

// The context's GObject class: GAppLaunchContext with the two calls above.
struct QuilletLaunchContext {
    GAppLaunchContext parent_instance;
};
struct QuilletLaunchContextClass {
    GAppLaunchContextClass parent_class;
};
// G_DEFINE_TYPE needs the two functions below: the instance init, which has nothing to set, and
// the class init that installs the overrides.
G_DEFINE_TYPE(QuilletLaunchContext, quillet_launch_context, G_TYPE_APP_LAUNCH_CONTEXT)

static void quillet_launch_context_init(QuilletLaunchContext *) {}

static void quillet_launch_context_class_init(QuilletLaunchContextClass *type)
{
    GAppLaunchContextClass *context = G_APP_LAUNCH_CONTEXT_CLASS(type);
    context->get_startup_notify_id = quillet::StartupNotifyId;
    context->launch_failed = quillet::LaunchFailed;
}

namespace quillet {

GAppLaunchContext *NewLaunchContext()
{
    return G_APP_LAUNCH_CONTEXT(g_object_new(quillet_launch_context_get_type(), nullptr));
}

}  // namespace quillet
