// JPEG: a walk over the markers to the first frame header, which costs a few small
// reads however large the segments before it; libjpeg's header reader for the frames the
// walk does not size.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>

#include <sys/types.h>

#include <jpeglib.h>

#include "core/io/RegularFile.h"
#include "core/probe/ClassicProbe.h"

namespace quillet::probe {

namespace {

// The bound of JpegPrefixBytes. Segments are skipped by seeking, so a well-formed file
// costs a few reads however large its segments; the bound only caps what a damaged or
// hostile file (a sparse 5 GiB of zeros, millions of empty
// segments) can make us read. Real files put at most a few megabytes before the frame:
// EXIF with its thumbnail fits one 64 KiB segment, ICC profiles run to a few hundred
// KiB (large printer profiles to a few MiB), and the extended XMP of camera apps that
// keeps a depth map and the unblurred original runs to several MiB.
constexpr off_t PrefixBound = off_t(JpegPrefixBytes);

// Where a read waits for a round trip (a network share, a FUSE volume, a cold disk),
// a header read in several small pieces costs a trip per piece: a camera picture's Exif
// block and ICC profile fill its first 64 KiB before the frame. So once a first read
// on this thread is measured slow, first reads take SlowFirstFill at once, until
// QuickReadsToForget first reads in a row come back quick again (the page cache, where
// a large read would only copy bytes nobody looks at).
struct ReadPace {
    unsigned slowFor = 0;  // first reads still to take large
    std::unique_ptr<unsigned char[]> large;
};
thread_local ReadPace readPace;
constexpr size_t SlowFirstFill = size_t(128) << 10;
constexpr std::int64_t SlowReadNs = 300'000;
constexpr unsigned QuickReadsToForget = 64;

std::int64_t MonotonicNs()
{
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A forward-reading byte stream over a file descriptor, buffered, with cheap seeks:
// the JPEG walk reads one byte per marker and skips over segments. It ends where the
// JPEG prefix bound does.
class ProbeStream {
public:
    explicit ProbeStream(int fd) : fd_(fd) {}

    bool Failed() const { return failed_; }

    bool ReadByte(std::uint8_t &b)
    {
        if (pos_ < bufStart_ || pos_ >= bufStart_ + off_t(bufLen_)) {
            if (!Fill())
                return false;
        }
        b = data_[pos_ - bufStart_];
        ++pos_;
        return true;
    }

    // One byte into the high half, the next into the low half. A half that finds the
    // end of the file keeps what the word held before.
    bool ReadWordBE(std::uint16_t &word)
    {
        std::uint8_t hi = std::uint8_t(word >> 8), lo = std::uint8_t(word);
        bool ok = ReadByte(hi) && ReadByte(lo);
        word = std::uint16_t((hi << 8) | lo);
        return ok;
    }

    void Skip(std::int64_t delta)
    {
        pos_ += off_t(delta);
        if (pos_ < 0)
            pos_ = 0;
    }

private:
    bool Fill()
    {
        if (pos_ >= PrefixBound) {  // the stream serves JPEG walks only
            bufStart_ = pos_;
            bufLen_ = 0;
            return false;
        }
        // A plain header reaches its frame within a few hundred bytes, so the first read
        // is small; each further one doubles, up to the buffer.
        size_t want = std::min(sizeof buf_, FirstFill << std::min(fills_, 3));
        data_ = buf_;
        const bool first = fills_++ == 0;
        if (first && readPace.slowFor > 0) {
            if (!readPace.large)
                readPace.large.reset(new (std::nothrow) unsigned char[SlowFirstFill]);
            if (readPace.large) {
                data_ = readPace.large.get();
                want = SlowFirstFill;
            }
        }
        const std::int64_t start = first ? MonotonicNs() : 0;
        ssize_t n = ReadFullyAt(fd_, data_, size_t(std::min<off_t>(off_t(want), PrefixBound - pos_)), pos_,
                                ShortRead::IsEnd);
        if (first) {
            if (MonotonicNs() - start >= SlowReadNs)
                readPace.slowFor = QuickReadsToForget;
            else if (readPace.slowFor > 0)
                --readPace.slowFor;
        }
        if (n < 0)
            failed_ = true;
        bufStart_ = pos_;
        bufLen_ = n > 0 ? size_t(n) : 0;
        return bufLen_ > 0;
    }

    int fd_;
    off_t pos_ = 0;
    off_t bufStart_ = 0;
    size_t bufLen_ = 0;
    bool failed_ = false;
    int fills_ = 0;
    static constexpr size_t FirstFill = 512;
    unsigned char buf_[4096];
    unsigned char *data_ = buf_;  // buf_, or the thread's large buffer
};

// The stream stands just behind FF D8. Fills size from the first baseline or extended
// sequential start-of-frame; other frames leave it 0 for the fallback.
void WalkMarkers(ProbeStream &in, ImageSize &size)
{
    std::uint8_t b = 0;
    bool delivered = in.ReadByte(b);
    while (b == 0xFF && delivered) {
        delivered = in.ReadByte(b);
        if (!delivered)
            break;
        if (b == 0xFF)
            continue;  // fill byte
        if (b == 0xC0 || b == 0xC1) {
            in.Skip(3);  // segment length and sample precision
            std::uint16_t height = 0, width = 0;
            if (in.ReadWordBE(height) && in.ReadWordBE(width)) {
                size.Height = height;
                size.Width = width;
            }
            return;
        }
        if (b == 0x01 || (b >= 0xD0 && b <= 0xD7)) {
            b = 0xFF;  // no segment: the next byte read is the next marker
            continue;
        }
        std::uint16_t length = 0;
        if (!in.ReadWordBE(length))
            return;
        in.Skip(std::int64_t(length) - 2);
        delivered = in.ReadByte(b);
    }
}

// libjpeg's header reader, fed from our descriptor.

struct JpegFdSource {
    jpeg_source_mgr pub;
    int fd;
    off_t offset;
    bool readError;
    bool pastBound;  // the header went on beyond PrefixBound
    int fills;
    // Most headers end within the first kilobyte, so the first read takes that much and
    // each further one doubles, up to a page: a larger read only copies picture data
    // that the header never looks at.
    static constexpr size_t FirstFill = 1024;
    JOCTET buffer[4096];
};

void JpegInitSource(j_decompress_ptr) {}
void JpegTermSource(j_decompress_ptr) {}

boolean JpegFillInput(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<JpegFdSource *>(cinfo->src);
    // Past the bound the file ends, as far as libjpeg knows, which otherwise scans any
    // amount of garbage for the next marker.
    ssize_t n = 0;
    if (src->offset < PrefixBound) {
        const size_t want = std::min(sizeof src->buffer, JpegFdSource::FirstFill << std::min(src->fills++, 2));
        n = ReadFullyAt(src->fd, src->buffer, size_t(std::min<off_t>(off_t(want), PrefixBound - src->offset)),
                        src->offset, ShortRead::IsEnd);
    } else {
        src->pastBound = true;
    }
    if (n <= 0) {
        if (n < 0)
            src->readError = true;
        // An inserted end-of-image makes a truncated header fail inside libjpeg.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    } else {
        src->offset += n;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    return TRUE;
}

void JpegSkipInput(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto *src = reinterpret_cast<JpegFdSource *>(cinfo->src);
    if (size_t(count) <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= size_t(count);
    } else {
        // Seek instead of reading what lies in between.
        src->offset += off_t(size_t(count) - src->pub.bytes_in_buffer);
        src->pub.bytes_in_buffer = 0;
    }
}

struct JpegErrorTrap {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrorTrap *>(cinfo->err)->jump, 1);
}
void JpegSilentMessage(j_common_ptr) {}

// Plain C-style state only between setjmp and longjmp.
// pastBound tells a header that may go on past the bound (size unknown) from one that
// ends or breaks within it (no JPEG).
bool ReadJpegHeaderSize(int fd, std::uint32_t &width, std::uint32_t &height, bool &readError, bool &pastBound)
{
    jpeg_decompress_struct cinfo;
    JpegErrorTrap trap;
    JpegFdSource source;
    cinfo.err = jpeg_std_error(&trap.pub);
    trap.pub.error_exit = JpegErrorExit;
    trap.pub.output_message = JpegSilentMessage;
    source.fd = fd;
    source.offset = 0;
    source.readError = false;
    source.pastBound = false;
    source.fills = 0;
    readError = false;
    pastBound = false;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        readError = source.readError;
        pastBound = source.pastBound;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    source.pub.init_source = JpegInitSource;
    source.pub.fill_input_buffer = JpegFillInput;
    source.pub.skip_input_data = JpegSkipInput;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = JpegTermSource;
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    cinfo.src = &source.pub;
    bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
    if (ok) {
        width = cinfo.image_width;
        height = cinfo.image_height;
    }
    jpeg_destroy_decompress(&cinfo);
    readError = source.readError;
    return ok;
}

}  // namespace

ImageSize WalkJpegMarkers(int fd)
{
    ImageSize size;
    ProbeStream in(fd);
    std::uint8_t soi[2];
    if (in.ReadByte(soi[0]) && in.ReadByte(soi[1]) && soi[0] == 0xFF && soi[1] == 0xD8)
        WalkMarkers(in, size);
    if (in.Failed())
        return ImageSize{0, 0, true};
    return size;
}

HeaderRead ReadJpegHeader(int fd, ImageSize &size)
{
    bool readError = false, pastBound = false;
    const bool ok = ReadJpegHeaderSize(fd, size.Width, size.Height, readError, pastBound);
    if (readError)
        return HeaderRead::ReadFailed;
    if (ok)
        return HeaderRead::Sized;
    return pastBound ? HeaderRead::PastBound : HeaderRead::NoPicture;
}

}  // namespace quillet::probe
