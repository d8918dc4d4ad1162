#pragma once
// The fuzz input for the header readers of the newer formats: its first page as the
// prefix, the rest reachable through the read callback, which traps on a read that is
// not bounded (too long, or too many of them).

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/probe/ModernProbe.h"

namespace quillet::fuzz {

class ModernInput {
public:
    ModernInput(const std::uint8_t *data, size_t size, size_t prefix = 4096)
        : data_(data), size_(size), head_(data, std::min(size, prefix))
    {
        readAt_ = [this](std::uint64_t offset, void *buf, size_t len) -> size_t {
            if (len > MaxRead || ++reads_ > MaxReads)
                __builtin_trap();
            if (offset >= size_)
                return 0;
            const size_t n = std::min<std::uint64_t>(len, size_ - offset);
            std::memcpy(buf, data_ + offset, n);
            return n;
        };
    }

    probe::Bytes Head() const { return head_; }
    const probe::ReadAtFunction &ReadAt() const { return readAt_; }

private:
    static constexpr size_t MaxRead = 256 * 1024;
    static constexpr int MaxReads = 256;
    const std::uint8_t *data_;
    size_t size_;
    probe::Bytes head_;
    probe::ReadAtFunction readAt_;
    int reads_ = 0;
};

// A size is either unknown (0 x 0) or has both sides; no reader says it cannot read.
inline void CheckSize(const ImageSize &size)
{
    if (size.Unreadable || (size.Width == 0) != (size.Height == 0))
        __builtin_trap();
}

}  // namespace quillet::fuzz
