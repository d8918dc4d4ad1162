// The animated-cursor parser, and the cursor decoder on every frame it accepts.
#include <cstdint>

#include "core/cursor/AniCursor.h"
#include "core/cursor/CursorImage.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    QString error;
    const AniCursor cursor = ParseAniCursor(QByteArrayView(data, qsizetype(size)), &error);
    if (cursor.IsNull())
        return 0;
    // What the parser promises its users: steps in range, every step at least a jiffy.
    if (cursor.Sequence.size() != cursor.StepJiffies.size() || cursor.Sequence.isEmpty())
        __builtin_trap();
    for (qsizetype i = 0; i < cursor.Sequence.size(); ++i) {
        if (cursor.Sequence[i] < 0 || cursor.Sequence[i] >= cursor.Frames.size() || cursor.StepJiffies[i] < 1)
            __builtin_trap();
    }
    (void)cursor.CycleMilliseconds();
    for (const AniCursorFrame &frame : cursor.Frames)
        (void)DecodeCursorImage(frame.Image);
    return 0;
}
