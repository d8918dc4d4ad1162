#include "core/ImageProbe.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <jpeglib.h>

#include "core/io/RegularFile.h"
#include "core/probe/ModernProbe.h"
#include "core/text/AsciiCase.h"

namespace quillet {

namespace {

// How far into a JPEG the size is looked for: the frame header must start within the
// first 16 MiB, past that the size is unknown. Segments are skipped by seeking, so a
// well-formed file costs a few reads however large its segments; the bound only caps
// what a damaged or hostile file (a sparse 5 GiB of zeros, millions of empty
// segments) can make us read. Real files put at most a few megabytes before the frame:
// EXIF with its thumbnail fits one 64 KiB segment, ICC profiles run to a few hundred
// KiB (large printer profiles to a few MiB), and the extended XMP of camera apps that
// keeps a depth map and the unblurred original runs to several MiB.
constexpr off_t JpegPrefixBytes = off_t(16) << 20;

std::uint16_t Le16(const unsigned char *p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint32_t Be32(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// pread that retries on EINTR. A short count means the end of a regular file, so no
// second call is spent confirming it.
ssize_t ReadAt(int fd, void *buffer, size_t count, off_t offset)
{
    for (;;) {
        ssize_t n = ::pread(fd, buffer, count, offset);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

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
        if (pos_ >= JpegPrefixBytes) {  // the stream serves JPEG walks only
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
        ssize_t n = ReadAt(fd_, data_, size_t(std::min<off_t>(off_t(want), JpegPrefixBytes - pos_)), pos_);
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
void WalkJpegMarkers(ProbeStream &in, ImageSize &size)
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

// Pixels at 96 per inch of a length given in units per inch, rounded half up.
std::uint32_t ScaleTo96Dpi(std::int64_t length, std::int64_t unitsPerInch)
{
    if (length <= 0 || unitsPerInch <= 0)
        return 0;
    return std::uint32_t((length * 96 * 2 + unitsPerInch) / (2 * unitsPerInch));
}

// ---- JPEG header through libjpeg, reading from our descriptor ------------------------

struct JpegFdSource {
    jpeg_source_mgr pub;
    int fd;
    off_t offset;
    bool readError;
    bool pastBound;  // the header went on beyond JpegPrefixBytes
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
    if (src->offset < JpegPrefixBytes) {
        const size_t want = std::min(sizeof src->buffer, JpegFdSource::FirstFill << std::min(src->fills++, 2));
        n = ReadAt(src->fd, src->buffer, size_t(std::min<off_t>(off_t(want), JpegPrefixBytes - src->offset)),
                   src->offset);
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

// ---- Metafiles ------------------------------------------------------------------------

// Enhanced metafile: the header record's picture frame (0.01 mm), else its bounds.
bool ReadEmfSize(int fd, ImageSize &size, bool &readError)
{
    unsigned char h[88];
    ssize_t n = ReadAt(fd, h, sizeof h, 0);
    readError = n < 0;
    if (n < ssize_t(sizeof h) || Le32(h) != 1 || std::memcmp(h + 40, " EMF", 4) != 0)
        return false;
    auto field = [&](int offset) { return std::int64_t(std::int32_t(Le32(h + offset))); };
    std::int64_t frameW = field(32) - field(24), frameH = field(36) - field(28);
    if (frameW > 0 && frameH > 0) {
        size.Width = ScaleTo96Dpi(frameW, 2540);
        size.Height = ScaleTo96Dpi(frameH, 2540);
    } else {
        std::int64_t boundsW = field(16) - field(8) + 1, boundsH = field(20) - field(12) + 1;
        size.Width = boundsW > 0 ? std::uint32_t(boundsW) : 0;
        size.Height = boundsH > 0 ? std::uint32_t(boundsH) : 0;
    }
    return true;
}

// Windows metafile: only with a valid placeable header (key, checksum, units per inch).
bool ReadWmfSize(int fd, ImageSize &size, bool &readError)
{
    unsigned char h[22];
    ssize_t n = ReadAt(fd, h, sizeof h, 0);
    readError = n < 0;
    if (n < ssize_t(sizeof h) || Le32(h) != 0x9AC6CDD7u)
        return false;
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= Le16(h + 2 * i);
    std::uint16_t unitsPerInch = Le16(h + 14);
    if (checksum != Le16(h + 20) || unitsPerInch == 0)
        return false;
    auto coord = [&](int offset) { return std::int64_t(std::int16_t(Le16(h + offset))); };
    size.Width = ScaleTo96Dpi(coord(10) - coord(6), unitsPerInch);
    size.Height = ScaleTo96Dpi(coord(12) - coord(8), unitsPerInch);
    return true;
}

bool NoSuchFile(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENXIO:
    case ENODEV:
    case ENAMETOOLONG:
        return true;
    default:
        return false;
    }
}

void FallbackOnDescriptor(int fd, ImageKind &kind, ImageSize &size)
{
    bool ok = false, readError = false, pastBound = false;
    switch (kind) {
    case ikJpg:
    case ikJpeg:
        ok = ReadJpegHeaderSize(fd, size.Width, size.Height, readError, pastBound);
        break;
    case ikEmf:
        ok = ReadEmfSize(fd, size, readError);
        break;
    case ikWmf:
        ok = ReadWmfSize(fd, size, readError);
        break;
    default:
        break;
    }
    if (readError) {
        size = ImageSize{0, 0, true};
        return;
    }
    if (!ok) {
        // A header that runs on past the bound may still be a picture: its size is
        // unknown. One that ends or breaks within the bound is no picture.
        if (!pastBound)
            kind = ikNone;
        size = ImageSize{};
    }
}

}  // namespace

ImageKind KindOfName(std::string_view fileName) { return KindOfExtension(fileName); }

ImageKind ProbeImageSize(const std::string &path, ImageSize &size)
{
    return ProbeImageSizeAt(AT_FDCWD, path.c_str(), size);
}

namespace {

// Two kinds that are one format under two extensions: one row of the kinds' table
// (".tif", ".tiff"), or two rows that Qt decodes alike (".jpg", ".jpeg", which differ
// only in how their size is read).
bool SameFormat(ImageKind a, ImageKind b)
{
    const KindRow *rowA = RowOfKind(a), *rowB = RowOfKind(b);
    if (a == b || (rowA && rowA == rowB))
        return true;
    return rowA && rowB && rowA->Drawing == KindDrawing::InProcess && rowB->Drawing == KindDrawing::InProcess &&
           rowA->Decoder == rowB->Decoder;
}

// Sizes the open regular file fd as a file of kind; may set the kind to ikNone when the
// whole-picture fallback finds no picture.
ImageKind ProbeOpenFile(int fd, ImageKind kind, ImageSize &size);

}  // namespace

ImageKind KindOfContent(const unsigned char *head, std::size_t length)
{
    const std::string_view bytes(reinterpret_cast<const char *>(head), length);
    auto at = [&](std::size_t offset, std::string_view text) {
        return offset <= length && bytes.substr(offset).starts_with(text);
    };
    using namespace std::string_view_literals;
    if (at(0, "\xFF\xD8\xFF"sv))
        return ikJpg;
    if (at(0, "\x89PNG\r\n\x1A\n"sv))
        return ikPng;
    if (at(0, "GIF87a"sv) || at(0, "GIF89a"sv))
        return ikGif;
    if (at(0, "BM"sv) && length >= 26)
        return ikBmp;
    if (length >= 6 && at(0, "\0\0"sv) && (head[2] == 1 || head[2] == 2) && head[3] == 0 && (head[4] | head[5]))
        return head[2] == 1 ? ikIco : ikCur;
    if (length >= 44 && Le32(head) == 1 && at(40, " EMF"sv))
        return ikEmf;
    if (at(0, "\xD7\xCD\xC6\x9A"sv))
        return ikWmf;
    if (at(0, "RIFF"sv) && at(8, "WEBP"sv))
        return ikWebp;
    if (at(0, "\xFF\x0A"sv) || at(0, "\0\0\0\x0CJXL \r\n\x87\n"sv))
        return ikJxl;
    if (at(0, "II*\0"sv) || at(0, "MM\0*"sv) || at(0, "II+\0"sv) || at(0, "MM\0+"sv))
        return ikTif;
    if (at(4, "ftyp"sv) && length >= 12) {
        // The major brand, then the compatible ones up to the box's end.
        const std::size_t boxEnd = std::min<std::size_t>(length, Be32(head));
        auto hasBrand = [&](std::string_view brand) {
            if (at(8, brand))
                return true;
            for (std::size_t i = 16; i + 4 <= boxEnd; i += 4) {
                if (at(i, brand))
                    return true;
            }
            return false;
        };
        if (hasBrand("avif"sv) || hasBrand("avis"sv))
            return ikAvif;
        for (std::string_view brand : {"heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv, "hevx"sv})
            if (hasBrand(brand))
                return ikHeic;
        if (hasBrand("mif1"sv) || hasBrand("msf1"sv))
            return ikHeif;
        return ikNone;
    }
    // SVG: text whose first element, after a declaration, comments or a document type,
    // is <svg>, all within the bytes given.
    std::size_t pos = bytes.starts_with("\xEF\xBB\xBF"sv) ? 3 : 0;
    for (;;) {
        while (pos < length && (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n'))
            ++pos;
        std::string_view close;
        if (at(pos, "<?"sv))
            close = "?>"sv;
        else if (at(pos, "<!--"sv))
            close = "-->"sv;
        else if (at(pos, "<!DOCTYPE"sv))
            close = bytes.find('[', pos) < bytes.find('>', pos) ? "]>"sv : ">"sv;  // an internal subset
        else
            break;
        const std::size_t end = bytes.find(close, pos + 2);
        if (end == std::string_view::npos)
            return ikNone;
        pos = end + close.size();
    }
    if (at(pos, "<svg"sv) && pos + 4 < length) {
        const char after = bytes[pos + 4];
        if (after == ' ' || after == '>' || after == '\t' || after == '\r' || after == '\n' || after == '/')
            return ikSvg;
    }
    return ikNone;
}

ImageKind ProbeImageSizeAt(int dirFd, const char *path, ImageSize &size, ProbeTarget target, ProbeRule rule)
{
    size = ImageSize{};
    ImageKind kind = KindOfName(path);
    if (kind == ikNone && rule == ProbeRule::ByName)
        return ikNone;

    // A FIFO cannot stall the open, and only a regular file is read.
    const FileDescriptor file =
        target == ProbeTarget::ListedFile ? OpenListedFile(dirFd, path) : OpenRegularFile(dirFd, path);
    if (!file.valid()) {
        if (NoSuchFile(errno) || errno == EISDIR || errno == EINVAL)
            return ikNone;
        size.Unreadable = true;
        return kind;
    }

    if (rule == ProbeRule::ByContent) {
        // The kind the first bytes show; the name's own when they show the same format
        // (a JPEG named ".jpeg" stays JPEG), and the name's when they show none.
        unsigned char head[ContentSniffBytes];
        const ssize_t n = ReadAt(file.get(), head, sizeof head, 0);
        if (n < 0) {
            size.Unreadable = true;
            return kind;
        }
        const ImageKind shown = KindOfContent(head, std::size_t(n));
        if (shown != ikNone && !SameFormat(shown, kind))
            kind = shown;
        if (kind == ikNone)
            return ikNone;
    }
    return ProbeOpenFile(file.get(), kind, size);
}

namespace {

ImageKind ProbeOpenFile(int fd, ImageKind kind, ImageSize &size)
{
    if (ProbeModernKind(fd, kind, size) != ModernFormat::None) {
        // The newer kinds read their own headers, the table names the reader.
        return kind;
    }

    unsigned char h[64];
    auto readHeader = [&](size_t count) -> ssize_t {
        ssize_t n = ReadAt(fd, h, count, 0);
        if (n < 0)
            size.Unreadable = true;
        return n;
    };

    switch (kind) {
    case ikCur:
    case ikIco:
        if (readHeader(22) == 22) {
            size.Width = h[6] ? h[6] : 256;
            size.Height = h[7] ? h[7] : 256;
        }
        break;
    case ikBmp: {
        ssize_t n = readHeader(54);
        if (n >= 26 && h[0] == 'B' && h[1] == 'M') {
            std::uint32_t headerSize = Le32(h + 14);
            if (headerSize == 12) {
                // OS/2 core header: 16-bit width and height.
                size.Width = Le16(h + 18);
                size.Height = Le16(h + 20);
            } else if (n == 54) {
                std::int32_t width = std::int32_t(Le32(h + 18));
                std::int32_t height = std::int32_t(Le32(h + 22));
                size.Width = width > 0 ? std::uint32_t(width) : 0;
                // A negative height marks a bitmap stored top-down.
                size.Height = height < 0 ? 0u - std::uint32_t(height) : std::uint32_t(height);
            }
        }
        break;
    }
    case ikJpg: {
        ProbeStream in(fd);
        std::uint8_t soi[2];
        if (in.ReadByte(soi[0]) && in.ReadByte(soi[1]) && soi[0] == 0xFF && soi[1] == 0xD8)
            WalkJpegMarkers(in, size);
        if (in.Failed()) {
            size = ImageSize{0, 0, true};
            break;
        }
        if (size.Width == 0 || size.Height == 0) {
            size = ImageSize{};
            FallbackOnDescriptor(fd, kind, size);
        }
        break;
    }
    case ikGif:
        if (readHeader(13) == 13 && std::memcmp(h, "GIF", 3) == 0) {
            size.Width = Le16(h + 6);
            size.Height = Le16(h + 8);
        }
        break;
    case ikPng: {
        static const unsigned char pngStart[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        if (readHeader(24) == 24 && std::memcmp(h, pngStart, 16) == 0) {
            size.Width = Be32(h + 16);
            size.Height = Be32(h + 20);
        }
        break;
    }
    case ikJpeg:
    case ikEmf:
    case ikWmf:
        FallbackOnDescriptor(fd, kind, size);
        break;
    default:
        break;
    }
    return kind;
}

}  // namespace

void LoadPictureSize(const std::string &path, ImageKind &kind, ImageSize &size)
{
    size = ImageSize{};
    const FileDescriptor file = OpenRegularFile(path);
    if (!file.valid()) {
        kind = ikNone;
        return;
    }
    FallbackOnDescriptor(file.get(), kind, size);
}

}  // namespace quillet
