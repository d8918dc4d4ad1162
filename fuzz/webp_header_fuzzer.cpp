// WebP: the first chunk of a RIFF WEBP file (VP8, VP8L, VP8X).
#include "ModernInput.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    fuzz::ModernInput input(data, size);
    fuzz::CheckSize(probe::ReadWebpSize(input.Head()));
    return 0;
}
