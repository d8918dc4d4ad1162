// quillet-scan-report: quillet-scan with the report's font engine, which quillet-scan
// runs in its own place for --report.
#include <cstdio>

#include "cli/ScanCommand.h"

int main(int argc, char **argv)
{
    return quillet::RunScanCommand(argc, argv, stdout, stderr);
}
