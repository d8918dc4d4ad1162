// quillet-scan. The listing and the statistics need QtCore alone; only the report's
// text measuring needs QtGui, whose loading would double the start-up of every run. So
// this program links no QtGui, and a run that asks for --report becomes
// quillet-scan-report (the same command with the font engine) before it does anything.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

#include "cli/ScanCommand.h"

namespace {

bool AsksForReport(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            return false;
        if (arg == "--report" || arg.starts_with("--report="))
            return true;
        // The values of these options are never options themselves.
        if (arg == "--filter" || arg == "--sort" || arg == "--kinds" || arg == "--format" || arg == "--files-from")
            ++i;
    }
    return false;
}

// quillet-scan-report beside this program, or where an installation keeps it.
std::string ReportProgram()
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string folder(self, std::size_t(n));
    folder.erase(folder.rfind('/') + 1);
    for (const char *place : {"", "../libexec/quillet/"}) {
        std::string program = folder + place + "quillet-scan-report";
        if (::access(program.c_str(), X_OK) == 0)
            return program;
    }
    return {};
}

}  // namespace

int main(int argc, char **argv)
{
    if (AsksForReport(argc, argv)) {
        const std::string program = ReportProgram();
        if (!program.empty()) {
            argv[0] = const_cast<char *>("quillet-scan");
            ::execv(program.c_str(), argv);
        }
        std::fprintf(stderr, "quillet-scan: cannot write the report: quillet-scan-report is missing (%s)\n",
                     std::strerror(program.empty() ? ENOENT : errno));
        return 2;
    }
    return quillet::RunScanCommandWith(nullptr, argc, argv, stdout, stderr);
}
