// SVG: the prolog and the root element's start tag.
#include "ModernInput.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    fuzz::ModernInput input(data, size, ModernPrefixSize(ModernFormat::Svg));
    fuzz::CheckSize(probe::ReadSvgSize(input.Head()));
    return 0;
}
