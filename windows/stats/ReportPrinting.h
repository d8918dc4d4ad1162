#pragma once
// The report laid out for printing: the same runs, tab stops and indents as the saved
// report, in a QTextDocument.

#include <memory>

#include "core/report/ReportDocument.h"

class QPrinter;
class QTextDocument;

namespace quillet {

std::unique_ptr<QTextDocument> ReportTextDocument(const ReportDocument &report);

// Prints the report with the job title "Quillet".
void PrintReport(const ReportDocument &report, QPrinter &printer);

}  // namespace quillet
