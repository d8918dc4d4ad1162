// quillet-metafile-render: draws one picture for the image viewer in a process of its
// own, so that a damaged file that crashes or stalls a decoding library takes only this
// process down. Reads the file's bytes from standard input and writes width x height
// pixels of premultiplied ARGB to standard output. A metafile is converted to SVG
// (libemf2svg or libwmf) and drawn with librsvg; the newer kinds are decoded by their
// libraries (PictureToPixels.h). Exit status 0 only for a complete picture.
//
// Usage: quillet-metafile-render emf|wmf|webp|tiff|heif|jxl|svg <width> <height>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/resource.h>
#include <unistd.h>

#include "MetafileToSvg.h"
#include "PictureToPixels.h"
#include "SvgToPixels.h"
#include "platform/metafile/MetafileLimits.h"

namespace {

using namespace quillet;

enum ExitCode { Drawn = 0, Refused = 1, BadArguments = 2, ReadFailed = 3 };

#if defined(__SANITIZE_ADDRESS__)  // GCC
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)  // clang
constexpr bool AddressSanitized = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitized = false;
#endif

void LimitResources()
{
    auto limit = [](int resource, rlim_t value) {
        const rlimit bound{value, value};
        ::setrlimit(resource, &bound);
    };
    limit(RLIMIT_CPU, metafile::HelperCpuSeconds);
    // AddressSanitizer's shadow memory alone takes terabytes of address space: in a
    // sanitized build this bound would refuse every allocation after it.
    if (!AddressSanitized)
        limit(RLIMIT_AS, metafile::HelperAddressSpace);
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_FSIZE, 0);  // nothing writes files; standard output is a pipe
}

bool ParseSide(std::string_view text, int &side)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, side);
    return ec == std::errc() && ptr == end;
}

bool ReadInput(std::string &data)
{
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (std::int64_t(data.size()) + got > metafile::MaxInputBytes)
            return false;
        data.append(block, std::size_t(got));
    }
}

// The libraries may print; only the picture goes to the program.
int TakeStandardOutput()
{
    const int picture = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    return picture;
}

bool WriteAll(int fd, const void *bytes, std::size_t size)
{
    const char *p = static_cast<const char *>(bytes);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += put;
        size -= std::size_t(put);
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    LimitResources();
    const int pictureOut = TakeStandardOutput();
    if (pictureOut < 0)
        return BadArguments;
    if (argc != 4)
        return BadArguments;
    const std::string_view kind = argv[1];
    int width = 0, height = 0;
    const bool metafileKind = kind == "emf" || kind == "wmf";
    const bool pictureKind = IsPictureKind(kind);
    if ((!metafileKind && !pictureKind) || !ParseSide(argv[2], width) || !ParseSide(argv[3], height) ||
        !metafile::DrawableSize(width, height))
        return BadArguments;

    std::string data;
    if (!ReadInput(data))
        return ReadFailed;
    if (pictureKind) {
        const auto pixels = PictureToPixels(kind, data, width, height);
        if (!pixels)
            return Refused;
        return WriteAll(pictureOut, pixels->data(), pixels->size() * sizeof(std::uint32_t)) ? Drawn : Refused;
    }
    const auto svg =
        MetafileToSvg(data, kind == "emf" ? MetafileFormat::Emf : MetafileFormat::Wmf, width, height);
    if (!svg || std::int64_t(svg->size()) > metafile::MaxSvgBytes)
        return Refused;
    data = std::string();  // give the memory back before drawing
    const auto pixels = SvgToPixels(*svg, width, height);
    if (!pixels)
        return Refused;
    return WriteAll(pictureOut, pixels->data(), pixels->size() * sizeof(std::uint32_t)) ? Drawn : Refused;
}
