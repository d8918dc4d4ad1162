/*
 * Gathers the facts the About window shows about the computer. Each fact comes from its source in
 * SystemInformationSources when that source is set, and from the system when it is not. Files are
 * read whole through ReadRegularFile and parsed by the SystemInfoText helpers. The clock is
 * measured by timing the time-stamp counter against a steady clock.
 */
#include "platform/sysinfo/SystemInformation.h"

#include <chrono>
#include <thread>

#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include <QFile>
#include <QStandardPaths>

#include "core/about/SystemInfoText.h"
#include "core/io/RegularFile.h"

namespace quillet {

namespace {

// /proc files say they are empty and are read to their end; 4 MiB holds the processor
// list of the largest machines.
bool ReadWholeFile(const QString &path, QByteArray &content)
{
    // 4 << 20 bytes is the 4 MiB cap; any outcome other than Read gives false and leaves content
    // as it was.
    BoundedRead read = ReadRegularFile(QFile::encodeName(path).toStdString(), 4 << 20);
    if (read.Outcome != BoundedRead::Read)
        return false;
    content = std::move(read.Bytes);
    return true;
}

UnameFields SystemUname()
{
    utsname names{};
    // On failure both fields stay empty.
    if (::uname(&names) != 0)
        return {};
    return {QString::fromLocal8Bit(names.release), QString::fromLocal8Bit(names.machine)};
}

long SystemProcessorCount() { return ::sysconf(_SC_NPROCESSORS_ONLN); }

}  // namespace

double MeasureCpuSpeed()
{
#if defined(__x86_64__) || defined(__i386__)
    using Clock = std::chrono::steady_clock;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Clock::time_point startTime = Clock::now();
    const unsigned long long startTicks = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const unsigned long long endTicks = __rdtsc();
    const double elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - startTime).count();
    // Divided by the time that really passed: a sleep can last longer than asked.
    if (endTicks <= startTicks || elapsedMs <= 0)
        return 0;
    // Ticks per millisecond are kHz: 750,000,000 ticks over 250 ms give 3,000,000 kHz, that is 3
    // GHz.
    return double(endTicks - startTicks) / elapsedMs;
#else
    return 0;
#endif
}

SystemInformation ReadSystemInformation(const SystemInformationSources &sources)
{
    SystemInformation info;
    QByteArray content;
    // content is reused by all the reads below; only the first readable os-release is parsed.
    for (const QString &path : sources.osReleaseFiles) {
        if (ReadWholeFile(path, content)) {
            info.productName = OsReleasePrettyName(content);
            break;
        }
    }

    const UnameFields names = sources.uname ? sources.uname() : SystemUname();
    info.kernelRelease = names.release;
    info.machine = names.machine;
    info.is64Bit = IsMachine64Bit(names.machine);

    CpuInfoFields cpu;
    if (ReadWholeFile(sources.cpuInfoFile, content))
        cpu = ParseCpuInfo(content);
    info.processorType = ProcessorTypeOfMachine(names.machine, cpu.x86Family);

    const long count = sources.processorCount ? sources.processorCount() : SystemProcessorCount();
    // sysconf gives -1 on error; any count below 1 is reported as 1.
    info.processorCount = count >= 1 ? int(count) : 1;

    // A set clock source replaces the measurement, which otherwise blocks for about 260 ms; when
    // the clock is 0 or less, a cpuinfo "cpu MHz" of 2400 gives 2,400,000 kHz.
    info.clockKiloHertz = sources.clockKiloHertz ? sources.clockKiloHertz() : MeasureCpuSpeed();
    // Without a time-stamp counter the kernel's own figure is the best there is.
    if (info.clockKiloHertz <= 0)
        info.clockKiloHertz = cpu.mhz * 1000.0;
    return info;
}

QStringList SystemInformationTools()
{
    return {QStringLiteral("hardinfo"), QStringLiteral("hardinfo2"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("plasma-systemmonitor"),
            QStringLiteral("ksysguard"), QStringLiteral("mate-system-monitor"),
            QStringLiteral("xfce4-taskmanager")};
}

QString FindSystemInformationTool(const QStringList &tools, const QStringList &searchPath)
{
    for (const QString &tool : tools) {
        // An empty searchPath makes Qt search the PATH; the first tool in the list that is found
        // wins, even if a later one sits in an earlier folder.
        const QString path = QStandardPaths::findExecutable(tool, searchPath);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

}  // namespace quillet
