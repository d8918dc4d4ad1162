// The JPEG size fallback: libjpeg reads the header from our descriptor source.
#include "InputFile.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static fuzz::InputFile input;
    input.Set(data, size);
    for (ImageKind start : {ikJpeg, ikJpg}) {
        ImageKind kind = start;
        ImageSize imageSize;
        LoadPictureSize(input.Path(start), kind, imageSize);
        if (imageSize.Unreadable || (kind != start && kind != ikNone))
            __builtin_trap();
    }
    return 0;
}
