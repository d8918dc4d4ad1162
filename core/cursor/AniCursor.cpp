#include "core/cursor/AniCursor.h"

#include "core/cursor/ByteReader.h"
#include "core/cursor/CursorImage.h"

namespace quillet {

using namespace cursor_detail;

namespace {

constexpr qint64 ChunkHeaderSize = 8;
constexpr qint64 AniHeaderSize = 36;
constexpr quint32 FlagIconFrames = 1;  // frames are .ico/.cur data, not raw bitmaps
constexpr quint32 FlagSequence = 2;    // a "seq " chunk orders the frames
// One minute per step is far beyond any real cursor; it keeps later arithmetic small.
constexpr quint32 MaxStepJiffies = 60 * 60;

struct Chunk {
    QByteArrayView Id;
    QByteArrayView Body;
};

// Walks the chunks of [begin, end). Returns false on a chunk that claims more bytes
// than there are; the pad byte after an odd-sized chunk may be missing at the end.
template <typename Visit>
bool WalkChunks(QByteArrayView data, qint64 begin, qint64 end, Visit visit)
{
    qint64 at = begin;
    while (end - at >= ChunkHeaderSize) {
        quint32 size = 0;
        ReadU32(data, at + 4, size);
        if (qint64(size) > end - at - ChunkHeaderSize)
            return false;
        if (!visit(Chunk{data.sliced(at, 4), data.sliced(at + ChunkHeaderSize, size)}))
            return false;
        at += ChunkHeaderSize + size + (size & 1);
    }
    return true;
}

QString InfoText(QByteArrayView body)
{
    const qsizetype end = body.indexOf('\0');
    return QString::fromLatin1(end < 0 ? body : body.first(end)).trimmed();
}

AniCursor Fail(QString *error, const char *reason)
{
    if (error)
        *error = QString::fromLatin1(reason);
    return {};
}

}  // namespace

qint64 AniCursor::CycleMilliseconds() const
{
    qint64 total = 0;
    for (const int jiffies : StepJiffies)
        total += JiffiesToMilliseconds(jiffies);
    return total;
}

AniCursor ParseAniCursor(QByteArrayView data, QString *error)
{
    if (error)
        error->clear();
    quint32 riffSize = 0;
    if (!HasTag(data, 0, "RIFF") || !ReadU32(data, 4, riffSize) || !HasTag(data, 8, "ACON"))
        return Fail(error, "not a RIFF ACON file");
    // A RIFF size larger than the data is cut to the data; trailing bytes are ignored.
    const qint64 end = qMin<qint64>(data.size(), ChunkHeaderSize + qint64(riffSize));

    QByteArrayView header, rates, sequence;
    QList<QByteArrayView> frameImages;
    AniCursor cursor;
    bool tooManyFrames = false;

    const bool wellFormed = WalkChunks(data, 12, end, [&](const Chunk &chunk) {
        if (chunk.Id == QByteArrayView("anih")) {
            if (header.isNull())
                header = chunk.Body;
        } else if (chunk.Id == QByteArrayView("rate")) {
            rates = chunk.Body;
        } else if (chunk.Id == QByteArrayView("seq ")) {
            sequence = chunk.Body;
        } else if (chunk.Id == QByteArrayView("LIST") && chunk.Body.size() >= 4) {
            const QByteArrayView listType = chunk.Body.first(4);
            const QByteArrayView list = chunk.Body;
            if (listType == QByteArrayView("fram")) {
                return WalkChunks(list, 4, list.size(), [&](const Chunk &item) {
                    if (item.Id != QByteArrayView("icon"))
                        return true;
                    if (frameImages.size() >= MaxAniFrames) {
                        tooManyFrames = true;
                        return false;
                    }
                    frameImages.append(item.Body);
                    return true;
                });
            }
            if (listType == QByteArrayView("INFO")) {
                // The information list is decoration: a damaged one is not a fault.
                WalkChunks(list, 4, list.size(), [&](const Chunk &item) {
                    if (item.Id == QByteArrayView("INAM"))
                        cursor.Title = InfoText(item.Body);
                    else if (item.Id == QByteArrayView("IART"))
                        cursor.Artist = InfoText(item.Body);
                    return true;
                });
            }
        }
        return true;
    });
    if (tooManyFrames)
        return Fail(error, "too many frames");
    if (!wellFormed)
        return Fail(error, "a chunk runs past the end of the data");

    quint32 frameCount = 0, stepCount = 0, defaultRate = 0, flags = 0;
    if (header.size() < AniHeaderSize || !ReadU32(header, 4, frameCount)
        || !ReadU32(header, 8, stepCount) || !ReadU32(header, 28, defaultRate) || !ReadU32(header, 32, flags))
        return Fail(error, "missing or short anih header");
    if (!(flags & FlagIconFrames))
        return Fail(error, "raw bitmap frames are not supported");
    if (frameCount == 0 || frameCount > quint32(MaxAniFrames))
        return Fail(error, "frame count out of range");
    if (frameCount > quint32(frameImages.size()))
        return Fail(error, "fewer frames than the header announces");

    const bool sequenced = flags & FlagSequence;
    if (!sequenced)
        stepCount = frameCount;
    if (stepCount == 0 || stepCount > quint32(MaxAniSteps))
        return Fail(error, "step count out of range");
    if (sequenced && sequence.size() < qsizetype(stepCount) * 4)
        return Fail(error, "missing or short seq chunk");

    for (quint32 i = 0; i < frameCount; ++i) {
        CursorImageEntry entry;
        if (!ReadCursorImageEntry(frameImages[i], entry))
            return Fail(error, "a frame is not a cursor or icon image");
        cursor.Frames.append({frameImages[i].toByteArray(), entry.Hotspot});
    }

    // A rate chunk of the wrong length is ignored in favour of the header's rate.
    const bool hasRates = rates.size() >= qsizetype(stepCount) * 4;
    cursor.Sequence.reserve(stepCount);
    cursor.StepJiffies.reserve(stepCount);
    for (quint32 step = 0; step < stepCount; ++step) {
        quint32 frame = step, jiffies = defaultRate;
        if (sequenced)
            ReadU32(sequence, qint64(step) * 4, frame);
        if (hasRates)
            ReadU32(rates, qint64(step) * 4, jiffies);
        if (frame >= frameCount) {
            cursor = {};
            return Fail(error, "sequence names a frame that does not exist");
        }
        cursor.Sequence.append(int(frame));
        // A rate of 0 would make a timer spin; the cap keeps sums far from overflow.
        cursor.StepJiffies.append(int(qBound<quint32>(1, jiffies, MaxStepJiffies)));
    }
    return cursor;
}

}  // namespace quillet
