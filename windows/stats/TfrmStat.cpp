/*
 * Builds the fixed-size statistics window from either the totals of a loaded list or the results
 * of a folder scan, and starts that scan on a job. The constructor stacks four bands from top to
 * bottom: the read-only path, the lines from FillLines, the two tables from FillTables, and a
 * button row. Each band's top is the sum of the heights above it. FillTables must run before the
 * table band is sized, because it decides whether the tables show. mnStatisticsDirsClick runs
 * ScanFolder on a Job and, when the job finishes, opens the window in scan mode through
 * ShowStatistics.
 */
#include "windows/stats/TfrmStat.h"

#include <atomic>
#include <memory>
#include <algorithm>
#include <numeric>

#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "core/DisplayText.h"
#include "core/settings/Settings.h"
#include "core/stats/StatisticsLines.h"
#include "core/stats/StatisticsTexts.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "ui/GradientCaption.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/Look.h"
#include "ui/TextMeasure.h"
#include "ui/messages/KavoMessages.h"
#include "core/jobs/Job.h"
#include "ui/progress/KavoFormProgress.h"
#include "windows/stats/StatisticsTable.h"
#include "windows/stats/TfrmStatDir.h"

namespace quillet {

namespace {

constexpr int WindowWidth = 490;
constexpr int PathHeight = 28;
constexpr int LineHeight = 22;
constexpr int TableMargin = 6;
constexpr int ButtonRowHeight = 36;
constexpr int GroupTableWidth = 322;
constexpr int QuantityWidth = 64;
constexpr int SizeSectionWidth = 72;
// "Information" and "Информация" with the button's glyph.
constexpr look::LanguageWidth InfoButtonWidth{111, 151};

// A line of the window as pieces: colours::Maroon titles, bold black numbers, colours::Red read errors.
struct LineBuilder {
    QString html;
    QString plain;

    // The text is escaped for HTML, and its spaces become non-breaking spaces so that rich text
    // keeps runs of spaces instead of collapsing them. The size is written in pixels from the
    // font's pixelSize, and the weight as 700 or 400.
    LineBuilder &add(const QString &text, const QFont &font, const QColor &colour)
    {
        QString escaped = text.toHtmlEscaped();
        escaped.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
        html += QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px; color:%3; font-weight:%4\">%5</span>")
                    .arg(font.family())
                    .arg(font.pixelSize())
                    .arg(colour.name())
                    .arg(font.bold() ? 700 : 400)
                    .arg(escaped);
        // plain gathers the same text without markup, and FillLines keeps it in lineTexts_.
        plain += text;
        return *this;
    }
    LineBuilder &title(const QString &text) { return add(text, PointFont(family::TimesNewRoman, 10), colours::Maroon); }
    LineBuilder &number(const QString &value, const QColor &colour = colours::Black)
    {
        return add(value, PointFont(family::Tahoma, 10, true), colour);
    }
};

// A kind's name, its initials emphasised.
PiecedText GroupName(const KindRow &kind)
{
    PiecedText text;
    bool first = true;
    // Only the first piece gets two leading spaces, which indents the name in its cell. Bold
    // pieces are purple and the others blue.
    for (const CaptionPiece &piece : StatisticsCaptionPieces(kind)) {
        QString pieceText = QString::fromLatin1(piece.Text.data(), qsizetype(piece.Text.size()));
        if (first)
            pieceText.prepend(QStringLiteral("  "));
        first = false;
        // The BMP row's "  B" and "M" are drawn in Tahoma.
        const bool tahoma =
            kind.Group == igBmp && (pieceText == QLatin1String("  B") || pieceText == QLatin1String("M"));
        const QFont font = PointFont(tahoma ? family::Tahoma : family::TimesNewRoman, 12, piece.Bold);
        text.append(TextPiece{pieceText, font, piece.Bold ? colours::Purple : colours::Blue});
    }
    return text;
}

PiecedText Count(std::uint64_t value)
{
    return {TextPiece{DisplayNumber(value), PointFont(family::Tahoma, 11), colours::Black}};
}

QLabel *LineLabel(QWidget *parent, const LineBuilder &line, int top, int left, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(line.html);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(left, top, width, LineHeight);
    return label;
}

// The scan's counts reported by its job; the user's confirmed Stop ends the scan, which
// keeps what it counted so far (the window then says the scan was aborted).
class JobScanStep : public ScanStep {
public:
    JobScanStep(JobControl &control, const std::atomic<bool> &stop) : control_(control), stop_(stop) {}
    // The scan stops either on the user's confirmed Stop, shared through the atomic flag, or on
    // the job's own cancellation.
    bool Stopped() override { return stop_.load(std::memory_order_relaxed) || control_.Cancelled(); }
    void File() override
    {
        ++counts_.Files;
        // Progress goes out only on every 32nd file, so any count past the last multiple of 32
        // reaches the job through the final Report call.
        if (counts_.Files % ReportEvery == 0)
            control_.Progress(counts_);
    }
    void Folder() override { ++counts_.Folders; }
    void Found() override { ++counts_.Found; }
    void Report() { control_.Progress(counts_); }

private:
    // The job keeps only the latest counts, so reporting often costs little.
    static constexpr std::uint64_t ReportEvery = 32;
    JobControl &control_;
    const std::atomic<bool> &stop_;
    JobProgress counts_;
};

}  // namespace

// Any mode other than smFolderScan is taken as smLoadedList, so mode_ is always 0 or 1, and
// ApplyTexts relies on that to index captionSuffix.
TfrmStat::TfrmStat(const OwnerFrame &owner, int mode, const std::string &folder, const ImageListTotals &totals,
                   const ScanResults &scan, QWidget *parent)
    : KavoWindow(CaptionLooks::Statistics(), parent), mode_(mode == smFolderScan ? smFolderScan : smLoadedList)
{
    const int language = LanguageIndex();
    const StatisticsTexts &texts = StatTexts();
    const int clientWidth = WindowWidth - 2 * FrameBorderWidth;
    QWidget *client = clientArea();
    SetWidgetCursor(this, csArrow3D);

    // The path line: the end of the path stays in sight.
    edPath = new QLineEdit(client);
    edPath->setObjectName(QStringLiteral("edPath"));
    edPath->setGeometry(8, 4, clientWidth - 16, PathHeight - 8);
    edPath->setReadOnly(true);
    edPath->setFrame(false);
    edPath->setFocusPolicy(Qt::NoFocus);
    edPath->setFont(PointFont(family::Tahoma, 11));
    QPalette pathPalette = edPath->palette();
    pathPalette.setColor(QPalette::Base, pathPalette.color(QPalette::Window));
    pathPalette.setColor(QPalette::Text, colours::Purple);
    edPath->setPalette(pathPalette);
    const QString path = DisplayText(folder).trimmed();
    edPath->setText(path);
    // Putting the cursor after the last character scrolls a long path so its end shows, and a path
    // wider than the line also gets the whole path as its hint.
    edPath->setCursorPosition(int(path.size()));
    if (TextWidthInFont(path, edPath->font()) > edPath->width())
        SetHint(edPath, QLatin1Char(' ') + path + QStringLiteral(" |"));

    pnlLines = new QWidget(client);
    FillLines(totals, scan);
    // The band is one line high for a loaded list and three lines for a scan, however many lines
    // FillLines made.
    const int linesHeight = int(mode_ == smLoadedList ? 1 : 3) * LineHeight;
    pnlLines->setGeometry(0, PathHeight, clientWidth, linesHeight);

    pnlTables = new QWidget(client);
    tblGroups = new StatisticsTable(QuantityWidth, pnlTables);
    tblGroups->setObjectName(QStringLiteral("tblGroups"));
    tblSizes = new StatisticsTable(SizeSectionWidth, pnlTables);
    tblSizes->setObjectName(QStringLiteral("tblSizes"));
    tblGroups->setHeaders(texts.quantity[language], texts.fileExtension[language]);
    tblSizes->setHeaders(texts.size[language], texts.quantity[language]);
    // FillTables sets tablesShown_, which decides below whether the table band gets any height.
    if (mode_ == smLoadedList)
        FillTables(totals.GroupCounts, totals.SizeClassCounts);
    else
        FillTables(scan.ScanGroupCounts, scan.ScanSizeClassCounts);
    // Both tables get the height of the longer one, so their bottoms line up.
    const int rows = std::max(tblGroups->rowCount(), tblSizes->rowCount());
    const int tableHeight = StatisticsTable::HeaderHeight + rows * StatisticsTable::RowHeight;
    // Long counts and captions widen their columns: the left table's at the cost of its
    // names, the right table's at the cost of the left table, whose names have room to spare.
    const int cellRoom = 2 * StatisticsTable::CellMargin + 2;
    // cellRoom is twice CellMargin plus 2, that is 10. For example, a widest count 60 pixels wide
    // gives a first section of 70 instead of the default 64.
    tblGroups->setFirstSectionWidth(std::max(QuantityWidth, tblGroups->widestCell(0) + cellRoom));
    tblSizes->setFirstSectionWidth(std::max(SizeSectionWidth, tblSizes->widestCell(0) + cellRoom));
    // The size table takes the room left beside the group table's design width, or more if its
    // content needs it, and the group table gets whatever remains. The 24 pixels are three 8-pixel
    // gaps: left of the tables, between them and right of them.
    const int sizesWidth = std::max(clientWidth - GroupTableWidth - 24,
                                    tblSizes->firstSectionWidth() + tblSizes->widestCell(1) + cellRoom);
    const int groupsWidth = clientWidth - 24 - sizesWidth;
    tblGroups->setGeometry(8, TableMargin / 2, groupsWidth, tableHeight);
    tblSizes->setGeometry(8 + groupsWidth + 8, TableMargin / 2, sizesWidth, tableHeight);
    // With no images, the table band has zero height and is hidden, so the button row moves up.
    const int tablesHeight = tablesShown_ ? tableHeight + TableMargin : 0;
    pnlTables->setGeometry(0, PathHeight + linesHeight, clientWidth, tablesHeight);
    pnlTables->setVisible(tablesShown_);

    pnlButtons = new QWidget(client);
    pnlButtons->setGeometry(0, PathHeight + linesHeight + tablesHeight, clientWidth, ButtonRowHeight);
    btnInfo = new TKavoBitBtn(pnlButtons);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setFocusPolicy(Qt::NoFocus);
    // The Info button shows only for a scan that found something. scan_ keeps a copy of the
    // results so the button's handler can still open the folder table after the constructor
    // returns.
    infoVisible_ = mode_ == smFolderScan && scan.ScanFound > 0;
    btnInfo->setVisible(infoVisible_);
    btnInfo->setGeometry(8, 6, InfoButtonWidth[language], look::ButtonHeight);
    scan_ = scan;
    connect(btnInfo, &QPushButton::clicked, this, [this] { ShowFolderTable(this, scan_); });
    btnClose = new TKavoBitBtn(pnlButtons);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFocusPolicy(Qt::NoFocus);
    const int closeWidth = look::StatCloseButtonWidth[language];
    btnClose->setGeometry(clientWidth - 8 - closeWidth, 6, closeWidth, look::ButtonHeight);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    clientHeight_ = PathHeight + linesHeight + tablesHeight + ButtonRowHeight;
    client->setFixedHeight(clientHeight_);
    // The window height adds the caption's preferred height, the frame on both sides and one more
    // pixel to the client height. The size is then fixed.
    const int height = clientHeight_ + caption()->sizeHint().height() + 2 * FrameBorderWidth + 1;
    placeOverOwner(owner, WindowWidth, height);
    setFixedSize(size());
    PrepareSystemMenu(this, false);
    ApplyTexts();
}

void TfrmStat::FillLines(const ImageListTotals &totals, const ScanResults &scan)
{
    const int language = LanguageIndex();
    // The line labels span the client width when the client area already has a width, and the full
    // design width otherwise.
    const int width = pnlLines->parentWidget()->width() > 0 ? WindowWidth - 2 * FrameBorderWidth : WindowWidth;
    const StatisticsLineList items =
        mode_ == smLoadedList ? ListStatisticsLines(totals, language) : ScanStatisticsLines(scan, language);
    QList<LineBuilder> lines;
    QList<LineBuilder> notices;
    for (const StatisticsLine &item : items) {
        // Notices are collected separately and placed after the ordinary lines are laid out.
        if (item.look == StatisticsValueLook::Notice) {
            notices.append(LineBuilder().add(item.label, PointFont(family::TimesNewRoman, 10, true), colours::Red));
            continue;
        }
        // An item marked as continuing joins the line before it, but a continuing item with no
        // line before it still starts a new line.
        if (!item.continues || lines.isEmpty())
            lines.append(LineBuilder());
        LineBuilder &line = lines.last();
        line.title(item.label);
        switch (item.look) {
        case StatisticsValueLook::Time:
            line.add(item.value, PointFont(family::Tahoma, 10), colours::Blue);
            break;
        case StatisticsValueLook::ReadErrors:
            line.number(item.value, colours::Red);
            break;
        default:
            line.number(item.value);
            break;
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        // Each line is a label LineHeight high, inset 10 pixels on each side, and its plain text
        // goes into lineTexts_ in the same order.
        LineLabel(pnlLines, lines[i], i * LineHeight, 10, width - 20, Qt::AlignLeft);
        lineTexts_.append(lines[i].plain);
    }
    // A notice stands at the right end of the first line.
    for (const LineBuilder &notice : notices) {
        // A notice is a right-aligned label over the first line, so it sits at that line's right
        // end, while its text comes last in lineTexts_.
        QLabel *label = LineLabel(pnlLines, notice, 0, 10, width - 20, Qt::AlignRight);
        label->setObjectName(QStringLiteral("lblAborted"));
        lineTexts_.append(notice.plain);
    }
}

void TfrmStat::FillTables(const GroupCountArray &groups, const std::array<std::uint64_t, SizeClassCount> &classes)
{
    // The sum leaves out the first group entry. The tables show only when the other entries add up
    // to more than zero; otherwise no rows are added at all.
    const std::uint64_t images = std::accumulate(groups.begin() + 1, groups.end(), std::uint64_t(0));
    tablesShown_ = images > 0;
    if (!tablesShown_)
        return;
    // Each counted kind gets one row: its count right-aligned in the first section and its name,
    // with the initials emphasised, in the second.
    for (const KindCount &kind : CountedKinds(groups)) {
        StatisticsRow row;
        row.cells[0] = Count(kind.Count);
        row.alignment[0] = Qt::AlignRight;
        row.cells[1] = GroupName(*kind.Row);
        tblGroups->addRow(row);
    }
    auto addSize = [this](const QString &caption, const QColor &colour, std::uint64_t count) {
        StatisticsRow row;
        row.cells[0] = {TextPiece{caption, PointFont(family::Tahoma, 11), colour}};
        row.cells[1] = Count(count);
        row.alignment[1] = Qt::AlignRight;
        tblSizes->addRow(row);
    };
    // The standard sizes go in order from sc16 to sc256 in navy, skipping empty classes, and the
    // other-size class comes last in blue.
    for (int sizeClass = sc16; sizeClass <= sc256; ++sizeClass) {
        if (classes[sizeClass] > 0)
            addSize(QString::fromLatin1(SizeClassCaptions[sizeClass]), colours::Navy, classes[sizeClass]);
    }
    if (classes[scOther] > 0)
        addSize(StatTexts().other[LanguageIndex()], colours::Blue, classes[scOther]);
}

void TfrmStat::ApplyTexts()
{
    const StatisticsTexts &texts = StatTexts();
    setCaptionText(texts.captionBase.text() + texts.captionSuffix[mode_].text());
    SetUpStandardButton(btnInfo, ButtonRole::Other, -1, texts.infoCaption.text(), texts.infoHint.text());
    btnInfo->setFontColor(colours::Olive);
    btnInfo->setFontColorMove(colours::Teal);
    const ButtonTexts &close = KavoLanguageEx().closeButton;
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort, close.caption.text(), close.hint.text());
}

void ShowStatistics(QWidget *opener, int mode, const std::string &folder, const ImageListTotals &totals,
                    const ScanResults &scan)
{
    // The window has no parent, and the owner frame only guides its placement. exec blocks until
    // the window closes, and then the unique_ptr deletes it.
    auto window = std::make_unique<TfrmStat>(OwnerFrameOf(opener), mode, folder, totals, scan, nullptr);
    // The user who is in another program keeps it: the window waits behind it.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->exec();
}

void mnStatisticsClick(QWidget *mainWindow, const std::string &currentFolder, const ImageListTotals &totals)
{
    ShowStatistics(mainWindow, smLoadedList, currentFolder, totals);
}

Job *mnStatisticsDirsClick(QWidget *mainWindow, const std::string &currentFolder, int filterIndex,
                           std::function<void(const ScanResults &)> keep)
{
    auto *job = new Job(mainWindow);
    // The progress window becomes a child of the job, so it is deleted along with the job.
    auto *progress = new ProgressSession(mainWindow, pmScanning, 100, QString(), true);
    progress->setParent(job);
    // Stop ends the scan with what it counted; the results still come.
    progress->Watch(job, false);
    // The Stop flag, the reactivation flag and the results are held in shared pointers. Both the
    // job's function and the handlers here use them, and any of these may outlast this function.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(progress, &ProgressSession::stopConfirmed, job, [stop] { *stop = true; });
    // Whether the user came back to the program while the scan ran.
    auto reactivated = std::make_shared<bool>(false);
    // The job is the context of this connection, so the handler goes away with the job.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, job, [reactivated](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            *reactivated = true;
    });
    auto results = std::make_shared<ScanResults>();
    // The QPointer turns null if the main window is destroyed before the scan ends, and the
    // finished handler then shows nothing.
    const QPointer<QWidget> owner(mainWindow);
    QObject::connect(job, &Job::finished, job, [job, owner, results, reactivated, currentFolder, keep](bool cancelled) {
        // The job is scheduled for deletion in every case, but on cancellation or a lost owner,
        // keep is not called and no window opens.
        job->deleteLater();
        if (cancelled || !owner)
            return;
        if (keep)
            keep(*results);
        // The completion message appears, before the statistics window, only when the user came
        // back to the program during the scan.
        if (*reactivated)
            ShowMessageOver(owner, StatTexts().scanComplete.text(), mkInformation, true);
        ShowStatistics(owner, smFolderScan, currentFolder, {}, *results);
    });
    // The filter index chooses the file masks from among the kinds listed in the settings.
    const std::string masks = FilterMasks(filterIndex, Settings::Instance().ListedKinds());
    job->Start([currentFolder, masks, results, stop](JobControl &control) {
        JobScanStep step(control, *stop);
        ScanFolder(currentFolder, masks, *results, &step);
        // This final Report sends the counts that the every-32nd-file reporting skipped; after 70
        // files, for example, the job had last seen 64.
        step.Report();
    });
    return job;
}

}  // namespace quillet
