/*
 * Lists the applications GIO offers for a file's MIME type, and starts one of them or a typed
 * command on the file. MimeTypeOfFile guesses the type from the file name and, when GIO is unsure,
 * from the first bytes that Head reads. ApplicationsForMimeType then merges the default, the
 * recommended and all other applications for that type into one list without repeats, each turned
 * into an OpenWithApplication by Describe. GRef and GFreeString release GLib references and
 * strings when they go out of scope, so every early return frees what was taken.
 */
#include "platform/shell/OpenWithApplications.h"

// GLib names a structure member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <cstring>

#include <QSet>

#include "core/command/CustomCommand.h"
#include "core/io/RegularFile.h"
#include "platform/shell/LaunchContext.h"
#include "platform/shell/LaunchDetached.h"
#include "platform/shell/ShellOpen.h"

namespace quillet {

namespace {

// Head reads at most this many leading bytes for content sniffing, and fewer from a shorter file.
constexpr std::size_t SniffBytes = 4096;

// Owns one GLib reference.
template <typename T>
struct GRef {
    T *p = nullptr;
    explicit GRef(T *pointer) : p(pointer) {}
    // Copying is deleted so that two owners never unref the same object.
    GRef(const GRef &) = delete;
    GRef &operator=(const GRef &) = delete;
    ~GRef()
    {
        // A null pointer, as when a lookup found nothing, is left alone.
        if (p)
            g_object_unref(p);
    }
};

// Frees its string when it goes out of scope; g_free ignores null, so a call that returned null
// needs no check.
struct GFreeString {
    gchar *p;
    ~GFreeString() { g_free(p); }
};

// A null C string, as GLib returns for a missing value, becomes an empty QString.
QString Text(const char *utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

// Only two kinds of icon give a result: a themed icon gives its first name and a file icon gives
// its local path; any other kind gives an empty string.
QString IconOf(GAppInfo *info)
{
    GIcon *icon = g_app_info_get_icon(info);  // not ours to free
    if (!icon)
        return {};
    if (G_IS_THEMED_ICON(icon)) {
        const gchar *const *names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        return names && names[0] ? Text(names[0]) : QString();
    }
    if (G_IS_FILE_ICON(icon)) {
        GFile *file = g_file_icon_get_file(G_FILE_ICON(icon));
        // g_file_get_path returns a new string, or null for a file with no local path, which Text
        // turns into empty.
        GFreeString path{g_file_get_path(file)};
        return Text(path.p);
    }
    return {};
}

// The entry's Russian name for a Russian interface in a session of another language:
// GIO keeps only the session's translations, so the entry is read once more with all.
QString RussianNameOf(GAppInfo *info)
{
    // Only a desktop-entry info has a file to re-read; any other info gives no Russian name.
    const char *file = G_IS_DESKTOP_APP_INFO(info) ? g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info)) : nullptr;
    if (!file)
        return {};
    GKeyFile *entry = g_key_file_new();
    QString name;
    // When the entry cannot be loaded, name stays empty, and the key file is still freed below.
    if (g_key_file_load_from_file(entry, file, G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
        GFreeString russian{g_key_file_get_locale_string(entry, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME,
                                                         "ru", nullptr)};
        GFreeString plain{g_key_file_get_string(entry, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME, nullptr)};
        // Only a name that differs from the untranslated one is a translation.
        if (russian.p && (!plain.p || std::strcmp(russian.p, plain.p) != 0))
            name = Text(russian.p);
    }
    g_key_file_free(entry);
    return name;
}

// Every field but IsDefault comes from the info; RussianNameOf re-reads the entry's file, so each
// call touches the disk.
OpenWithApplication Describe(GAppInfo *info, bool isDefault)
{
    OpenWithApplication application;
    application.Id = Text(g_app_info_get_id(info));
    application.Name = Text(g_app_info_get_name(info));
    application.RussianName = RussianNameOf(info);
    application.Icon = IconOf(info);
    application.IsDefault = isDefault;
    return application;
}

// Adds the applications of list not seen yet, then frees the list.
void Collect(GList *list, QSet<QString> &seen, std::vector<OpenWithApplication> &applications)
{
    for (GList *item = list; item; item = item->next) {
        auto *info = G_APP_INFO(item->data);
        const QString id = Text(g_app_info_get_id(info));
        // Entries without an id are skipped, and an id already in seen, such as the default's, is
        // not listed twice; the first list to give an id decides its place.
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            applications.push_back(Describe(info, false));
        }
    }
    // The list holds a reference to each info, so the list and all its items are released here,
    // including the skipped ones.
    g_list_free_full(list, g_object_unref);
}

// The first bytes of a regular file: opened without blocking on a pipe or a device.
QByteArray Head(const std::string &path)
{
    // Only a regular file: a FIFO in its place would wait for a writer.
    const FileDescriptor file = OpenRegularFile(path);
    // A missing, non-regular or unreadable file gives an empty head, and the caller then keeps its
    // name-only guess.
    if (!file.valid())
        return {};
    QByteArray head(SniffBytes, '\0');
    const ssize_t got = ReadFully(file.get(), head.data(), std::size_t(head.size()));
    // A failed read (negative) counts as nothing read; a 100-byte file leaves a 100-byte head.
    head.resize(got > 0 ? got : 0);
    return head;
}

}  // namespace

QString OpenWithApplication::NameIn(const QString &language) const
{
    // The Russian name is used only for "ru" and only when the entry has one; NameIn("ru") with an
    // empty RussianName gives Name.
    return language == QLatin1String("ru") && !RussianName.isEmpty() ? RussianName : Name;
}

QString MimeTypeOfFile(const std::string &path)
{
    // Only the last path component goes to GIO as the name; a path without "/" is used whole.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    gboolean uncertain = false;
    GFreeString type{g_content_type_guess(name.c_str(), nullptr, 0, &uncertain)};
    // The first guess is freed and replaced only when there are bytes to sniff; otherwise the
    // uncertain guess stands.
    if (uncertain) {
        const QByteArray head = Head(path);
        if (!head.isEmpty()) {
            g_free(type.p);
            type.p = g_content_type_guess(name.c_str(), reinterpret_cast<const guchar *>(head.constData()),
                                          gsize(head.size()), &uncertain);
        }
    }
    // When the content type has no MIME type, the content type itself is returned.
    GFreeString mime{g_content_type_get_mime_type(type.p)};
    return Text(mime.p ? mime.p : type.p);
}

std::vector<OpenWithApplication> ApplicationsForMimeType(const QString &mimeType)
{
    std::vector<OpenWithApplication> applications;
    QSet<QString> seen;
    const QByteArray type = mimeType.toUtf8();
    // The default comes first and is marked; its id goes into seen so the later lists skip it.
    if (GAppInfo *found = g_app_info_get_default_for_type(type.constData(), false)) {
        // Held only so that the reference is dropped at the end of this block, after Describe has
        // read it.
        GRef<GAppInfo> defaultApplication(found);
        applications.push_back(Describe(found, true));
        seen.insert(applications.back().Id);
    }
    // The order of these two calls sets the order of the list: recommended applications first,
    // then the rest.
    Collect(g_app_info_get_recommended_for_type(type.constData()), seen, applications);
    Collect(g_app_info_get_all_for_type(type.constData()), seen, applications);
    return applications;
}

std::vector<OpenWithApplication> ApplicationsForFile(const std::string &path)
{
    return ApplicationsForMimeType(MimeTypeOfFile(path));
}

bool StartApplication(const QString &id, const std::string &path)
{
    // A desktop file id that no longer resolves gives null, and the call fails without launching
    // anything.
    GRef<GDesktopAppInfo> info(g_desktop_app_info_new(id.toUtf8().constData()));
    if (!info.p)
        return false;
    GRef<GFile> file(g_file_new_for_path(path.c_str()));
    // A one-item GList on the stack that borrows the file; GRef releases the file after the
    // launch.
    GList files{file.p, nullptr, nullptr};
    GError *error = nullptr;
    // Through a launch context, so that the program gets its startup notice.
    GRef<GAppLaunchContext> context(NewLaunchContext());
    // Only the result is returned; an error, when GIO sets one, is logged and freed.
    const bool started = g_app_info_launch(G_APP_INFO(info.p), &files, context.p, &error);
    if (error) {
        qWarning("open with %s: %s", id.toUtf8().constData(), error->message);
        g_error_free(error);
    }
    return started;
}

std::optional<std::vector<std::string>> CustomCommandArguments(const QString &command, const std::string &path)
{
    gint count = 0;
    gchar **words = nullptr;
    // The words are split by GLib's shell rules, but no shell runs them; a failed parse gives no
    // list.
    if (!g_shell_parse_argv(command.toUtf8().constData(), &count, &words, nullptr))
        return std::nullopt;  // blank, or a quote left open
    std::vector<QString> split;
    for (gint i = 0; i < count; ++i)
        split.push_back(QString::fromUtf8(words[i]));
    g_strfreev(words);
    // The split words go to ExpandCustomCommand with the path both as bytes and as an encoded file
    // URL.
    return ExpandCustomCommand(split, path, FileUrlOfPath(path).toEncoded().toStdString());
}

bool StartCustomCommand(const QString &command, const std::string &path)
{
    const std::optional<std::vector<std::string>> arguments = CustomCommandArguments(command, path);
    // Nothing is started when the command does not parse.
    return arguments && StartDetached(*arguments);
}

}  // namespace quillet
