#pragma once
// The facts the About window shows about the computer, read from the system: the
// distribution's name from os-release, the kernel's release and machine from uname,
// the processor from /proc/cpuinfo, the processor count from sysconf and the clock
// measured with the time-stamp counter. Every source can be replaced for tests.

#include <functional>

#include <QString>
#include <QStringList>

namespace quillet {

struct UnameFields {
    QString release;  // "6.1.0-18-amd64"
    QString machine;  // "x86_64"
};

struct SystemInformationSources {
    // os-release: the first file that can be read counts.
    QStringList osReleaseFiles{QStringLiteral("/etc/os-release"), QStringLiteral("/usr/lib/os-release")};
    QString cpuInfoFile = QStringLiteral("/proc/cpuinfo");
    std::function<UnameFields()> uname;          // default: uname(2)
    std::function<long()> processorCount;        // default: sysconf(_SC_NPROCESSORS_ONLN)
    // The measured clock in kHz (default: MeasureCpuSpeed); when it gives 0, cpuinfo's
    // "cpu MHz" stands in.
    std::function<double()> clockKiloHertz;
};

struct SystemInformation {
    QString productName;   // empty when no os-release file could be read
    QString kernelRelease;
    QString machine;
    int processorType = 0;  // a ProcessorType code, 0 when not in the table
    bool is64Bit = false;
    int processorCount = 1;
    double clockKiloHertz = 0;  // 0 when it could not be measured
};

SystemInformation ReadSystemInformation(const SystemInformationSources &sources = {});

// The clock of the processor in kHz, counted by the time-stamp counter over 250 ms;
// 0 on processors without one. Blocks for a quarter of a second.
double MeasureCpuSpeed();

// The system-information programs tried, in order of preference.
QStringList SystemInformationTools();

// The full path of the first of `tools` found on `searchPath` (the PATH when empty);
// empty when none is there.
QString FindSystemInformationTool(const QStringList &tools = SystemInformationTools(),
                                  const QStringList &searchPath = {});

}  // namespace quillet
