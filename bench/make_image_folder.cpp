// Writes a folder of real image files of the eight listed kinds in several sizes, plus a
// few files of other kinds, for the scan benchmark. With --kinds all, the newer kinds
// (WebP, AVIF, HEIC, JPEG XL, TIFF, SVG) join them, encoded by Qt's plugins, ImageMagick
// and cjxl. Each kind and size is encoded once, into FOLDER.samples beside the folder,
// and the folder's files are hard links to those samples (copies where the file system
// has no links): written out, the 1024 x 768 bitmaps alone would make a million-file
// folder some 80 GB.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QImage Picture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 120, 230));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((seed * 91) % 360, 200, 180));
    p.drawEllipse(QRectF(width * 0.1, height * 0.1, width * 0.8, height * 0.8));
    return image;
}

QByteArray Encode(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (progressive)
        writer.setProgressiveScanWrite(true);
    writer.write(format == QByteArray("jpg") ? image.convertToFormat(QImage::Format_RGB32) : image);
    return bytes;
}

void Le16(QByteArray &b, std::uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void Le32(QByteArray &b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// GIF with an 8-colour table and LZW data of clear codes only (9-bit codes 256 then
// literals), enough for any reader to accept.
QByteArray Gif(int width, int height)
{
    QByteArray b("GIF89a");
    Le16(b, std::uint16_t(width));
    Le16(b, std::uint16_t(height));
    b.append(char(0xF2)).append('\0').append('\0');
    for (int i = 0; i < 8; ++i)
        b.append(char(i * 32)).append(char(255 - i * 32)).append(char(128));
    b.append(',');
    Le16(b, 0);
    Le16(b, 0);
    Le16(b, std::uint16_t(width));
    Le16(b, std::uint16_t(height));
    b.append('\0');
    b.append(char(3));  // LZW minimum code size: codes start at 4 bits
    // Each pixel: a clear code (8) then the literal (4 bits each), so the code size
    // never grows.
    QByteArray data;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= std::uint32_t(code) << count;
        count += 4;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < width * height; ++i) {
        put(8);
        put(i % 8);
    }
    put(9);  // end of information
    if (count > 0)
        data.append(char(bits & 0xFF));
    for (int i = 0; i < data.size(); i += 255) {
        QByteArray block = data.mid(i, 255);
        b.append(char(block.size())).append(block);
    }
    b.append('\0').append(';');
    return b;
}

QByteArray Emf(int width, int height)
{
    QByteArray records;
    // EMR_RECTANGLE (43): a box over the whole picture.
    Le32(records, 43);
    Le32(records, 24);
    Le32(records, 0);
    Le32(records, 0);
    Le32(records, std::uint32_t(width - 1));
    Le32(records, std::uint32_t(height - 1));
    QByteArray b;
    const std::uint32_t total = 88 + std::uint32_t(records.size()) + 20;
    Le32(b, 1);
    Le32(b, 88);
    Le32(b, 0); Le32(b, 0); Le32(b, std::uint32_t(width - 1)); Le32(b, std::uint32_t(height - 1));
    Le32(b, 0); Le32(b, 0);
    Le32(b, std::uint32_t(width * 2540 / 96)); Le32(b, std::uint32_t(height * 2540 / 96));
    Le32(b, 0x464D4520);
    Le32(b, 0x10000);
    Le32(b, total);
    Le32(b, 3);
    Le16(b, 0); Le16(b, 0);
    Le32(b, 0); Le32(b, 0); Le32(b, 0);
    Le32(b, 1920); Le32(b, 1080); Le32(b, 508); Le32(b, 286);
    b.append(records);
    Le32(b, 14); Le32(b, 20); Le32(b, 0); Le32(b, 16); Le32(b, 20);
    return b;
}

QByteArray Wmf(int width, int height)
{
    QByteArray b;
    Le32(b, 0x9AC6CDD7u);
    Le16(b, 0);
    Le16(b, 0); Le16(b, 0); Le16(b, std::uint16_t(width * 15)); Le16(b, std::uint16_t(height * 15));
    Le16(b, 1440);
    Le32(b, 0);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= std::uint16_t(std::uint8_t(b[2 * i]) | (std::uint8_t(b[2 * i + 1]) << 8));
    Le16(b, checksum);
    Le16(b, 1); Le16(b, 9); Le16(b, 0x300); Le32(b, 9 + 7 + 3); Le16(b, 0); Le32(b, 7); Le16(b, 0);
    // META_RECTANGLE
    Le32(b, 7); Le16(b, 0x041B);
    Le16(b, std::uint16_t(height * 15)); Le16(b, std::uint16_t(width * 15)); Le16(b, 0); Le16(b, 0);
    Le32(b, 3); Le16(b, 0);
    return b;
}

// A picture in a format Qt does not write, through the encoder's command line: "convert"
// (ImageMagick) for AVIF and HEIC, "cjxl" for JPEG XL. Empty when the encoder fails.
QByteArray EncodeByTool(const QImage &image, const QString &extension)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.png"), target = dir.filePath("picture." + extension);
    if (!image.save(source))
        return {};
    QProcess tool;
    if (extension == "jxl")
        tool.start("cjxl", {source, target});
    else
        tool.start("convert", {source, target});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {};
    QFile file(target);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Svg(int width, int height, int seed)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                          "height=\"%2\" viewBox=\"0 0 %1 %2\"><ellipse cx=\"%3\" cy=\"%4\" rx=\"%3\" ry=\"%4\" "
                          "fill=\"hsl(%5, 60%, 50%)\"/></svg>\n")
        .arg(width).arg(height).arg(width / 2.0).arg(height / 2.0).arg((seed * 37) % 360)
        .toUtf8();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    bool moreKinds = false;
    int first = 1;  // the folder's argument
    if (argc > 2 && std::strcmp(argv[1], "--kinds") == 0) {
        if (std::strcmp(argv[2], "all") != 0 && std::strcmp(argv[2], "eight") != 0) {
            std::fprintf(stderr, "make-image-folder: --kinds takes eight or all\n");
            return 2;
        }
        moreKinds = std::strcmp(argv[2], "all") == 0;
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: make-image-folder [--kinds eight|all] FOLDER [COUNT]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[first]);
    const int count = argc > first + 1 ? std::atoi(argv[first + 1]) : 10000;
    QDir().mkpath(folder);

    const int sizes[][2] = {{16, 16}, {32, 32}, {48, 48}, {64, 48}, {256, 256}, {640, 480}, {1024, 768}};
    std::vector<const char *> kinds = {"ico", "bmp", "gif", "jpg", "jpeg", "png", "emf", "wmf"};
    if (moreKinds)
        kinds.insert(kinds.end(), {"webp", "avif", "heic", "jxl", "tif", "svg"});
    // Encode each kind and size once; the files are links to them under their own names.
    const QString sampleFolder = folder + QStringLiteral(".samples");
    QDir().mkpath(sampleFolder);
    std::vector<std::vector<QString>> samples(kinds.size());
    int seed = 0;
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (const auto &size : sizes) {
            int w = size[0], h = size[1];
            QString kind = kinds[k];
            QByteArray bytes;
            if (kind == "ico")
                bytes = Encode(Picture(std::min(w, 256), std::min(h, 256), ++seed), "ico");
            else if (kind == "bmp")
                bytes = Encode(Picture(w, h, ++seed), "bmp");
            else if (kind == "gif")
                bytes = Gif(std::min(w, 256), std::min(h, 256));
            else if (kind == "jpg") {
                ++seed;
                bytes = Encode(Picture(w, h, seed), "jpg", seed % 3 == 0);
            } else if (kind == "jpeg")
                bytes = Encode(Picture(w, h, ++seed), "jpg");
            else if (kind == "png")
                bytes = Encode(Picture(w, h, ++seed), "png");
            else if (kind == "emf")
                bytes = Emf(w, h);
            else if (kind == "wmf")
                bytes = Wmf(w, h);
            else if (kind == "webp")
                bytes = Encode(Picture(w, h, ++seed), "webp");
            else if (kind == "tif")
                bytes = Encode(Picture(w, h, ++seed), "tiff");
            else if (kind == "svg")
                bytes = Svg(w, h, ++seed);
            else
                bytes = EncodeByTool(Picture(w, h, ++seed), kind);
            if (bytes.isEmpty()) {
                std::fprintf(stderr, "make-image-folder: cannot encode %s (%dx%d)\n", qPrintable(kind), w, h);
                return 1;
            }
            const QString path = QStringLiteral("%1/%2x%3.%4").arg(sampleFolder).arg(w).arg(h).arg(kind);
            if (!WriteFile(path, bytes))
                return 1;
            samples[k].push_back(path);
        }
    }
    for (int i = 0; i < count; ++i) {
        size_t k = size_t(i) % kinds.size();
        const QString &sample = samples[k][size_t(i / int(kinds.size())) % samples[k].size()];
        const QString name = QStringLiteral("%1/image%2.%3").arg(folder).arg(i, 5, 10, QChar('0')).arg(kinds[k]);
        QFile::remove(name);
        if (::link(QFile::encodeName(sample).constData(), QFile::encodeName(name).constData()) != 0 &&
            !QFile::copy(sample, name)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    for (int i = 0; i < count / 100; ++i) {
        QFile file(QStringLiteral("%1/notes%2.txt").arg(folder).arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write("not an image\n");
    }
    std::printf("%d images in %s\n", count, qPrintable(folder));
    return 0;
}
