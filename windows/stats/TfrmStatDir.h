#pragma once
// The statistics-by-folders window: one row per scanned folder that holds images, with
// the number of images and a mark per kind group; a row's folder can be opened or its
// properties shown, a legend explains the marks, and the table can be saved as an RTF
// or plain-text report or printed.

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

class ProgressSession;

class TKavoBitBtn;

class TfrmStatDir : public KavoWindow {
    Q_OBJECT

public:
    explicit TfrmStatDir(const ScanResults &scan, QWidget *parent = nullptr);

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
    // The report as the window builds it.
    ReportDocument BuildReport() const;
    // The steps after the save dialog: refuses a file in use with the message, else
    // writes the report (RTF for filter index 1, plain text for 2). Returns whether
    // the file was written.
    bool SaveReportTo(const std::string &path, int filterIndex);
    void PrintReportTo(QPrinter &printer);

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void FillList();
    void ListViewContextMenu(const QPoint &pos);
    void ShowHelp();
    // Builds the report inside the progress window when the scan has many rows.
    ReportDocument BuildReportWithProgress() const;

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
    // The saving window while a report is built.
    mutable ProgressSession *saving_ = nullptr;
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
