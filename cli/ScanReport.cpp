#include "cli/ScanCommand.h"

#include <memory>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include "core/report/ReportDocument.h"
#include "core/stats/FolderReport.h"
#include "core/text/Language.h"

namespace quillet {

namespace {

// The report pads its numbers to widths measured in the table's mark font, and only Qt's
// font engine (QtGui) measures text as the window does. So --report, and only --report,
// starts a QGuiApplication on the "offscreen" platform: it needs no display. This file
// lives in quillet-scan-report alone, so that quillet-scan itself stays on QtCore. A
// QGuiApplication that already runs (a test) is used.
class FontEngine {
public:
    FontEngine()
    {
        if (!QCoreApplication::instance())
            own_ = std::make_unique<QGuiApplication>(argc_, const_cast<char **>(argv_));
    }
    bool Ready() const { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

private:
    int argc_ = 3;
    const char *argv_[4] = {"quillet-scan", "-platform", "offscreen", nullptr};
    std::unique_ptr<QGuiApplication> own_;
};

}  // namespace

std::string SaveScanReport(const ScanResults &scan, const std::string &path, bool rtf, const KindSet &kinds)
{
    FontEngine engine;
    if (!engine.Ready())
        return "cannot measure the report's text: this process runs without Qt's font engine";
    QFont markFont{QString::fromLatin1(ReportMarkFamily)};
    markFont.setPixelSize(ReportMarkPixels);
    markFont.setBold(ReportMarkBold);
    const QFontMetrics metrics(markFont);
    const ReportDocument report =
        FolderReportOfScan(scan, English, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); },
                           96, {}, kinds);
    QString error;
    if (!SaveReportFile(path, report, rtf, &error))
        return "cannot write the report \"" + path + "\": " + error.toStdString();
    return {};
}

int RunScanCommand(int argc, char **argv, std::FILE *out, std::FILE *err)
{
    return RunScanCommandWith(&SaveScanReport, argc, argv, out, err);
}

}  // namespace quillet
