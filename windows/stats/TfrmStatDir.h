#pragma once
// The statistics-by-folders window: one row per scanned folder that holds images, with
// the number of images and a mark per kind group; a row's folder can be opened or its
// properties shown, a legend explains the marks, and the table can be saved as an RTF
// or plain-text report or printed.

#include <functional>
#include <memory>
#include <string>

#include "core/report/ReportDocument.h"
#include "core/stats/FolderScan.h"
#include "ui/KavoWindow.h"

class QMenu;
class QPrinter;
class QPushButton;
class QTreeWidget;
class QLabel;

namespace quillet {

class Job;

class TKavoBitBtn;

class TfrmStatDir : public KavoWindow {
    Q_OBJECT

public:
    explicit TfrmStatDir(const ScanResults &scan, QWidget *parent = nullptr);
    ~TfrmStatDir() override;

    void ApplyTexts() override;

    QTreeWidget *listView() const { return ListView; }
    QMenu *rowMenu() const { return pmListView; }
    QMenu *reportMenu() const { return pmReport; }
    QPushButton *helpButton() const { return btnHelp; }
    QPushButton *reportButton() const { return btnReport; }
    TKavoBitBtn *closeButton() const { return btnClose; }
    // The folder of a table row: the scanned folder with the row's key below it.
    std::string RowTarget(int row) const;

    // Save (false) or Print (true): asks for the file or the printer, then writes.
    void SavePrintClick(bool print);
    // The steps after the save dialog: refuses a file in use with the message (false),
    // else builds the report on a job and writes it there (RTF for filter index 1,
    // plain text for 2); reportDone follows. False also while another report is made.
    bool SaveReportTo(const std::string &path, int filterIndex);
    // Builds the report on a job and prints it when it stands; printer must live until
    // reportDone.
    void PrintReportTo(QPrinter &printer);
    // Whether a report is being made.
    bool ReportRunning() const { return reportJob_ != nullptr; }

signals:
    // A report of SaveReportTo or PrintReportTo is written or printed (done), or was
    // stopped or could not be written (not done).
    void reportDone(bool done);

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void FillList();
    void ListViewContextMenu(const QPoint &pos);
    void ShowHelp();
    // Builds the report on a job, inside the saving window when the scan entered many
    // folders; write runs on the job once it is built, show on the window's thread then.
    // Neither runs when the report is stopped or the window closes first.
    void MakeReport(std::function<void(const ReportDocument &)> write, std::function<void(const ReportDocument &)> show);

    const ScanResults &scan_;
    // The kinds listed when the window opened, a column each (the eight, and the newer
    // kinds with "More kinds"); the folder's column follows their marks.
    const KindSet kinds_;
    const int groups_;
    int FolderColumn() const { return 2 + groups_ - 1; }
    std::string selectedTarget_;
    QTreeWidget *ListView = nullptr;
    QLabel *Label_Count = nullptr;   // never shown: the fonts of the columns
    QLabel *Label_Marks = nullptr;
    QLabel *Label_Folder = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnReport = nullptr;
    TKavoBitBtn *btnClose = nullptr;
    QMenu *pmListView = nullptr;
    QMenu *pmReport = nullptr;
    QAction *pmOpenFolder = nullptr;
    QAction *pmProperties = nullptr;
    QAction *pmSave = nullptr;
    QAction *pmPrint = nullptr;
    bool firstShown_ = false;
    Job *reportJob_ = nullptr;
    std::unique_ptr<QPrinter> printer_;  // the printer the user chose, until its report is printed
};

// Opens the window for scan modally over opener and frees it when it closes.
void ShowFolderTable(QWidget *opener, const ScanResults &scan);

// The report's file name and save type, kept for the whole run.
QString LastReportFileName();
int LastReportFilterIndex();
void SetLastReport(const QString &fileName, int filterIndex);

// The row popup's operations on a folder: the file manager's window, and its properties.
void OpenRowFolder(const std::string &folder);
void ShowRowFolderProperties(QWidget *owner, const std::string &folder);

}  // namespace quillet
