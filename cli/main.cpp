#include <cstdio>

#include "cli/ScanCommand.h"

int main(int argc, char **argv)
{
    return quillet::RunScanCommand(argc, argv, stdout, stderr);
}
