/*
 * Builds the caption and value rows of a properties window from stat, the user and group databases
 * and the header probe, and answers two existence checks. ItemProperties stats the path once and
 * splits it into a name and a folder. It then appends rows in a fixed order: name, folder, kind,
 * size, an optional image size, the three times, permissions and owner. A folder gets an entry
 * count as its size instead of a byte count and a MIME kind. Captions come from one shared
 * PropertiesTexts, picked by language index.
 */
#include "core/properties/FileProperties.h"

#include <QDateTime>
#include <QMimeDatabase>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include "core/DisplayText.h"
#include "core/ImageProbe.h"

namespace quillet {

namespace {

QString Moment(const struct timespec &time)
{
    // Whole seconds only; the nanoseconds of the timespec are dropped.
    return QDateTime::fromSecsSinceEpoch(time.tv_sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString PermissionText(mode_t mode)
{
    // Bit k tests 0400 >> k, so the letters run owner, group, other. For example, mode 0755 gives
    // "-rwxr-xr-x (755)", and the octal part also shows setuid, setgid and sticky bits, as in
    // "(4755)".
    QString text = S_ISDIR(mode) ? QStringLiteral("d") : S_ISLNK(mode) ? QStringLiteral("l") : QStringLiteral("-");
    const char letters[] = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400 >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    return text + QStringLiteral(" (%1)").arg(mode & 07777, 3, 8, QLatin1Char('0'));
}

QString OwnerText(uid_t uid, gid_t gid)
{
    // A uid or gid with no database entry shows as its number, for example "1000:1000".
    const passwd *user = ::getpwuid(uid);
    const group *grp = ::getgrgid(gid);
    return (user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid)) + QLatin1Char(':') +
           (grp ? QString::fromLocal8Bit(grp->gr_name) : QString::number(gid));
}

// Counts the entries other than "." and "..". A folder that cannot be opened counts as 0.
std::uint64_t EntriesOf(const std::string &folder)
{
    std::uint64_t count = 0;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                ++count;
        }
        ::closedir(dir);
    }
    return count;
}

}  // namespace

const PropertiesTexts &PropertiesWindowTexts()
{
    static const PropertiesTexts texts;
    return texts;
}

QList<QPair<QString, QString>> ItemProperties(const std::string &path, int languageIndex)
{
    QList<QPair<QString, QString>> rows;
    struct stat info {};
    // A missing path gives no rows at all, which callers can take as "nothing there".
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return rows;
    const PropertiesTexts &texts = PropertiesWindowTexts();
    const int l = languageIndex;
    // Trailing slashes are dropped so "/a/b/" names b. The root "/" is kept whole, its name comes
    // out empty, and the row then shows "/" itself.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    // The folder keeps its trailing slash: "/home/u/pic.png" gives name "pic.png" and folder
    // "/home/u/". A bare name gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);

    rows << qMakePair(texts.name[l], DisplayText(name.empty() ? trimmed : name));
    rows << qMakePair(texts.folder[l], DisplayText(folder));
    if (S_ISDIR(info.st_mode)) {
        rows << qMakePair(texts.kind[l], texts.folderKind[l]);
        rows << qMakePair(texts.size[l], texts.items[l].arg(DisplayNumber(EntriesOf(path))));
    } else {
        // The kind comes from the file name's extension alone, not from the file's contents.
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(DisplayText(name), QMimeDatabase::MatchExtension);
        rows << qMakePair(texts.kind[l], mime.comment() + QStringLiteral(" (") + mime.name() + QLatin1Char(')'));
        rows << qMakePair(texts.size[l], texts.bytes[l].arg(DisplayNumber(std::uint64_t(info.st_size))));
        ImageSize size;
        // The image size row appears only when the probe recognises a kind and both sides are
        // nonzero.
        if (ProbeImageSize(path, size) != ikNone && size.Width != 0 && size.Height != 0)
            rows << qMakePair(texts.imageSize[l],
                              texts.pixels[l].arg(DisplayNumber(size.Width), DisplayNumber(size.Height)));
    }
    rows << qMakePair(texts.modified[l], Moment(info.st_mtim));
    rows << qMakePair(texts.accessed[l], Moment(info.st_atim));
    rows << qMakePair(texts.changed[l], Moment(info.st_ctim));
    rows << qMakePair(texts.permissions[l], PermissionText(info.st_mode));
    rows << qMakePair(texts.owner[l], OwnerText(info.st_uid, info.st_gid));
    return rows;
}

bool IsExistingFile(const std::string &path)
{
    struct stat info {};
    // stat follows links, so a link to a file counts as a file and a link to a folder does not.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsExistingItemOfItsKind(const std::string &path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    // A folder is expected exactly when the path ends with "/". A folder named without the slash
    // gives false.
    const bool wantsFolder = path.back() == '/';
    return wantsFolder == S_ISDIR(info.st_mode);
}

}  // namespace quillet
