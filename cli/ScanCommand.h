#pragma once
// quillet-scan: the image rows of one folder, as the main list shows them, on stdout.

#include <cstdio>

namespace quillet {

// Exit status 0 on success, 2 on bad usage or a folder that cannot be read.
int RunScanCommand(int argc, char **argv, std::FILE *out, std::FILE *err);

}  // namespace quillet
