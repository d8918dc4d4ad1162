// BMP: "BM", the file header, then an info header whose first field is its own length.
#include "core/probe/ClassicProbe.h"

namespace quillet::probe {

ImageSize ReadBmpSize(Bytes head)
{
    ImageSize size;
    if (!Fits(head, 0, 26) || head[0] != 'B' || head[1] != 'M')
        return size;
    const unsigned char *h = head.data();
    const std::uint32_t headerSize = Le32(h + 14);
    if (headerSize == 12) {
        // OS/2 core header: 16-bit width and height.
        size.Width = Le16(h + 18);
        size.Height = Le16(h + 20);
    } else if (Fits(head, 0, BmpHeaderBytes)) {
        const std::int32_t width = std::int32_t(Le32(h + 18));
        const std::int32_t height = std::int32_t(Le32(h + 22));
        size.Width = width > 0 ? std::uint32_t(width) : 0;
        // A negative height marks a bitmap stored top-down.
        size.Height = height < 0 ? 0u - std::uint32_t(height) : std::uint32_t(height);
    }
    return size;
}

}  // namespace quillet::probe
