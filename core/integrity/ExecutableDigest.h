#pragma once
// The digest of an ELF executable: SHA-256 over the bytes the loader maps (its PT_LOAD
// segments, in the order of the program headers), with the 32-byte digest slot and the
// ELF header's section-table fields counted as zeros. Symbols, debug information and
// anything appended lie outside those segments, so strip, objcopy --strip-debug and a
// split of the debug information leave the digest as it was; the section-table fields
// are the only bytes of a mapped segment that stripping rewrites, and the loader never
// reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

namespace quillet {

inline constexpr std::size_t DigestSize = 32;
// Larger executables are refused unread.
inline constexpr std::uint64_t MaximumExecutableSize = std::uint64_t(1) << 31;

struct LoadedSegment {
    std::uint64_t Offset = 0;   // in the file
    std::uint64_t FileSize = 0;
    std::uint64_t Address = 0;  // the segment's virtual address, before relocation
};

struct ByteRange {
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
};

// What the digest needs to know of an executable.
struct ExecutableLayout {
    std::uint64_t FileSize = 0;
    std::vector<LoadedSegment> Segments;
    // The ELF header's e_shoff, e_shentsize, e_shnum and e_shstrndx.
    std::vector<ByteRange> SectionTableFields;
};

struct LayoutRead {
    std::optional<ExecutableLayout> Layout;
    QString Error;  // why there is none, as a phrase: "it is not an ELF file"
};

// Reads the ELF header and program headers of the open file fd (32- or 64-bit, either
// byte order) with bounded reads. Every loaded segment must lie inside the file: one
// that runs past its end means a truncated file, and is an error.
LayoutRead ReadExecutableLayout(int fd);

// The file offset of the 32-byte slot at virtual address address, when it lies wholly
// in the file part of one loaded segment.
std::optional<std::uint64_t> SlotOffsetOfAddress(const ExecutableLayout &layout, std::uint64_t address);

// The virtual address of the section named name, read from the section headers (which
// only the build and the tests use: the running program knows where its slot is), when
// it is a section of at least size bytes that holds file data (a sanitizer may pad it).
std::optional<std::uint64_t> FindSectionAddress(int fd, const char *name, std::uint64_t size);

struct DigestRead {
    QByteArray Digest;  // DigestSize bytes; empty when the file could not be read
    QString Error;
};

// The digest of the open file fd as the header comment says, the slot at slotOffset.
DigestRead ComputeExecutableDigest(int fd, const ExecutableLayout &layout, std::uint64_t slotOffset);

// The DigestSize bytes at offset, or an empty array when they cannot be read.
QByteArray ReadDigestSlot(int fd, std::uint64_t offset);

}  // namespace quillet
