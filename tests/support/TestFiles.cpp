/*
 * Builds the fixtures the tests share. A scratch folder can be entered by a lowered user and can
 * always be torn down. Headers for ICO, BMP, GIF, PNG, EMF and WMF files are written field by
 * field through the little- and big-endian helpers, while JPEG files are compressed by libjpeg. A
 * guard lowers root's effective ids for its lifetime. Each picture builder returns only a header
 * plus the padding its buffer was sized for, so the readers under test see exactly the sizes and
 * fields the caller chose.
 */
#include "tests/support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <QFile>
#include <ftw.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace quillet::test {

namespace {

// Writes v low byte first at offset. The buffer must already reach offset + 1, since indexing does
// not grow it. Example: 0x1234 is stored as 34 12.
void PutLe16(QByteArray &b, int offset, std::uint16_t v)
{
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char(v >> 8);
}
// The same low-byte-first order over four bytes: 0x00000036 at offset 10 becomes 36 00 00 00.
void PutLe32(QByteArray &b, int offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}
// Most significant byte first: 640 becomes 00 00 02 80.
void PutBe32(QByteArray &b, int offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

}  // namespace

// Opens the folder to group and others for listing and entering, so that code running under
// AsUnprivilegedUser can still reach files inside it.
Scratch::Scratch()
{
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
}

namespace {

// This is the pre-order callback. A folder that is entered or reported unreadable gets owner
// rights back, so that the removal pass can list and empty folders a test shut with chmod.
// Returning 0 keeps the walk going.
int OpenUp(const char *path, const struct stat *st, int type, FTW *)
{
    if (type == FTW_D || type == FTW_DNR)
        ::chmod(path, 0700);
    (void)st;
    return 0;
}

// The depth-first pass calls this for children before their parents, so each folder is already
// empty when remove() reaches it. Failures are ignored, so one stuck entry does not stop the rest.
int RemoveEntry(const char *path, const struct stat *, int, FTW *)
{
    ::remove(path);
    return 0;
}

}  // namespace

// Rights must be restored before anything is removed, or the second walk could not list a folder
// left at mode 000. FTW_PHYS reports a link as itself, so a link to a folder elsewhere is removed
// without its target being walked. The 16 caps the descriptors nftw holds open at once.
Scratch::~Scratch()
{
    const QByteArray root = QFile::encodeName(dir_.path());
    ::chmod(root.constData(), 0700);
    ::nftw(root.constData(), OpenUp, 16, FTW_PHYS);  // folders first, so their contents can go
    ::nftw(root.constData(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string Scratch::Path(const std::string &name) const
{
    // encodeName gives the file system's byte form of the temporary path, so names joined to it
    // stay bytes.
    std::string folder = QFile::encodeName(dir_.path()).toStdString();
    // An empty name yields the folder with a trailing slash, "<folder>/"; "a/b" yields
    // "<folder>/a/b".
    return name.empty() ? folder + "/" : folder + "/" + name;
}

std::string Scratch::Write(const std::string &name, const QByteArray &bytes) const
{
    std::string path = Path(name);
    WriteBytes(path, bytes);
    return path;
}

// mkdir makes one level only and fails on an existing name. So "a/b" needs "a" made before it, and
// making the same folder twice throws.
std::string Scratch::MakeFolder(const std::string &name) const
{
    std::string path = Path(name);
    if (::mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make folder " + path);
    return path;
}

void WriteBytes(const std::string &path, const QByteArray &bytes)
{
    // "wb" creates the file or truncates an existing one, so a rewrite leaves no old tail behind.
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fclose(f);
}

// The buffer is a 22-byte leading part followed by a 40-byte part. The values 40 and 22 written at
// 14 and 18 are those two lengths. widthByte and heightByte go unchanged into bytes 6 and 7, so
// the caller picks the raw stored values.
QByteArray IcoBytes(std::uint8_t widthByte, std::uint8_t heightByte)
{
    QByteArray b(22 + 40, '\0');
    PutLe16(b, 2, 1);  // type: icon
    PutLe16(b, 4, 1);  // one image
    b[6] = char(widthByte);
    b[7] = char(heightByte);
    PutLe32(b, 14, 40);
    PutLe32(b, 18, 22);
    return b;
}

// The buffer is 58 bytes: a 54-byte header part and 4 bytes of padding. The size at 2 is b.size(),
// and the offset at 10 is 54. Casting width and height to uint32 keeps their bit patterns, so a
// negative value is stored as given.
QByteArray BmpBytes(std::int32_t width, std::int32_t height)
{
    QByteArray b(54 + 4, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe32(b, 2, std::uint32_t(b.size()));
    PutLe32(b, 10, 54);
    PutLe32(b, 14, 40);
    PutLe32(b, 18, std::uint32_t(width));
    PutLe32(b, 22, std::uint32_t(height));
    PutLe16(b, 26, 1);
    PutLe16(b, 28, 24);
    return b;
}

// The 12-byte header form: the sizes are 16-bit at 18 and 20, the data offset is 26, and the whole
// buffer is 30 bytes.
QByteArray BmpCoreBytes(std::uint16_t width, std::uint16_t height)
{
    QByteArray b(26 + 4, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe32(b, 2, std::uint32_t(b.size()));
    PutLe32(b, 10, 26);
    PutLe32(b, 14, 12);
    PutLe16(b, 18, width);
    PutLe16(b, 20, height);
    PutLe16(b, 22, 1);
    PutLe16(b, 24, 24);
    return b;
}

QByteArray GifBytes(std::uint16_t width, std::uint16_t height, const char *version)
{
    // With a three-character version the signature fills bytes 0 to 5 and the sizes land at 6 and
    // 8. The resize to 14 cuts or extends whatever version was appended, and the last byte is ';'.
    QByteArray b("GIF");
    b.append(version);
    b.resize(13 + 1);
    PutLe16(b, 6, width);
    PutLe16(b, 8, height);
    b[10] = 0;
    b[13] = ';';
    return b;
}

QByteArray PngBytes(std::uint32_t width, std::uint32_t height)
{
    // Sixteen fixed leading bytes, then zeros up to 33 bytes. Width and height go high byte first
    // at 16 and 20.
    QByteArray b = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");
    b.resize(33, '\0');
    PutBe32(b, 16, width);
    PutBe32(b, 20, height);
    b[24] = 8;  // bit depth
    b[25] = 2;  // colour type RGB
    return b;
}

QByteArray JpegBytes(int width, int height, bool progressive)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // libjpeg needs this order: the error manager before create, the input colour space before
    // jpeg_set_defaults, and progression after the defaults it changes.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    // jpeg_mem_dest makes libjpeg allocate out and set outSize as it writes. Both are final only
    // after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One grey row of width bytes, refilled for each y.
    std::vector<unsigned char> line(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            line[size_t(x)] = static_cast<unsigned char>((x * 7 + y * 3) & 0xFF);
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied into the QByteArray before the buffer libjpeg allocated is released
    // with free().
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

QByteArray JpegMarkersBytes(std::uint16_t width, std::uint16_t height)
{
    // Fixed leading bytes, then the fixed start of the frame header, then the sizes.
    QByteArray b = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000");
    b.append(QByteArray::fromHex("FFC0000B08"));
    // Height is appended before width, each high byte first: height 480 and width 640 give 01 E0
    // 02 80.
    b.append(char(height >> 8)).append(char(height & 0xFF));
    b.append(char(width >> 8)).append(char(width & 0xFF));
    b.append(QByteArray::fromHex("01011100FFD9"));
    return b;
}

QByteArray EmfBytes(int frameLeft, int frameTop, int frameRight, int frameBottom, int boundsLeft,
                    int boundsTop, int boundsRight, int boundsBottom)
{
    // 108 bytes: an 88-byte header record followed by a 20-byte record.
    QByteArray b(88 + 20, '\0');
    PutLe32(b, 0, 1);   // EMR_HEADER
    PutLe32(b, 4, 88);  // record size
    // Bounds are stored before the frame, although the parameters list the frame first.
    PutLe32(b, 8, std::uint32_t(boundsLeft));
    PutLe32(b, 12, std::uint32_t(boundsTop));
    PutLe32(b, 16, std::uint32_t(boundsRight));
    PutLe32(b, 20, std::uint32_t(boundsBottom));
    PutLe32(b, 24, std::uint32_t(frameLeft));
    PutLe32(b, 28, std::uint32_t(frameTop));
    PutLe32(b, 32, std::uint32_t(frameRight));
    PutLe32(b, 36, std::uint32_t(frameBottom));
    PutLe32(b, 40, 0x464D4520);  // " EMF"
    PutLe32(b, 44, 0x00010000);
    // The total length, 108, goes at 48.
    PutLe32(b, 48, std::uint32_t(b.size()));
    PutLe32(b, 52, 2);  // records
    PutLe32(b, 72, 1920);
    PutLe32(b, 76, 1080);
    PutLe32(b, 80, 508);
    PutLe32(b, 84, 286);
    // The 20-byte record's size appears at 92 and again in its last four bytes, at 104.
    PutLe32(b, 88, 14);  // EMR_EOF
    PutLe32(b, 92, 20);
    PutLe32(b, 104, 20);
    return b;
}

QByteArray WmfBytes(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                    std::uint16_t unitsPerInch, bool validChecksum)
{
    // 46 bytes: a 22-byte leading part, an 18-byte part and a 6-byte tail.
    QByteArray b(22 + 18 + 6, '\0');
    PutLe32(b, 0, 0x9AC6CDD7u);
    PutLe16(b, 6, std::uint16_t(left));
    PutLe16(b, 8, std::uint16_t(top));
    PutLe16(b, 10, std::uint16_t(right));
    PutLe16(b, 12, std::uint16_t(bottom));
    PutLe16(b, 14, unitsPerInch);
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the ten low-byte-first 16-bit words in bytes 0 to 19, all written
    // above. Words still zero leave it unchanged.
    for (int i = 0; i < 10; ++i)
        checksum ^= std::uint16_t(std::uint8_t(b[2 * i]) | (std::uint8_t(b[2 * i + 1]) << 8));
    // Flipping the lowest bit guarantees that validChecksum = false stores a value differing from
    // the computed one.
    PutLe16(b, 20, validChecksum ? checksum : std::uint16_t(checksum ^ 1));
    PutLe16(b, 22, 1);   // memory metafile
    PutLe16(b, 24, 9);   // header words
    PutLe16(b, 26, 0x300);
    PutLe32(b, 28, 12);  // size in words
    PutLe32(b, 40, 3);   // end-of-file record
    return b;
}

AsUnprivilegedUser::AsUnprivilegedUser()
{
    // The effective ids, not the file-system ids: glibc changes those in every thread
    // of the process, so that work running on the program's worker threads (a list
    // load, a scan, a copy) meets the same rights as the test's own thread.
    if (::geteuid() == 0) {
        // setegid goes first, while the effective uid is still 0. If either call fails, changed_
        // stays false and the destructor restores nothing.
        changed_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
}

AsUnprivilegedUser::~AsUnprivilegedUser()
{
    if (changed_) {
        // The ids are restored in the reverse order of the constructor.
        if (::seteuid(0) != 0 || ::setegid(0) != 0)
            std::abort();
    }
}

}  // namespace quillet::test
