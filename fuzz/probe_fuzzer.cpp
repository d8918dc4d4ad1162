// The header probe over every supported extension, the JPEG fallback included.
#include "InputFile.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static fuzz::InputFile input;
    input.Set(data, size);
    for (int k = 1; k < ImageKindCount; ++k) {
        ImageSize imageSize;
        const ImageKind kind = ProbeImageSize(input.Path(ImageKind(k)), imageSize);
        // A readable regular file is never "unreadable", whatever it holds.
        if (imageSize.Unreadable || (kind != ImageKind(k) && kind != ikNone))
            __builtin_trap();
    }
    return 0;
}
