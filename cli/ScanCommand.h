#pragma once
// quillet-scan: the image rows of one folder, as the main list shows them, on stdout.

#include <cstdio>

namespace quillet {

// Exit status 0 on success, 1 when some file or subfolder could not be read (each
// named on err), 2 on bad usage, a folder that cannot be read or a failed write.
int RunScanCommand(int argc, char **argv, std::FILE *out, std::FILE *err);

}  // namespace quillet
