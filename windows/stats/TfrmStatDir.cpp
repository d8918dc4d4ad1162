/*
 * Shows a resizable table of the scanned folders that hold images. Each row has the folder's image
 * count, an X for each kind group it contains, and its path. The window also builds a report of
 * that table to save or print. FillList fills the rows from the ScanResults copy scan_ and stores
 * each row's index into FolderRows in hidden column 0, which RowTarget reads for the row menu.
 * Saving and printing both go through MakeReport, which builds the ReportDocument on a Job. While
 * reportJob_ is set, new save or print requests are turned away.
 */
#include "windows/stats/TfrmStatDir.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/DisplayText.h"
#include "core/FileListing.h"
#include "core/jobs/Job.h"
#include "core/settings/QuilletError.h"
#include "core/settings/Settings.h"
#include "core/stats/FolderReport.h"
#include "core/stats/StatisticsTexts.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "core/window/KeyTables.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/shell/ShellVerbs.h"
#include "ui/FontSampleLabel.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/Look.h"
#include "ui/ResizeGrip.h"
#include "ui/ShadedRows.h"
#include "ui/SystemMenu.h"
#include "ui/TextMeasure.h"
#include "ui/messages/KavoMessages.h"
#include "ui/progress/KavoFormProgress.h"
#include "windows/stats/ReportDialogs.h"
#include "windows/stats/ReportPrinting.h"
#include "windows/properties/TfrmProperties.h"
#include "windows/stats/TfrmStat.h"

namespace quillet {

namespace {

// The window's first size, placed at the bottom right of the work area.
constexpr int DesignWidth = 440;
constexpr int DesignHeight = 320;
// Column 0 is hidden and holds the row's index. The image count comes next, then one mark column
// for each shown group from group 1 on.
constexpr int FilesColumn = 1;
constexpr int FirstMarkColumn = 2;
// Above this many scanned folders the report is built inside the progress window.
constexpr std::size_t ProgressThreshold = 66;

// The last report's name and format persist across windows: SaveReportTo records them, the save
// dialog starts from them, and the filter index is kept as 1 or 2.
QString lastReportFileName = ReportTitle();
int lastReportFilterIndex = 1;

QIcon ThemedOr(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

// The mark columns of igJpeg, igWmf and igWebp are 24 pixels wide, and all others are 22.
int MarkColumnWidth(int group) { return group == igJpeg || group == igWmf || group == igWebp ? 24 : 22; }

}  // namespace

// Group 0 gets no mark column, because the loops below run from 1 to groups_ - 1.
TfrmStatDir::TfrmStatDir(const ScanResults &scan, QWidget *parent)
    : KavoWindow(CaptionLooks::StatisticsByFolders(), parent), scan_(scan),
      kinds_(Settings::Instance().ListedKinds()), groups_(kinds_.ShownGroupCount())
{
    setSizeable(true);
    SetWidgetCursor(this, csArrow3D);
    auto *clientLayout = new QVBoxLayout(clientArea());
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);

    // These three labels hold the fonts and colours that FillList gives the count, mark and folder
    // columns. The marks' font also measures the report's blanks.
    Label_Count = FontSampleLabel(clientArea(), PointFont(family::Tahoma, 10), colours::Black);
    Label_Marks = FontSampleLabel(clientArea(), PointFont(family::Tahoma, 10, true), colours::Maroon);
    Label_Folder = FontSampleLabel(clientArea(), PointFont(family::MsSansSerif, 10), colours::Blue);

    ListView = new QTreeWidget(clientArea());
    ListView->setObjectName(QStringLiteral("ListView"));
    // FolderColumn() is the last column, so its index plus one is the column count.
    ListView->setColumnCount(FolderColumn() + 1);
    ListView->setRootIsDecorated(false);
    ListView->setItemsExpandable(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setFocusPolicy(Qt::NoFocus);
    ListView->setFont(PointFont(family::TimesNewRoman, 9));
    ListView->setItemDelegate(new ShadedRowDelegate(ListView));
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette listPalette = ListView->palette();
    listPalette.setColor(QPalette::Base, colours::InfoBk);
    listPalette.setColor(QPalette::Text, colours::Black);
    ListView->setPalette(listPalette);
    QHeaderView *header = ListView->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(22);
    header->setDefaultAlignment(Qt::AlignCenter);
    ListView->setColumnHidden(0, true);
    ListView->setColumnWidth(FilesColumn, 58);
    for (int group = 1; group < groups_; ++group)
        ListView->setColumnWidth(FirstMarkColumn + group - 1, MarkColumnWidth(group));
    // A right-click on the list asks for the row menu through ListViewContextMenu; anywhere else
    // in the window, contextMenuEvent opens the report menu.
    connect(ListView, &QWidget::customContextMenuRequested, this, &TfrmStatDir::ListViewContextMenu);
    clientLayout->addWidget(ListView, 1);

    auto *pnlButtons = new QWidget(clientArea());
    pnlButtons->setFixedHeight(34);
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(6, 4, 0, 2);
    buttons->setSpacing(6);
    btnHelp = new QPushButton(pnlButtons);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setFlat(true);
    btnHelp->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    btnHelp->setFixedSize(28, look::ButtonHeight);
    btnReport = new QPushButton(pnlButtons);
    btnReport->setObjectName(QStringLiteral("btnReport"));
    btnReport->setIcon(ThemedOr("x-office-document", QStyle::SP_FileIcon));
    btnReport->setFixedHeight(look::ButtonHeight);
    btnClose = new TKavoBitBtn(pnlButtons);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(look::StatCloseButtonWidth[LanguageIndex()], look::ButtonHeight);
    for (QPushButton *button : {btnHelp, btnReport, static_cast<QPushButton *>(btnClose)}) {
        button->setFocusPolicy(Qt::NoFocus);
        SetWidgetCursor(button, csHand3D);
    }
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnReport);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *imgResize = new ResizeGrip(pnlButtons);
    imgResize->setFixedSize(16, 16);
    buttons->addWidget(imgResize, 0, Qt::AlignRight | Qt::AlignBottom);
    clientLayout->addWidget(pnlButtons);

    pmListView = new QMenu(this);
    pmOpenFolder = pmListView->addAction(ThemedOr("folder-open", QStyle::SP_DirOpenIcon), QString());
    pmProperties = pmListView->addAction(ThemedOr("document-properties", QStyle::SP_FileDialogInfoView), QString());
    connect(pmOpenFolder, &QAction::triggered, this, [this] { OpenRowFolder(selectedTarget_); });
    connect(pmProperties, &QAction::triggered, this, [this] { ShowRowFolderProperties(this, selectedTarget_); });

    pmReport = new QMenu(this);
    pmSave = pmReport->addAction(ThemedOr("document-save", QStyle::SP_DialogSaveButton), QString());
    pmSave->setShortcut(QKeySequence(KeyOf(WindowKey::SaveReport)));
    pmPrint = pmReport->addAction(ThemedOr("document-print", QStyle::SP_FileDialogDetailedView), QString());
    pmPrint->setShortcut(QKeySequence(KeyOf(WindowKey::PrintReport)));
    // Adding the two report actions to the window makes their shortcuts work without the menu
    // being open.
    addAction(pmSave);
    addAction(pmPrint);
    connect(pmSave, &QAction::triggered, this, [this] { SavePrintClick(false); });
    connect(pmPrint, &QAction::triggered, this, [this] { SavePrintClick(true); });

    connect(btnHelp, &QPushButton::clicked, this, &TfrmStatDir::ShowHelp);
    connect(btnReport, &QPushButton::clicked, this,
            [this] { pmReport->popup(btnReport->mapToGlobal(QPoint(-2, 20))); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    placeInWorkArea(DesignWidth, DesignHeight, wpRight, wpBottom);
    setMinimumSize(204, 135);
    PrepareSystemMenu(this, true);
    FillList();
    ApplyTexts();
}

void TfrmStatDir::FillList()
{
    const QLocale locale;
    const FolderRowList &rows = scan_.FolderRows;
    std::uint64_t largestCount = 0;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const FolderRow &row = rows[index];
        // Folders without images get no row, so row numbers and FolderRows indices differ, and the
        // stored index links the two.
        if (row.Images == 0)
            continue;
        largestCount = std::max<std::uint64_t>(largestCount, row.Images);
        auto *item = new QTreeWidgetItem(ListView);
        item->setData(0, Qt::UserRole, qulonglong(index));
        item->setText(FilesColumn, DisplayNumber(row.Images, locale));
        item->setTextAlignment(FilesColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setFont(FilesColumn, Label_Count->font());
        item->setForeground(FilesColumn, LabelColour(Label_Count));
        for (int group = 1; group < groups_; ++group) {
            const int column = FirstMarkColumn + group - 1;
            // An X marks a folder that holds images of that group; otherwise the cell holds a
            // single space.
            item->setText(column, row.HasGroup(group) ? QStringLiteral("X") : QStringLiteral(" "));
            item->setTextAlignment(column, Qt::AlignCenter);
            item->setFont(column, Label_Marks->font());
            item->setForeground(column, LabelColour(Label_Marks));
        }
        item->setText(FolderColumn(), DisplayText(row.Key));
        item->setFont(FolderColumn(), Label_Folder->font());
        item->setForeground(FolderColumn(), LabelColour(Label_Folder));
    }
    // The count column holds the largest count whole (digits are equally wide).
    const int margin = ListView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView) + 1;
    // For example, with a margin of 3 and a largest count 40 pixels wide, 40 + 6 + 2 = 48 stays
    // below the minimum of 58, while a 56-pixel count gives 64.
    const int widest = QFontMetrics(Label_Count->font()).horizontalAdvance(DisplayNumber(largestCount, locale));
    ListView->setColumnWidth(FilesColumn, std::max(58, widest + 2 * margin + 2));
}

void TfrmStatDir::ApplyTexts()
{
    const FolderTableTexts &texts = StatDirTexts();
    setCaptionText(texts.caption.text());
    // The headers follow the column order: an empty one for the hidden column, then the count,
    // each group's mark from kinds_, and the folder.
    QStringList headers{QString(), texts.filesColumn.text()};
    for (int group = 1; group < groups_; ++group)
        headers << Latin1(kinds_.Row(group).Mark);
    headers << texts.folderColumn.text();
    ListView->setHeaderLabels(headers);
    SetHint(btnHelp, texts.helpHint.text());
    btnReport->setText(texts.reportCaption.text());
    SetHint(btnReport, texts.reportHint.text());
    const ButtonTexts &close = KavoLanguageEx().closeButton;
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort, close.caption.text(), close.hint.text());
    pmOpenFolder->setText(texts.openFolder.text());
    pmProperties->setText(texts.properties.text());
    pmSave->setText(texts.save.text());
    pmPrint->setText(texts.print.text());
}

void TfrmStatDir::showEvent(QShowEvent *event)
{
    KavoWindow::showEvent(event);
    // Only the first show makes the list lay out its items again; later shows leave it as it is.
    if (!firstShown_) {
        firstShown_ = true;
        ListView->doItemsLayout();
    }
}

std::string TfrmStatDir::RowTarget(int row) const
{
    // A row number out of range gives a null item and an empty target.
    const QTreeWidgetItem *item = ListView->topLevelItem(row);
    if (!item)
        return {};
    const auto index = std::size_t(item->data(0, Qt::UserRole).toULongLong());
    // The full folder path is built from the scanned root and the row's key.
    return TargetFolder(scan_.ScannedFolder, scan_.FolderRows[index].Key);
}

void TfrmStatDir::ListViewContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = ListView->currentItem();
    // The row menu opens only for a selected current row. Its target is stored now, and the menu's
    // actions use that stored selectedTarget_.
    if (!item || !item->isSelected())
        return;
    selectedTarget_ = RowTarget(ListView->indexOfTopLevelItem(item));
    pmListView->popup(ListView->viewport()->mapToGlobal(pos));
}

void TfrmStatDir::contextMenuEvent(QContextMenuEvent *event)
{
    // The window's own popup menu is the report menu.
    pmReport->popup(event->globalPos());
}

void TfrmStatDir::ShowHelp() { ShowMessageOver(this, FolderTableLegend(LanguageIndex(), kinds_), mkInformation, false); }

// Once a job has finished, its handler has already cleared reportJob_, so this delete then does
// nothing.
TfrmStatDir::~TfrmStatDir()
{
    // The report's job reads the scan and, when it prints, the printer: it ends first.
    delete reportJob_;
}

void TfrmStatDir::MakeReport(std::function<void(const ReportDocument &)> write,
                             std::function<void(const ReportDocument &)> show)
{
    // The job is a child of this window, and reportJob_ points to it until its finished handler
    // clears the pointer.
    auto *job = new Job(this);
    reportJob_ = job;
    // Every folder entered counts for the threshold, also those without images (and rows).
    if (scan_.ScanFolders > ProgressThreshold) {
        // The threshold is checked against the folders scanned, while the progress range is the
        // number of folder rows.
        auto *saving = new ProgressSession(this, pmSaving, scan_.FolderRows.size(), StatDirTexts().saving.text(), true);
        saving->setParent(job);
        saving->Watch(job);
    }
    // The blanks are measured in the marks' font on the job: a font of its own, made from
    // this one's description; the measuring canvas is made here, on the window's thread.
    const QFont markFont = Label_Marks->font();
    TextWidthInFont(QStringLiteral(" "), markFont);
    const QString fontDescription = markFont.toString();
    // Everything the job's function needs from the window is captured as a plain value here,
    // because that function runs on the job's thread.
    const int language = DialogLanguageIndex();
    const int dotsPerInch = logicalDpiX();
    const KindSet kinds = kinds_;
    auto report = std::make_shared<ReportDocument>();
    // This handler runs with the window as its context. It clears reportJob_ only if that pointer
    // still names this job. On cancellation it reports failure through reportDone(false);
    // otherwise it passes the finished report to show.
    connect(job, &Job::finished, this, [this, job, report, show = std::move(show)](bool cancelled) {
        if (reportJob_ == job)
            reportJob_ = nullptr;
        job->deleteLater();
        if (cancelled) {
            emit reportDone(false);
            return;
        }
        show(*report);
    });
    // The scan belongs to the statistics window under this one, and this window ends the
    // job before it closes.
    const ScanResults &scan = scan_;
    job->Start([&scan, fontDescription, language, dotsPerInch, kinds, report, write = std::move(write)](JobControl &control) {
        QFont font;
        font.fromString(fontDescription);
        // Widths come from the font rebuilt from its description, measured against the canvas made
        // on the window's thread.
        const QFontMetrics metrics(font, &MeasureCanvas());
        JobProgress progress;
        *report = FolderReportOfScan(
            scan, language, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); }, dotsPerInch,
            [&control, &progress] {
                // Each step the report builder signals adds one to Done and passes the new count
                // to the job.
                ++progress.Done;
                control.Progress(progress);
            },
            kinds);
        // write runs on the job's thread, and not at all once the job is cancelled.
        if (write && !control.Cancelled())
            write(*report);
    });
}

bool TfrmStatDir::SaveReportTo(const std::string &path, int filterIndex)
{
    // Returns false without starting when a report is already being made or when the file cannot
    // be written; in the second case the user also sees a message.
    if (reportJob_)
        return false;
    if (!CanWriteFile(path)) {
        const QString name = QFileInfo(DisplayText(path)).fileName();
        ShowMessageOver(this, name + QStringLiteral("\r\r") + StatDirTexts().fileInUse.text(), mkError);
        return false;
    }
    // The name and format are remembered before the report is made, so they are kept even if
    // writing fails later.
    SetLastReport(DisplayText(path), filterIndex);
    // Every filter index except 2 saves RTF.
    const bool rtf = filterIndex != 2;
    // The write step sets error on the job's thread and show reads it afterwards; the shared
    // pointer keeps it alive for both.
    auto error = std::make_shared<std::optional<QString>>();
    MakeReport(
        [path, rtf, error](const ReportDocument &report) {
            QString why;
            if (!SaveReportFile(path, report, rtf, &why))
                *error = why;
        },
        [this, path, error](const ReportDocument &) {
            // reportDone is emitted before the throw, so listeners learn of the failure either
            // way.
            emit reportDone(!error->has_value());
            if (error->has_value())
                throw QuilletError(QStringLiteral("Unable to write to %1: %2").arg(DisplayText(path), **error));
        });
    // true means the job has started, not that the file was written; reportDone reports the
    // outcome.
    return true;
}

void TfrmStatDir::PrintReportTo(QPrinter &printer)
{
    if (reportJob_)
        return;
    // Laid out for the printer on the window's thread, as everything that paints.
    MakeReport({}, [this, &printer](const ReportDocument &report) {
        // No write step is passed, so the document is built on the job and this handler prints it.
        // The printer must stay alive until then, which SavePrintClick ensures by keeping it in
        // printer_.
        PrintReport(report, printer);
        emit reportDone(true);
    });
}

void TfrmStatDir::SavePrintClick(bool print)
{
    if (reportJob_)
        return;
    if (print) {
        auto printer = std::make_unique<QPrinter>();
        {
            // Each dialog runs inside its own DialogTranslation scope, which ends before the
            // report starts.
            DialogTranslation translation;
            QPrintDialog dialog(printer.get(), this);
            ApplyPrintDialogTexts(&dialog, DialogLanguageIndex());
            PlaceReportDialog(&dialog, this);
            if (dialog.exec() != QDialog::Accepted)
                return;
        }
        // The printer moves into printer_ only once the dialog is accepted, so a cancelled dialog
        // leaves the previous printer in place.
        printer_ = std::move(printer);
        PrintReportTo(*printer_);
        return;
    }
    std::unique_ptr<QFileDialog> dialog;
    {
        DialogTranslation translation;
        dialog.reset(CreateReportSaveDialog(this, lastReportFileName, lastReportFilterIndex));
        dialog->setWindowTitle(StatDirTexts().saveTitle.dialogText());
        PlaceReportDialog(dialog.get(), this);
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
    }
    // The filter chosen in the dialog decides both the suffix given to the name and, in
    // SaveReportTo, the file format.
    const int filterIndex = ChosenFilterIndex(dialog.get());
    const std::string chosen = NameBytes(dialog->selectedFiles().constFirst());
    SaveReportTo(ReplaceExtension(chosen, "." + ReportSuffix(filterIndex).toStdString()), filterIndex);
}

void ShowFolderTable(QWidget *opener, const ScanResults &scan)
{
    // The folder table is a child of opener and runs modally, and it is deleted when exec returns.
    auto window = std::make_unique<TfrmStatDir>(scan, opener);
    window->exec();
}

QString LastReportFileName() { return lastReportFileName; }
int LastReportFilterIndex() { return lastReportFilterIndex; }

void SetLastReport(const QString &fileName, int filterIndex)
{
    lastReportFileName = fileName;
    // Any index other than 2 is stored as 1, so the remembered filter is always one of the two; 3,
    // for example, becomes 1.
    lastReportFilterIndex = filterIndex == 2 ? 2 : 1;
}

void OpenRowFolder(const std::string &folder) { OpenFolder(folder); }

void ShowRowFolderProperties(QWidget *owner, const std::string &folder) { ShowProperties(owner, folder); }

}  // namespace quillet
