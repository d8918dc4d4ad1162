// The enhanced and plain Windows metafile header readers.
#include "InputFile.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static fuzz::InputFile input;
    input.Set(data, size);
    // Each file is probed under its own extension. The reader may report ikNone, but it must not
    // switch to the other kind.
    for (ImageKind start : {ikEmf, ikWmf}) {
        ImageKind kind = start;
        ImageSize imageSize;
        LoadPictureSize(input.Path(start), kind, imageSize);
        // A result of ikNone must also carry no size.
        if (imageSize.Unreadable || (kind != start && kind != ikNone)
            || (kind == ikNone && (imageSize.Width != 0 || imageSize.Height != 0)))
            __builtin_trap();
    }
    return 0;
}
