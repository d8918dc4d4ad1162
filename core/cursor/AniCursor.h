#pragma once
// Animated cursors (.ani, RIFF form "ACON") parsed from memory into their frames, the
// display rate of each step and the order of the frames. Written to survive any input:
// sizes and counts are checked against the bytes actually present before use.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPoint>
#include <QString>

namespace quillet {

struct AniCursorFrame {
    QByteArray Image;  // a complete .cur (or .ico) file
    QPoint Hotspot;
};

struct AniCursor {
    QList<AniCursorFrame> Frames;
    // One entry per animation step: the frame shown (index into Frames) and for how
    // long, in jiffies of 1/60 s (at least 1). Both lists have the same length.
    QList<int> Sequence;
    QList<int> StepJiffies;
    QString Title;   // INFO/INAM, if present
    QString Artist;  // INFO/IART, if present

    bool IsNull() const { return Frames.isEmpty(); }
    // Length of one full cycle in milliseconds.
    qint64 CycleMilliseconds() const;
};

// Limits that no sane cursor reaches; larger counts are treated as damage.
inline constexpr int MaxAniFrames = 1024;
inline constexpr int MaxAniSteps = 4096;

// Returns a null AniCursor (and a reason in *error, if given) when the data is not a
// usable animated cursor.
AniCursor ParseAniCursor(QByteArrayView data, QString *error = nullptr);

// Milliseconds of a display rate given in jiffies.
constexpr qint64 JiffiesToMilliseconds(int jiffies) { return (qint64(jiffies) * 1000 + 30) / 60; }

}  // namespace quillet
