// WebP: a RIFF "WEBP" file whose first chunk is the lossy bitstream ("VP8 "), the
// lossless one ("VP8L") or the extended header ("VP8X") with the canvas size.
#include <cstring>

#include "core/probe/ModernProbe.h"

namespace quillet::probe {

ImageSize ReadWebpSize(Bytes head)
{
    ImageSize size;
    if (!Fits(head, 0, 20) || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WEBP", 4) != 0)
        return size;
    const unsigned char *chunk = head.data() + 12;
    const Bytes data = head.subspan(20);
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
        // Frame tag (3 bytes, bit 0 clear on a key frame), start code, then 14-bit sizes
        // whose top two bits are the scale, which the picture's size does not include.
        if (Fits(data, 0, 10) && (data[0] & 1) == 0 && data[3] == 0x9D && data[4] == 0x01 && data[5] == 0x2A) {
            size.Width = Le16(data.data() + 6) & 0x3FFF;
            size.Height = Le16(data.data() + 8) & 0x3FFF;
        }
    } else if (std::memcmp(chunk, "VP8L", 4) == 0) {
        // Signature byte, then width - 1 and height - 1 in 14 bits each.
        if (Fits(data, 0, 5) && data[0] == 0x2F) {
            const std::uint32_t bits = Le32(data.data() + 1);
            size.Width = (bits & 0x3FFF) + 1;
            size.Height = ((bits >> 14) & 0x3FFF) + 1;
        }
    } else if (std::memcmp(chunk, "VP8X", 4) == 0) {
        // Flags and reserved bytes, then canvas width - 1 and height - 1 in 24 bits each.
        if (Fits(data, 0, 10)) {
            size.Width = Le24(data.data() + 4) + 1;
            size.Height = Le24(data.data() + 7) + 1;
        }
    }
    if (size.Width == 0 || size.Height == 0)
        size = ImageSize{};
    return size;
}

}  // namespace quillet::probe
