/*
 * Checks and seals the program's own executable. CheckExecutable opens the file as a regular file,
 * reads its ELF layout, turns the slot's virtual address into a file offset, then compares the
 * sealed bytes there with the digest computed over the loaded segments. SealExecutable takes the
 * same steps, but finds the slot's address from the section headers and writes the computed digest
 * into the slot in place. CheckRunningProgram passes /proc/self/exe and the slot's link-time
 * address, found by subtracting the main program's load bias from the slot's run-time address.
 * Each failure comes back as a phrase that fits after "because" in a message.
 */
#include "core/integrity/SelfCheck.h"

#include <cerrno>
#include <cstring>

#include <QFile>

#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include "core/integrity/ExecutableDigest.h"
#include "core/io/RegularFile.h"

// The program's digest slot, written by the build after linking, in a read-only section
// of its own so that the build can find it by name. The program only takes its address:
// the digest is read from the file, like everything else the check compares.
__attribute__((section(".quillet_digest"), used, aligned(32)))
const unsigned char QuilletDigestSlot[quillet::DigestSize] = {};

namespace quillet {

namespace {

// Opening this link reaches the running program's file, whatever path started it.
constexpr char runningProgram[] = "/proc/self/exe";

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A failed verdict carries no Digest: nothing was computed.
IntegrityVerdict Failure(IntegrityVerdict::Outcome outcome, const QString &detail)
{
    IntegrityVerdict verdict;
    verdict.What = outcome;
    verdict.Detail = detail;
    return verdict;
}

// Where the loader put the main program: the difference between its addresses at run
// time and the addresses its program headers give. The main program comes first.
int FirstObjectBias(struct dl_phdr_info *info, size_t, void *data)
{
    *static_cast<std::uintptr_t *>(data) = info->dlpi_addr;
    // A nonzero return stops dl_iterate_phdr after the first object, so only the main program's
    // bias is kept.
    return 1;
}

std::uint64_t OwnSlotAddress()
{
    std::uintptr_t bias = 0;
    dl_iterate_phdr(FirstObjectBias, &bias);
    // With the slot at 0x555555559000 at run time and a bias of 0x555555554000, this gives 0x5000,
    // the address the program headers use.
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(&QuilletDigestSlot[0]) - bias);
}

}  // namespace

IntegrityVerdict CheckExecutable(const std::string &path, std::uint64_t slotAddress)
{
    struct stat info {};
    const FileDescriptor file = OpenRegularFile(path, &info);
    if (!file.valid())
        return Failure(IntegrityVerdict::Unreadable, QStringLiteral("it cannot be opened (%1)").arg(ErrorText(errno)));
    const LayoutRead layout = ReadExecutableLayout(file.get());
    if (!layout.Layout)
        return Failure(IntegrityVerdict::Unreadable, layout.Error);
    const std::optional<std::uint64_t> slotOffset = SlotOffsetOfAddress(*layout.Layout, slotAddress);
    // The layout could be read, so a slot outside every segment's file data means the file is not
    // the one built: Changed, not Unreadable.
    if (!slotOffset)
        return Failure(IntegrityVerdict::Changed, QStringLiteral("its digest slot is not where the program has it"));
    const QByteArray sealed = ReadDigestSlot(file.get(), *slotOffset);
    if (sealed.isEmpty())
        return Failure(IntegrityVerdict::Unreadable, QStringLiteral("its digest slot cannot be read"));
    // The slot's own bytes count as zeros here, so writing the digest into it does not change the
    // digest.
    const DigestRead computed = ComputeExecutableDigest(file.get(), *layout.Layout, *slotOffset);
    if (computed.Digest.isEmpty())
        return Failure(IntegrityVerdict::Unreadable, computed.Error);

    IntegrityVerdict verdict;
    verdict.Digest = computed.Digest;
    // The array starts zeroed, so an all-zero slot is a build that was never sealed, and it is
    // reported as such rather than as a mismatch.
    if (sealed.count('\0') == sealed.size()) {
        verdict.What = IntegrityVerdict::Changed;
        verdict.Detail = QStringLiteral("it holds no digest");
    } else if (sealed != computed.Digest) {
        verdict.What = IntegrityVerdict::Changed;
        verdict.Detail = QStringLiteral("its digest does not match its contents");
    } else {
        verdict.What = IntegrityVerdict::Intact;
    }
    return verdict;
}

IntegrityVerdict CheckRunningProgram() { return CheckExecutable(runningProgram, OwnSlotAddress()); }

QString RunningProgramPath()
{
    // symLinkTarget is empty when the target cannot be read; the link's own name is shown then.
    const QString path = QFile::symLinkTarget(QString::fromLatin1(runningProgram));
    return path.isEmpty() ? QString::fromLatin1(runningProgram) : path;
}

QString SealExecutable(const std::string &path)
{
    const QString shown = QFile::decodeName(QByteArray::fromStdString(path));
    struct stat info {};
    const FileDescriptor file = OpenRegularFile(path, &info);
    if (!file.valid())
        return QStringLiteral("%1: cannot open it (%2)").arg(shown, ErrorText(errno));
    const LayoutRead layout = ReadExecutableLayout(file.get());
    if (!layout.Layout)
        return QStringLiteral("%1: %2").arg(shown, layout.Error);
    // Only sealing reads section headers; the check uses the slot's address instead.
    const std::optional<std::uint64_t> address = FindSectionAddress(file.get(), DigestSectionName, DigestSize);
    if (!address)
        return QStringLiteral("%1: no section %2 of %3 bytes").arg(shown, QLatin1String(DigestSectionName)).arg(DigestSize);
    const std::optional<std::uint64_t> slotOffset = SlotOffsetOfAddress(*layout.Layout, *address);
    if (!slotOffset)
        return QStringLiteral("%1: the section %2 is not in a loaded segment").arg(shown, QLatin1String(DigestSectionName));
    const DigestRead digest = ComputeExecutableDigest(file.get(), *layout.Layout, *slotOffset);
    if (digest.Digest.isEmpty())
        return QStringLiteral("%1: %2").arg(shown, digest.Error);

    // The file was checked as a regular file above; the slot is written in place.
    const FileDescriptor output(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!output.valid())
        return QStringLiteral("%1: cannot open it for writing (%2)").arg(shown, ErrorText(errno));
    ssize_t written;
    do
        written = ::pwrite(output.get(), digest.Digest.constData(), DigestSize, off_t(*slotOffset));
    while (written < 0 && errno == EINTR);
    // errno tells only of a failed pwrite, so a short write or a failed fsync is shown as EIO.
    if (written != ssize_t(DigestSize) || ::fsync(output.get()) != 0)
        return QStringLiteral("%1: cannot write the digest (%2)").arg(shown, ErrorText(written < 0 ? errno : EIO));
    return {};
}

QString SelfCheckReport(const IntegrityVerdict &verdict, const QString &path)
{
    if (verdict.intact())
        return QStringLiteral("quillet: %1 is intact (SHA-256 of its loaded segments %2)")
            .arg(path, QString::fromLatin1(verdict.Digest.toHex()));
    // Detail is a phrase, so it reads on after the colon.
    return QStringLiteral("quillet: %1 differs from the file that was built: %2").arg(path, verdict.Detail);
}

}  // namespace quillet
