#pragma once
// The About window's line about the computer: the parsing of what the system tells
// (os-release, the kernel release, /proc/cpuinfo) and the texts made of it.

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

namespace quillet {

// The value of `key` in os-release content: KEY=value lines, values optionally in
// double or single quotes, backslash escapes inside double quotes, comments with "#".
// Empty when the key is missing.
QString OsReleaseValue(const QByteArray &content, QByteArrayView key);

// PRETTY_NAME, or "Linux" (the os-release default) when the file does not set it.
QString OsReleasePrettyName(const QByteArray &content);

// The kernel release ("6.1.0-18-amd64") as version numbers and the text that follows.
struct KernelVersion {
    int major = 0;
    int minor = 0;
    int build = 0;      // the third number of the release
    QString suffix;     // what follows the numbers, the distribution's tag ("-18-amd64")
};
KernelVersion ParseKernelRelease(const QString &release);

// ",  6.1.0  -18-amd64": major, minor and build, then the suffix with blanks trimmed.
QString VersionLineText(const KernelVersion &version);

// The first processor's fields in /proc/cpuinfo that the About window uses.
struct CpuInfoFields {
    int x86Family = 0;    // "cpu family", 0 when not given
    double mhz = 0;       // "cpu MHz", 0 when not given
    bool hasTsc = false;  // "tsc" among the "flags"
};
CpuInfoFields ParseCpuInfo(const QByteArray &content);

// Processor type codes shown by the About window.
enum ProcessorType : int {
    ptUnknown = 0,
    ptIntel386 = 386,
    ptIntel486 = 486,
    ptIntelPentium = 586,
    ptMotorola821 = 821,
    ptIntelIA64 = 2200,
    ptMipsR4000 = 4000,
    ptAmdX8664 = 8664,
    ptHitachiSH3 = 10003,
    ptHitachiSH3E = 10004,
    ptHitachiSH4 = 10005,
    ptAlpha21064 = 21064,
};

// The type of a processor from the kernel's machine name (uname -m) and, for 32-bit
// x86, its cpuinfo family (3 for a 386, 4 for a 486, 5 and later count as Pentium).
int ProcessorTypeOfMachine(const QString &machine, int x86Family = 0);

// "Intel Pentium, ", "AMD_X8664, " ...; empty for a type not in the table.
QString ProcessorTypeText(int processorType);

// Whether the kernel's machine name is that of a 64-bit system.
bool IsMachine64Bit(const QString &machine);

// "64 bit, " or "32 bit, ".
QString BitnessText(bool is64Bit);

// Empty for one processor, else "4 CPU,".
QString ProcessorCountText(int count);

// "   2,600.00 MHz": the clock in kHz shown in MHz with two decimals and the locale's
// thousands separator; 0 (a failed measurement) shows as 0.
QString ClockText(double kiloHertz, const QLocale &locale = QLocale());

}  // namespace quillet
