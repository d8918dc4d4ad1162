#pragma once
// The statistics window: the images of the loaded list (mode 0) or of the last scan of
// a folder with its subfolders (mode 1), by kind group and by standard square size,
// with the scan's time and counts; from mode 1 the per-folder table opens.
//
// The main window's two commands:
//     mnStatisticsClick(this, CurrentFolder(), <totals of the last load>);
//     mnStatisticsDirsClick(this, CurrentFolder(), <filter index 0..8>, <keeps the results>);

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QStringList>

#include "core/ImageListing.h"
#include "core/stats/FolderScan.h"
#include "ui/KavoWindow.h"

class QLabel;
class QLineEdit;

namespace quillet {

class Job;
class StatisticsTable;
class TKavoBitBtn;

enum StatisticsMode : int { smLoadedList = 0, smFolderScan = 1 };

class TfrmStat : public KavoWindow {
    Q_OBJECT

public:
    // folder: the list's or the scanned folder; totals serve mode 0, scan mode 1.
    TfrmStat(const OwnerFrame &owner, int mode, const std::string &folder, const ImageListTotals &totals,
             const ScanResults &scan, QWidget *parent = nullptr);

    void ApplyTexts() override;

    int mode() const { return mode_; }
    // The visible lines as plain text, top to bottom ("Scanning aborted" is a line of
    // its own at the end when shown).
    const QStringList &lineTexts() const { return lineTexts_; }
    StatisticsTable *groupTable() const { return tblGroups; }
    StatisticsTable *sizeTable() const { return tblSizes; }
    bool tablesShown() const { return tablesShown_; }
    QLineEdit *pathLine() const { return edPath; }
    TKavoBitBtn *infoButton() const { return btnInfo; }
    TKavoBitBtn *closeButton() const { return btnClose; }
    // The height of the window's content below the caption.
    int clientHeight() const { return clientHeight_; }

private:
    void FillLines(const ImageListTotals &totals, const ScanResults &scan);
    void FillTables(const GroupCountArray &groups,
                    const std::array<std::uint64_t, SizeClassCount> &classes);

    int mode_;
    bool infoVisible_ = false;
    bool tablesShown_ = false;
    int clientHeight_ = 0;
    ScanResults scan_;  // what the folder table shows
    QStringList lineTexts_;
    QLineEdit *edPath = nullptr;
    QWidget *pnlLines = nullptr;
    QWidget *pnlTables = nullptr;
    StatisticsTable *tblGroups = nullptr;
    StatisticsTable *tblSizes = nullptr;
    QWidget *pnlButtons = nullptr;
    TKavoBitBtn *btnInfo = nullptr;
    TKavoBitBtn *btnClose = nullptr;
};

// Shows the statistics window modally over opener (null: centred in the work area).
// Mode 0 shows totals of the list of folder; mode 1 shows scan. While the user is in
// another program, the window shows without taking the focus.
void ShowStatistics(QWidget *opener, int mode, const std::string &folder, const ImageListTotals &totals = {},
                    const ScanResults &scan = {});

// The "Statistics" command: the totals of the loaded list of currentFolder.
void mnStatisticsClick(QWidget *mainWindow, const std::string &currentFolder, const ImageListTotals &totals);

// The "Statistics by folders" command: scans currentFolder with all its subfolders for
// the kinds of the filter (0 all, 1..8 one group) on a job, under the progress window
// over mainWindow; when it ends (Stop ends it early), hands the results to keep, tells
// the user "Scanning is complete" when they left the program and came back meanwhile,
// then shows the statistics window in mode 1. The job belongs to mainWindow, which
// may cancel it (then nothing more happens).
Job *mnStatisticsDirsClick(QWidget *mainWindow, const std::string &currentFolder, int filterIndex,
                           std::function<void(const ScanResults &)> keep = {});

}  // namespace quillet
