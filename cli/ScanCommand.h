#pragma once
// quillet-scan: the image rows of one folder, as the main list shows them, on stdout.

#include <cstdio>
#include <string>

#include "core/kinds/ImageKinds.h"

namespace quillet {

struct ScanResults;

// Builds the report of scan as the statistics-by-folders window does on a screen of 96
// pixels per inch and writes it to path (RTF or plain text). Returns an error text,
// empty on success.
using ScanReportWriter = std::string (*)(const ScanResults &scan, const std::string &path, bool rtf,
                                         const KindSet &kinds);

// Exit status 0 on success, 1 when some file or subfolder could not be read (each
// named on err), 2 on bad usage, a folder that cannot be read or a failed write.
// writeReport serves --report; without one, --report fails with a message. The kinds,
// their names and marks are those of table.
int RunScanCommandWith(ScanReportWriter writeReport, int argc, char **argv, std::FILE *out, std::FILE *err,
                       KindTable table = ImageKindTable());

// The text of --help, its kinds, marks and columns those of table.
std::string ScanHelpText(KindTable table = ImageKindTable());

// With the report writer of Qt's font engine (QtGui): the library quillet_scan_command.
std::string SaveScanReport(const ScanResults &scan, const std::string &path, bool rtf, const KindSet &kinds);
int RunScanCommand(int argc, char **argv, std::FILE *out, std::FILE *err);

}  // namespace quillet
