/*
 * Computes a SHA-256 digest over the file bytes of an ELF file's loaded segments, with some byte
 * ranges zeroed so their contents do not enter the digest. ReadExecutableLayout checks the ELF
 * header and program header table. It records the PT_LOAD segments plus the header fields that
 * describe the section table. FindSectionAddress looks a section up by name and gives its virtual
 * address, which SlotOffsetOfAddress maps to a file offset inside a segment.
 * ComputeExecutableDigest hashes the segments of a layout with those header fields and the slot at
 * the given offset zeroed, and ReadDigestSlot reads the stored slot bytes.
 */
#include "core/integrity/ExecutableDigest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <elf.h>
#include <gcrypt.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/io/RegularFile.h"

namespace quillet {

namespace {

// Program and section header tables larger than this are not read.
constexpr std::uint64_t maximumHeaderEntries = 4096;
// The digest reads the segments in blocks of this size.
constexpr std::size_t blockSize = std::size_t(1) << 20;

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// SHA-256 from libgcrypt, which must be told the version it is used with before its
// first use (a repeated call is harmless).
class Sha256 {
public:
    Sha256()
    {
        // The function-local static runs gcry_check_version once per process, on the first
        // construction; if it fails, no handle is opened and valid() stays false.
        static const bool initialised = gcry_check_version(GCRYPT_VERSION) != nullptr;
        // A failed gcry_md_open also leaves handle_ null, so valid() must be tested before add()
        // or result().
        if (initialised && gcry_md_open(&handle_, GCRY_MD_SHA256, 0) != 0)
            handle_ = nullptr;
    }
    ~Sha256() { gcry_md_close(handle_); }
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    bool valid() const { return handle_ != nullptr; }
    void add(const void *bytes, std::size_t count) { gcry_md_write(handle_, bytes, count); }
    QByteArray result()
    {
        // gcry_md_read points into the handle's own storage; the QByteArray copies DigestSize
        // bytes out before the destructor closes the handle.
        const auto *digest = gcry_md_read(handle_, GCRY_MD_SHA256);
        return QByteArray(reinterpret_cast<const char *>(digest), qsizetype(DigestSize));
    }

private:
    gcry_md_hd_t handle_ = nullptr;
};

bool ReadExactlyAt(int fd, void *buffer, std::size_t count, std::uint64_t offset)
{
    // A short read (end of file) and an error both give false.
    return ReadFullyAt(fd, buffer, count, offset) == ssize_t(count);
}

// Field reader for either byte order.
class Fields {
public:
    Fields(const unsigned char *bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
    // Reads width bytes from at as one unsigned number, with no bounds check, so callers keep at +
    // width inside the buffer. Example: bytes 34 12 with width 2 give 0x1234 little-endian and
    // 0x3412 big-endian.
    std::uint64_t get(std::size_t at, std::size_t width) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t index = bigEndian_ ? at + i : at + width - 1 - i;
            value = (value << 8) | bytes_[index];
        }
        return value;
    }

private:
    const unsigned char *bytes_;
    bool bigEndian_;
};

// Where the fields the digest needs sit in either class of ELF file.
struct ClassShape {
    std::size_t headerSize;
    // The two e_*off widths are 4 or 8 by class, while e_phentsize, e_phnum, e_shentsize, e_shnum
    // and e_shstrndx are read with width 2 in both classes.
    std::size_t phoffAt, phoffWidth, shoffAt, shoffWidth, phentsizeAt, phnumAt, shentsizeAt, shnumAt, shstrndxAt;
    std::size_t programHeaderSize;
    // pWordWidth is the width of p_offset, p_vaddr and p_filesz; p_type is always read as 4 bytes.
    std::size_t pTypeAt, pOffsetAt, pVaddrAt, pFileszAt, pWordWidth;
    std::size_t sectionHeaderSize;
    // shWordWidth covers sh_addr, sh_offset and sh_size; sh_name and sh_type are always read as 4
    // bytes.
    std::size_t shNameAt, shTypeAt, shAddrAt, shOffsetAt, shSizeAt, shWordWidth;
};

constexpr ClassShape shape64{sizeof(Elf64_Ehdr),
                             offsetof(Elf64_Ehdr, e_phoff), 8, offsetof(Elf64_Ehdr, e_shoff), 8,
                             offsetof(Elf64_Ehdr, e_phentsize), offsetof(Elf64_Ehdr, e_phnum),
                             offsetof(Elf64_Ehdr, e_shentsize), offsetof(Elf64_Ehdr, e_shnum),
                             offsetof(Elf64_Ehdr, e_shstrndx),
                             sizeof(Elf64_Phdr),
                             offsetof(Elf64_Phdr, p_type), offsetof(Elf64_Phdr, p_offset),
                             offsetof(Elf64_Phdr, p_vaddr), offsetof(Elf64_Phdr, p_filesz), 8,
                             sizeof(Elf64_Shdr),
                             offsetof(Elf64_Shdr, sh_name), offsetof(Elf64_Shdr, sh_type),
                             offsetof(Elf64_Shdr, sh_addr), offsetof(Elf64_Shdr, sh_offset),
                             offsetof(Elf64_Shdr, sh_size), 8};

constexpr ClassShape shape32{sizeof(Elf32_Ehdr),
                             offsetof(Elf32_Ehdr, e_phoff), 4, offsetof(Elf32_Ehdr, e_shoff), 4,
                             offsetof(Elf32_Ehdr, e_phentsize), offsetof(Elf32_Ehdr, e_phnum),
                             offsetof(Elf32_Ehdr, e_shentsize), offsetof(Elf32_Ehdr, e_shnum),
                             offsetof(Elf32_Ehdr, e_shstrndx),
                             sizeof(Elf32_Phdr),
                             offsetof(Elf32_Phdr, p_type), offsetof(Elf32_Phdr, p_offset),
                             offsetof(Elf32_Phdr, p_vaddr), offsetof(Elf32_Phdr, p_filesz), 4,
                             sizeof(Elf32_Shdr),
                             offsetof(Elf32_Shdr, sh_name), offsetof(Elf32_Shdr, sh_type),
                             offsetof(Elf32_Shdr, sh_addr), offsetof(Elf32_Shdr, sh_offset),
                             offsetof(Elf32_Shdr, sh_size), 4};

// The ELF header of fd: its bytes, its shape and byte order. Null shape when fd is not
// an ELF file this reader knows.
struct Header {
    // Sized for the larger 64-bit header, so one buffer serves both classes; bytes past the end of
    // a short file stay zero.
    unsigned char bytes[sizeof(Elf64_Ehdr)] = {};
    const ClassShape *shape = nullptr;
    bool bigEndian = false;
    QString error;
};

Header ReadHeader(int fd)
{
    Header header;
    // The ELF header is at offset 0. A negative result is an error, and a short one is judged by
    // the checks below.
    const ssize_t got = ReadFullyAt(fd, header.bytes, sizeof header.bytes, 0);
    if (got < 0) {
        header.error = QStringLiteral("it cannot be read (%1)").arg(ErrorText(errno));
        return header;
    }
    // Fewer than EI_NIDENT bytes cannot hold the identification, so the magic is compared only
    // once that much was read.
    if (got < EI_NIDENT || std::memcmp(header.bytes, ELFMAG, SELFMAG) != 0) {
        header.error = QStringLiteral("it is not an ELF file");
        return header;
    }
    const unsigned char fileClass = header.bytes[EI_CLASS];
    const unsigned char data = header.bytes[EI_DATA];
    if ((fileClass != ELFCLASS32 && fileClass != ELFCLASS64) || (data != ELFDATA2LSB && data != ELFDATA2MSB)) {
        header.error = QStringLiteral("it is not an ELF file");
        return header;
    }
    const ClassShape *shape = fileClass == ELFCLASS64 ? &shape64 : &shape32;
    // The class is known, but the file ends before the full header of that class.
    if (std::size_t(got) < shape->headerSize) {
        header.error = QStringLiteral("it is cut short");
        return header;
    }
    header.shape = shape;
    header.bigEndian = data == ELFDATA2MSB;
    return header;
}

}  // namespace

LayoutRead ReadExecutableLayout(int fd)
{
    LayoutRead result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.Error = QStringLiteral("it cannot be read (%1)").arg(ErrorText(errno));
        return result;
    }
    // Checked before anything is read, so every later size comparison works against a file no
    // larger than MaximumExecutableSize.
    if (std::uint64_t(info.st_size) > MaximumExecutableSize) {
        result.Error = QStringLiteral("it is larger than %1 bytes").arg(MaximumExecutableSize);
        return result;
    }
    const Header header = ReadHeader(fd);
    if (!header.shape) {
        result.Error = header.error;
        return result;
    }
    const ClassShape &shape = *header.shape;
    const Fields fields(header.bytes, header.bigEndian);
    const std::uint64_t tableOffset = fields.get(shape.phoffAt, shape.phoffWidth);
    const std::uint64_t entrySize = fields.get(shape.phentsizeAt, 2);
    const std::uint64_t entries = fields.get(shape.phnumAt, 2);
    const std::uint64_t fileSize = std::uint64_t(info.st_size);
    // e_phentsize may exceed the struct size, with the extra bytes skipped, but never be smaller,
    // which keeps every Fields read inside its entry.
    if (entries == 0 || entries > maximumHeaderEntries || entrySize < shape.programHeaderSize) {
        result.Error = QStringLiteral("its program headers cannot be read");
        return result;
    }
    // Compared by subtraction so a huge e_phoff cannot wrap around. The product cannot overflow,
    // because entries is at most 4096 and entrySize fits in 16 bits.
    if (tableOffset > fileSize || entries * entrySize > fileSize - tableOffset) {
        result.Error = QStringLiteral("it is cut short");
        return result;
    }
    std::vector<unsigned char> table(entries * entrySize);
    if (!ReadExactlyAt(fd, table.data(), table.size(), tableOffset)) {
        result.Error = QStringLiteral("its program headers cannot be read");
        return result;
    }

    ExecutableLayout layout;
    layout.FileSize = fileSize;
    std::uint64_t mapped = 0;
    // Segments are kept in table order, which is the order the digest hashes them in. A PT_LOAD
    // entry with FileSize 0 is kept but adds no bytes.
    for (std::uint64_t i = 0; i < entries; ++i) {
        const Fields entry(table.data() + i * entrySize, header.bigEndian);
        if (entry.get(shape.pTypeAt, 4) != PT_LOAD)
            continue;
        LoadedSegment segment;
        segment.Offset = entry.get(shape.pOffsetAt, shape.pWordWidth);
        segment.FileSize = entry.get(shape.pFileszAt, shape.pWordWidth);
        segment.Address = entry.get(shape.pVaddrAt, shape.pWordWidth);
        // The same wrap-free form as the table check, on p_offset and p_filesz; only the
        // file-backed part of a segment is recorded.
        if (segment.Offset > fileSize || segment.FileSize > fileSize - segment.Offset) {
            result.Error = QStringLiteral("it is cut short (a loaded segment runs past its end)");
            return result;
        }
        // Segments do not overlap in a linked file; a forged one could make the digest
        // read the same bytes over and over.
        mapped += segment.FileSize;
        // This bounds the total rather than testing exact overlap. With a 1000-byte file, two
        // 600-byte segments (1200) pass, while three 800-byte ones (2400) are refused.
        if (mapped > 2 * fileSize) {
            result.Error = QStringLiteral("its loaded segments overlap");
            return result;
        }
        layout.Segments.push_back(segment);
    }
    if (layout.Segments.empty()) {
        result.Error = QStringLiteral("it has no loaded segment");
        return result;
    }
    // These are the offsets of e_shoff, e_shentsize, e_shnum and e_shstrndx in the header. Because
    // the header begins at file offset 0, they are also file offsets, and ComputeExecutableDigest
    // zeroes them wherever a segment covers them.
    layout.SectionTableFields = {
        {shape.shoffAt, shape.shoffWidth},
        {shape.shentsizeAt, 2},
        {shape.shnumAt, 2},
        {shape.shstrndxAt, 2},
    };
    result.Layout = std::move(layout);
    return result;
}

std::optional<std::uint64_t> SlotOffsetOfAddress(const ExecutableLayout &layout, std::uint64_t address)
{
    for (const LoadedSegment &segment : layout.Segments) {
        // FileSize >= DigestSize is tested first so the subtraction cannot underflow, and the slot
        // must fit wholly in the file-backed part. Example: Address 0x400000 and Offset 0x1000 map
        // address 0x401010 to 0x2010. The first segment that holds the slot wins.
        if (address >= segment.Address && segment.FileSize >= DigestSize &&
            address - segment.Address <= segment.FileSize - DigestSize)
            return segment.Offset + (address - segment.Address);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> FindSectionAddress(int fd, const char *name, std::uint64_t size)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    const std::uint64_t fileSize = std::uint64_t(info.st_size);
    const Header header = ReadHeader(fd);
    if (!header.shape)
        return std::nullopt;
    const ClassShape &shape = *header.shape;
    const Fields fields(header.bytes, header.bigEndian);
    const std::uint64_t tableOffset = fields.get(shape.shoffAt, shape.shoffWidth);
    const std::uint64_t entrySize = fields.get(shape.shentsizeAt, 2);
    const std::uint64_t entries = fields.get(shape.shnumAt, 2);
    const std::uint64_t namesIndex = fields.get(shape.shstrndxAt, 2);
    // The same table checks as for program headers, plus e_shstrndx must name an entry inside the
    // table.
    if (entries == 0 || entries > maximumHeaderEntries || entrySize < shape.sectionHeaderSize ||
        namesIndex >= entries || tableOffset > fileSize || entries * entrySize > fileSize - tableOffset)
        return std::nullopt;
    std::vector<unsigned char> table(entries * entrySize);
    if (!ReadExactlyAt(fd, table.data(), table.size(), tableOffset))
        return std::nullopt;

    // The entry at e_shstrndx describes the section name string table, and each sh_name is an
    // offset into it.
    const Fields names(table.data() + namesIndex * entrySize, header.bigEndian);
    const std::uint64_t namesOffset = names.get(shape.shOffsetAt, shape.shWordWidth);
    const std::uint64_t namesSize = names.get(shape.shSizeAt, shape.shWordWidth);
    const std::size_t nameLength = std::strlen(name);
    std::vector<char> wanted(nameLength + 1);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const Fields section(table.data() + i * entrySize, header.bigEndian);
        const std::uint64_t nameAt = section.get(shape.shNameAt, 4);
        // The name and its terminating NUL must lie inside the string table.
        if (nameAt >= namesSize || namesSize - nameAt < nameLength + 1)
            continue;
        // Reading and comparing nameLength + 1 bytes, NUL included, means ".data" does not match
        // ".data.rel". A read past the end of the file just skips that section.
        if (!ReadExactlyAt(fd, wanted.data(), wanted.size(), namesOffset + nameAt))
            continue;
        if (std::memcmp(wanted.data(), name, nameLength + 1) != 0)
            continue;
        // Only the first section with that name counts. If it is not SHT_PROGBITS or is smaller
        // than size, the search ends without a result. The value returned is a virtual address,
        // not a file offset.
        if (section.get(shape.shTypeAt, 4) != SHT_PROGBITS || section.get(shape.shSizeAt, shape.shWordWidth) < size)
            return std::nullopt;
        return section.get(shape.shAddrAt, shape.shWordWidth);
    }
    return std::nullopt;
}

DigestRead ComputeExecutableDigest(int fd, const ExecutableLayout &layout, std::uint64_t slotOffset)
{
    DigestRead result;
    // Zeroing the slot's own bytes makes the digest the same whether the slot holds zeros or a
    // stored digest. The same holds for the section table fields.
    std::vector<ByteRange> zeroed = layout.SectionTableFields;
    zeroed.push_back({slotOffset, DigestSize});

    Sha256 hash;
    if (!hash.valid()) {
        result.Error = QStringLiteral("no SHA-256 (libgcrypt) to compute its digest with");
        return result;
    }
    std::vector<char> block(blockSize);
    for (const LoadedSegment &segment : layout.Segments) {
        std::uint64_t done = 0;
        while (done < segment.FileSize) {
            const std::uint64_t at = segment.Offset + done;
            // Blocks are at most 1 MiB, so a 2.5 MiB segment is read as 1, 1 and 0.5 MiB.
            const std::size_t count = std::size_t(std::min<std::uint64_t>(blockSize, segment.FileSize - done));
            const ssize_t got = ReadFullyAt(fd, block.data(), count, at);
            if (got < 0) {
                result.Error = QStringLiteral("it cannot be read (%1)").arg(ErrorText(errno));
                return result;
            }
            // Fewer bytes than the layout promised means the file no longer holds what
            // ReadExecutableLayout described.
            if (std::size_t(got) != count) {
                result.Error = QStringLiteral("it is cut short (a loaded segment runs past its end)");
                return result;
            }
            // Each zeroed range is clipped to this block, and only the buffer is cleared, never
            // the file. A range at 40 of size 8 in a block starting at 0 clears buffer bytes 40 to
            // 47. A range split across two blocks is cleared in both.
            for (const ByteRange &range : zeroed) {
                const std::uint64_t from = std::max(range.Offset, at);
                const std::uint64_t to = std::min(range.Offset + range.Size, at + count);
                if (from < to)
                    std::memset(block.data() + (from - at), 0, std::size_t(to - from));
            }
            // Segments are hashed back to back, so bytes shared by two segments enter the digest
            // twice.
            hash.add(block.data(), count);
            done += count;
        }
    }
    result.Digest = hash.result();
    return result;
}

QByteArray ReadDigestSlot(int fd, std::uint64_t offset)
{
    QByteArray slot(qsizetype(DigestSize), '\0');
    // A failed or short read gives an empty array, not DigestSize zeros.
    if (!ReadExactlyAt(fd, slot.data(), DigestSize, offset))
        return {};
    return slot;
}

}  // namespace quillet
