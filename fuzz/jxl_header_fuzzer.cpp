// JPEG XL: the codestream's size header, bare or in the container's boxes.
#include "ModernInput.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    fuzz::ModernInput input(data, size);
    fuzz::CheckSize(probe::ReadJxlSize(input.Head(), input.ReadAt()));
    return 0;
}
