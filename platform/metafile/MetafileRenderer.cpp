/*
 * Draws one picture by writing the file's bytes to a helper program's stdin and reading raw pixels
 * from its stdout straight into a preallocated image. The cheap checks run before the process
 * starts: the kind, the size, whether the helper exists and whether the file can be read. Output
 * that is short, too long, late, or from a failed helper gives a null image.
 */
#include "platform/metafile/MetafileRenderer.h"

#include <optional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include "core/io/RegularFile.h"
#include "platform/metafile/MetafileLimits.h"

namespace quillet {

namespace {

const char HelperName[] = "quillet-metafile-render";

// In the libexec folder of the prefix the program is installed in (bin/../libexec/quillet),
// else where the build put it.
QString HelperPath()
{
    // The search runs once per process. An empty result is cached too, so a helper installed later
    // is not found until the program restarts.
    static const QString path = [] {
        const QString programFolder = QCoreApplication::applicationDirPath();
        QStringList candidates;
        if (!programFolder.isEmpty())
            candidates << programFolder + QLatin1String("/../libexec/quillet/") + QLatin1String(HelperName);
        candidates << QStringLiteral(QUILLET_METAFILE_HELPER_BUILD_PATH);
        for (const QString &candidate : candidates) {
            const QFileInfo info(candidate);
            if (info.isFile() && info.isExecutable())
                return info.absoluteFilePath();
        }
        return QString();
    }();
    return path;
}

// The whole file, if it is a regular file no larger than the input limit.
std::optional<QByteArray> ReadMetafile(const std::string &path)
{
    BoundedRead read = ReadRegularFile(path, metafile::MaxInputBytes);
    if (read.Outcome != BoundedRead::Read)
        return std::nullopt;
    return std::move(read.Bytes);
}

// The helper's name for a kind it draws (its row's decoder); empty for the others.
std::string_view HelperKindName(ImageKind kind)
{
    const KindRow *row = RowOfKind(kind);
    // Kinds drawn in-process, or missing from the row table, give an empty name and are refused.
    return row && row->Drawing == KindDrawing::Helper ? row->Decoder : std::string_view();
}

}  // namespace

QImage RenderMetafile(const std::string &path, ImageKind kind, QSize probedSize)
{
    const std::string_view kindName = HelperKindName(kind);
    if (kindName.empty() || !metafile::DrawableSize(probedSize.width(), probedSize.height()))
        return QImage();
    const QString helper = HelperPath();
    if (helper.isEmpty())
        return QImage();
    std::optional<QByteArray> data = ReadMetafile(path);
    if (!data || data->isEmpty())
        return QImage();

    // Four bytes per pixel: a 100 x 50 picture must produce exactly 20000 bytes.
    const qint64 expected = qint64(probedSize.width()) * probedSize.height() * 4;
    QImage image(probedSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // stderr goes to the null device, so only pixel data is read from the helper.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(helper, {QString::fromLatin1(kindName.data(), qsizetype(kindName.size())), QString::number(probedSize.width()),
                           QString::number(probedSize.height())});
    if (!process.waitForStarted())
        return QImage();
    process.write(*data);
    process.closeWriteChannel();
    // Closing the write channel ends the helper's input. The copy of the file is then freed before
    // the wait for pixels.
    data.reset();

    // Rows arrive packed; the image's rows are too at this format and any width.
    uchar *pixels = image.bits();
    qint64 received = 0;
    bool overflow = false;
    const QDeadlineTimer deadline(metafile::TimeLimitMs);
    while (!deadline.hasExpired()) {
        // The loop stops only once the helper has ended and nothing is left buffered, so the last
        // bytes are still read.
        if (process.bytesAvailable() == 0 && process.state() == QProcess::NotRunning)
            break;
        if (process.bytesAvailable() == 0)
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        const qint64 available = process.bytesAvailable();
        if (available <= 0)
            continue;
        // More bytes than the image holds end the read before any of them is written past its end.
        if (received + available > expected) {
            overflow = true;
            break;
        }
        const qint64 got = process.read(reinterpret_cast<char *>(pixels) + received, available);
        if (got > 0)
            received += got;
    }
    if (process.state() != QProcess::NotRunning) {
        // A helper still running after an overflow or a timeout is killed and reaped. Otherwise it
        // gets the remaining time to exit.
        if (overflow || deadline.hasExpired() || !process.waitForFinished(int(qMax<qint64>(1, deadline.remainingTime())))) {
            process.kill();
            process.waitForFinished();
            return QImage();
        }
    }
    // Only an exact byte count from a normal exit with code 0 yields the image.
    if (overflow || received != expected || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QImage();
    return image;
}

}  // namespace quillet
