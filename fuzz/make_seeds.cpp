// Writes the seed corpus of each fuzz target into <folder>/<target>/: small valid files
// made by the tests' fixture functions, and the program's own cursors.
#include <cstdio>
#include <filesystem>
#include <string>

#include <QByteArray>
#include <QFile>

#include "tests/probe/ModernFixtures.h"
#include "tests/support/TestFiles.h"

using namespace quillet::test;
namespace fs = std::filesystem;

namespace {

// The corpus root from the command line. Seed joins it with the target name, so it must be set
// before the first Seed call.
fs::path output;

// Writes one seed as <output>/<target>/<name>. It creates the target's folder first, so no target
// needs any setup.
void Seed(const char *target, const std::string &name, const QByteArray &bytes)
{
    const fs::path folder = output / target;
    fs::create_directories(folder);
    WriteBytes((folder / name).string(), bytes);
}

QByteArray ReadFile(const fs::path &path)
{
    QFile file(QString::fromStdString(path.string()));
    // A file that cannot be opened becomes an empty seed rather than stopping the run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char **argv)
{
    // Takes exactly one argument, the corpus folder. Anything else prints the usage and exits with
    // 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
        return 2;
    }
    output = argv[1];

    // These are built once and reused: the probe and jpeg_header targets share the JPEGs, and
    // probe and metafile_header share the EMF and WMF.
    const QByteArray jpeg = JpegBytes(17, 9), progressive = JpegBytes(33, 20, true);
    const QByteArray emf = EmfBytes(0, 0, 2540, 1270), emfBounds = EmfBytes(0, 0, 0, 0, 0, 0, 63, 31);
    const QByteArray wmf = WmfBytes(0, 0, 1440, 720, 1440);

    // The probe target gets one file per format, so its mutations start from a valid header of
    // each kind.
    Seed("probe", "ico", IcoBytes(32, 0));
    Seed("probe", "bmp", BmpBytes(40, -30));
    Seed("probe", "bmp-core", BmpCoreBytes(12, 7));
    Seed("probe", "gif", GifBytes(300, 200));
    Seed("probe", "png", PngBytes(640, 480));
    Seed("probe", "jpg", jpeg);
    Seed("probe", "jpg-progressive", progressive);
    Seed("probe", "jpg-markers", JpegMarkersBytes(1024, 768));
    Seed("probe", "emf", emf);
    Seed("probe", "wmf", wmf);

    Seed("jpeg_header", "baseline", jpeg);
    Seed("jpeg_header", "progressive", progressive);
    Seed("jpeg_header", "markers", JpegMarkersBytes(5, 6));

    Seed("metafile_header", "emf-frame", emf);
    Seed("metafile_header", "emf-bounds", emfBounds);
    Seed("metafile_header", "wmf", wmf);

    // Each file in the cursor folder seeds a target by its extension: .ani files go to anicursor,
    // and every other file goes to cursor_image.
    for (const auto &entry : fs::directory_iterator(QUILLET_CURSOR_FOLDER)) {
        const std::string name = entry.path().filename().string();
        const QByteArray bytes = ReadFile(entry.path());
        if (entry.path().extension() == ".ani")
            Seed("anicursor", name, bytes);
        else
            Seed("cursor_image", name, bytes);
    }
    Seed("cursor_image", "ico-header", IcoBytes(16, 16));

    // The settings seeds cover LF and CRLF line ends, sections and keys in other cases, a comment,
    // a hex value and the smallest 32-bit integer on its own.
    Seed("settings", "options", "[Parameters]\nLanguage=1\nRunOne=0\nBeep=1\nLine=$1\n");
    Seed("settings", "crlf", "; Quillet\r\n[Other]\r\nkey = value\r\n\r\n[parameters]\r\nLANGUAGE = 0x0\r\n");
    Seed("settings", "number", "-2147483648");

    Seed("webp_header", "lossy", WebpLossyBytes(500, 300));
    Seed("webp_header", "lossless", WebpLosslessBytes(300, 7));
    Seed("webp_header", "extended", WebpExtendedBytes(77, 33));
    Seed("heif_header", "heic-rotated", HeifBytes({{1, 160, 120}, {2, 4032, 3024, 1}}, 2));
    Seed("heif_header", "avif-wide", HeifBytes({{70000, 64, 48, 3}}, 70000, {.Brand = "avif", .PitmVersion = 1, .IpmaVersion = 1, .WideIndexes = true}));
    Seed("heif_header", "meta-64-bit", HeifBytes({{1, 64, 48}}, 1, {.LargeMetaSize = true}));
    Seed("heif_header", "heic-clean-aperture", HeifBytes({{1, 124, 456, 1, 123, 1, 456, 1}}, 1));
    // 4,096 properties and 226,440 associations in a meta box of nearly 256 KiB.
    Seed("heif_header", "many-associations", HeifManyAssociationsBytes(4032, 3024));
    Seed("jxl_header", "small", JxlSmallBytes(64, 48));
    Seed("jxl_header", "large", JxlLargeBytes(8000, 200000, 1, 2));
    Seed("jxl_header", "ratio", JxlRatioBytes(1080, 5, false));
    Seed("jxl_header", "turned", JxlLargeBytes(500, 300, 0, 0, 6));
    Seed("jxl_header", "jxlc", JxlContainerBytes(JxlLargeBytes(500, 300, 0, 0), false));
    Seed("jxl_header", "jxlp", JxlContainerBytes(JxlSmallBytes(8, 16), true, IsoBox("Exif", QByteArray(40, '\0'))));
    // The sizes above 65535 need the LONG-wide fields, since a TIFF SHORT holds only 16 bits.
    Seed("tiff_header", "le-short", TiffBytes(false, false, 640, 480, TiffValue::Short));
    Seed("tiff_header", "be-long", TiffBytes(true, false, 70000, 100000, TiffValue::Long));
    Seed("tiff_header", "bigtiff-long8", TiffBytes(true, true, 90000, 3, TiffValue::Long8));
    // The SVG seeds cover length units in width and height, a DOCTYPE with an internal subset,
    // UTF-16 with a byte-order mark, character references, and a percentage width with a viewBox.
    Seed("svg_header", "units", "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY w \"9\"> ]>\n<!-- c -->"
                                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1.5e1mm\" height='.5in'><rect width=\"1\"/></svg>");
    // The explicit length of 56 (two BOM bytes plus 27 UTF-16 units) keeps the embedded zero
    // bytes, where the constructor would otherwise stop at the first one.
    Seed("svg_header", "utf16", QByteArray("\xff\xfe<\0s\0v\0g\0 \0w\0i\0d\0t\0h\0=\0'\0\x33\0'\0 \0h\0e\0i\0g\0h\0t\0=\0'\0\x34\0'\0/\0>\0", 56));
    Seed("svg_header", "references", "<!DOCTYPE svg [ <?pi it's?> ]><svg width='&#49;20' height=\"&#x33;0\"/>");
    Seed("svg_header", "viewbox", "<svg width=\"100%\" height=\"30\" viewBox=\"0,0,40,20\"/>");
    return 0;
}
