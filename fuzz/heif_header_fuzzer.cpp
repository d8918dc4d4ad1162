// AVIF and HEIC/HEIF: the ISO media boxes down to the primary item's properties.
#include "ModernInput.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    fuzz::ModernInput input(data, size);
    fuzz::CheckSize(probe::ReadHeifSize(input.Head(), input.ReadAt()));
    return 0;
}
