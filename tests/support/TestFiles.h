#pragma once
// Small image files and folders written by the tests themselves.

#include <cstdint>
#include <string>

#include <QByteArray>
#include <QTemporaryDir>

namespace quillet::test {

// A temporary folder that unprivileged users may enter, so that tests which drop
// privileges still see it.
class Scratch {
public:
    Scratch();
    ~Scratch();  // removes everything, odd names and closed folders included
    std::string Path(const std::string &name = {}) const;  // folder + "/" + name
    std::string Write(const std::string &name, const QByteArray &bytes) const;
    std::string MakeFolder(const std::string &name) const;

private:
    QTemporaryDir dir_;
};

void WriteBytes(const std::string &path, const QByteArray &bytes);

QByteArray IcoBytes(std::uint8_t widthByte, std::uint8_t heightByte);
QByteArray BmpBytes(std::int32_t width, std::int32_t height);
QByteArray BmpCoreBytes(std::uint16_t width, std::uint16_t height);
QByteArray GifBytes(std::uint16_t width, std::uint16_t height, const char *version = "89a");
QByteArray PngBytes(std::uint32_t width, std::uint32_t height);
// A real JPEG made by libjpeg (grey), baseline or progressive.
QByteArray JpegBytes(int width, int height, bool progressive = false);
// A hand-made marker sequence: SOI, an APP0 segment, then a baseline frame header.
QByteArray JpegMarkersBytes(std::uint16_t width, std::uint16_t height);
// frame in 0.01 mm, bounds in device pixels (inclusive).
QByteArray EmfBytes(int frameLeft, int frameTop, int frameRight, int frameBottom, int boundsLeft = 0,
                    int boundsTop = 0, int boundsRight = 0, int boundsBottom = 0);
QByteArray WmfBytes(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                    std::uint16_t unitsPerInch, bool validChecksum = true);

// Drops the rights of root for its lifetime (the effective ids of every thread), so that
// a file with mode 000 cannot be opened even by root, also by work on worker threads.
// Does nothing for other users, who cannot open such a file anyway.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

private:
    bool changed_ = false;
};

}  // namespace quillet::test
