#pragma once
// The check of the program's own file at start: the digest the build sealed into it
// against the digest of the file as it is now (ExecutableDigest.h says which bytes count).

#include <cstdint>
#include <string>

#include <QByteArray>
#include <QString>

namespace quillet {

// The section that holds the program's digest slot; the build finds it by this name.
inline constexpr char DigestSectionName[] = ".quillet_digest";

struct IntegrityVerdict {
    enum Outcome : std::uint8_t {
        Intact,      // the sealed digest matches
        Changed,     // it does not, or the slot holds no digest
        Unreadable,  // the file cannot be read as the executable it should be
    };
    Outcome What = Unreadable;
    QString Detail;     // why it failed, as a phrase: "its digest does not match"
    QByteArray Digest;  // the digest computed, when there is one

    bool intact() const { return What == Intact; }
};

// The executable at path, its digest slot at virtual address slotAddress. The file is
// opened as every reader opens a file: a regular file only, non-blocking, bounded reads.
IntegrityVerdict CheckExecutable(const std::string &path, std::uint64_t slotAddress);

// The running program: /proc/self/exe, its slot found from the slot's own address.
IntegrityVerdict CheckRunningProgram();

// The path the running program was started from, for messages ("/usr/bin/quillet").
QString RunningProgramPath();

// Writes the digest of the executable at path into its slot, found by DigestSectionName.
// An empty string on success, otherwise what went wrong.
QString SealExecutable(const std::string &path);

// The line `quillet --self-check` prints for a verdict on the file at path.
QString SelfCheckReport(const IntegrityVerdict &verdict, const QString &path);

}  // namespace quillet
