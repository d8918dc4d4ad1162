// How the probe's pool behaves on a folder: the readers it settles at, the threads it
// starts, its files per second, and the context switches and processor time it costs.
//   probe-levels [--readers N] FOLDER
// The folder's regular files are probed in listing order through the same pool the
// list and the scans use (readers chosen by ProbeReadersFor unless --readers is given).
// Prints one line: files, seconds, the levels held in order ("4 32 64"), the most
// readers working, threads started, voluntary and involuntary context switches of the
// whole process, and its user and system time.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/OrderedProbe.h"

using namespace quillet;

int main(int argc, char **argv)
{
    std::size_t readers = AutoProbeReaders;
    if (argc == 4 && std::strcmp(argv[1], "--readers") == 0) {
        readers = std::size_t(std::strtoul(argv[2], nullptr, 10));
        argv += 2;
        argc -= 2;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: probe-levels [--readers N] FOLDER\n");
        return 2;
    }
    timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const int fd = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(::dup(fd)) : nullptr;
    if (!dir) {
        std::perror(argv[1]);
        return 2;
    }
    const auto folder = std::make_shared<const ProbeFolder>(fd, true);
    std::size_t files = 0, measured = 0;
    OrderedProbe probe(readers == AutoProbeReaders ? ProbeReadersFor(fd) : readers, [&](ProbedFile &file) {
        ++files;
        measured += file.Size.Width > 0;
    });
    while (const dirent *entry = ::readdir(dir))
        if (entry->d_type == DT_REG && entry->d_name[0] != '.')
            probe.Add(folder, entry->d_name);
    probe.Drain();
    ::closedir(dir);
    timespec end;
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    std::string levels;
    std::size_t most = 0;
    for (const std::size_t level : probe.Levels()) {
        levels += (levels.empty() ? "" : " ") + std::to_string(level);
        most = std::max(most, level);
    }
    const double seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
    std::printf("files %zu measured %zu seconds %.4f levels [%s] most %zu last %zu threads %zu "
                "voluntary %ld involuntary %ld user %.4f system %.4f\n",
                files, measured, seconds, levels.c_str(), most, probe.Level(), probe.Threads(), usage.ru_nvcsw,
                usage.ru_nivcsw, double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) * 1e-6,
                double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6);
    return 0;
}
