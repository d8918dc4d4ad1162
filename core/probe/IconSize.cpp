// CUR and ICO: a directory of images whose first entry gives the size in one byte per
// side, 0 standing for 256.
#include "core/probe/ClassicProbe.h"

namespace quillet::probe {

ImageSize ReadIconSize(Bytes head)
{
    ImageSize size;
    if (Fits(head, 0, IconHeaderBytes)) {
        size.Width = head[6] ? head[6] : 256;
        size.Height = head[7] ? head[7] : 256;
    }
    return size;
}

}  // namespace quillet::probe
