#include "platform/sounds/Sounds.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <canberra.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/io/AtomicFile.h"

static void InitSoundResources() { Q_INIT_RESOURCE(quillet_sounds); }

namespace quillet {

namespace {

// One id for every sound, so that playing one cancels the one before.
constexpr uint32_t SoundId = 1;

const char *ResourceName(ResourceSound sound)
{
    switch (sound) {
    case ResourceSound::Start: return "start.wav";
    case ResourceSound::Alert: return "alert.wav";
    case ResourceSound::About: return "about.wav";
    case ResourceSound::AlreadyRunning: return "already-running.wav";
    }
    return "start.wav";
}

const char *EventId(int systemSound)
{
    switch (systemSound) {
    case ssInformation: return "dialog-information";
    case ssWarning: return "dialog-warning";
    case ssError: return "dialog-error";
    case ssQuestion: return "dialog-question";
    default: return "bell";
    }
}

// Somewhere for a sound to go: a PulseAudio (or PipeWire) server, or an ALSA playback
// device. Without one, libcanberra's ALSA backend would print its failures on stderr.
bool SoundOutputAvailable()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && access((runtime + "/pulse/native").constData(), F_OK) == 0)
        return true;
    glob_t devices{};
    const bool found = glob("/dev/snd/pcmC*D*p", GLOB_NOSORT, nullptr, &devices) == 0 && devices.gl_pathc > 0;
    globfree(&devices);
    return found;
}

ca_context *Context()
{
    static ca_context *context = [] {
        ca_context *created = nullptr;
        if (ca_context_create(&created) != CA_SUCCESS)
            return static_cast<ca_context *>(nullptr);
        ca_context_change_props(created, CA_PROP_APPLICATION_NAME, "Quillet", CA_PROP_APPLICATION_ID,
                                "org.quillet.Quillet", nullptr);
        return created;
    }();
    return context;
}

// A folder that only we can enter: ours, a real folder (not a link), no access for
// group or others. A folder of ours with looser rights is tightened.
bool MakePrivateFolder(const QByteArray &path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    return (info.st_mode & 077) == 0 || chmod(path.constData(), 0700) == 0;
}

bool IsPrivateFolder(const QByteArray &path)
{
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
           && (info.st_mode & 077) == 0;
}

QByteArray CacheFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime)) {
        const QByteArray folder = runtime + "/Quillet";
        if (MakePrivateFolder(folder) && MakePrivateFolder(folder + "/sounds"))
            return folder + "/sounds";
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    const QByteArray folder = QFile::encodeName(cache) + "/Quillet";
    if (MakePrivateFolder(folder) && MakePrivateFolder(folder + "/sounds"))
        return folder + "/sounds";
    return {};
}

// Written whole, then renamed into place, so that the sound server never reads a
// half-written file; private to the user.
bool WritePrivateFile(const QByteArray &path, const QByteArray &data)
{
    return WriteFileAtomically(path.toStdString(), std::string_view(data.constData(), std::size_t(data.size())), 0600)
        .ok();
}

bool Play(const char *key, const char *value, const char *description)
{
    ca_context *context = Context();
    if (!context)
        return false;
    ca_context_cancel(context, SoundId);
    return ca_context_play(context, SoundId, key, value, CA_PROP_EVENT_DESCRIPTION, description,
                           CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr)
           == CA_SUCCESS;
}

}  // namespace

QString SoundCacheFile(ResourceSound sound)
{
    // Files written in this run; a changed cache folder or a deleted file is written again.
    static QSet<QByteArray> written;
    const QByteArray folder = CacheFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray path = folder + '/' + ResourceName(sound);
    struct stat info {};
    if (written.contains(path) && lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
        return QFile::decodeName(path);

    InitSoundResources();
    QFile resource(QStringLiteral(":/sounds/") + QLatin1String(ResourceName(sound)));
    if (!resource.open(QIODevice::ReadOnly) || !WritePrivateFile(path, resource.readAll()))
        return {};
    written.insert(path);
    return QFile::decodeName(path);
}

bool PlayResourceSound(ResourceSound sound)
{
    if (!SoundOutputAvailable())
        return false;
    const QString file = SoundCacheFile(sound);
    if (file.isEmpty())
        return false;
    return Play(CA_PROP_MEDIA_FILENAME, QFile::encodeName(file).constData(), ResourceName(sound));
}

bool SystemBeep(int systemSound)
{
    if (!SoundOutputAvailable())
        return false;
    return Play(CA_PROP_EVENT_ID, EventId(systemSound), EventId(systemSound));
}

bool PlayMessageSound(int messageKind)
{
    switch (messageKind) {
    case 0:
    case 1: return SystemBeep(ssWarning);
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8: return SystemBeep(ssInformation);
    case 4: return PlayResourceSound(ResourceSound::Alert);
    default: return false;
    }
}

}  // namespace quillet
