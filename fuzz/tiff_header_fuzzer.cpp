// TIFF and BigTIFF: the first directory's width and length, either byte order.
#include "ModernInput.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    fuzz::ModernInput input(data, size);
    fuzz::CheckSize(probe::ReadTiffSize(input.Head(), input.ReadAt()));
    return 0;
}
