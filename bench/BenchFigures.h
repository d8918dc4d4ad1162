#pragma once
// What the in-process benchmarks print besides times: the median and spread of a set of
// runs, and the process's memory as /proc/self/status tells it.
#include <algorithm>
#include <vector>

#include <QByteArray>
#include <QFile>

namespace bench {

// The median and the spread of a set of ratios or times.
struct Spread {
    double Median = 0, Min = 0, Max = 0;
};

inline Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// A "Vm...:" line of /proc/self/status in megabytes: VmRSS is the resident memory now,
// VmHWM its peak since the start or since ResetPeak.
inline double StatusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong() / 1024.0;
    }
    return -1;
}

// Starts VmHWM again from the resident memory now.
inline void ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

}  // namespace bench
