/*
 * Implements the folder chooser dialog. The constructor builds the widgets, creates a MountWatcher
 * whose table feeds the drive box, and selects the drive of the initial folder. On the first show
 * the tree for that drive is built in the background; DriveTreeBuilt then leads through
 * ShowInitialFolder and OpenPath to FirstActivation, which puts the current node's path into the
 * edit field. If no drive is shown, a zero timer leads to FirstActivation instead. busy_ mutes
 * TreeViewChange while the code moves the current node itself, and activated_ separates the first
 * build from later drive picks. btnOkClick checks or creates the folder, records the bounds and
 * accepts; ChooseFolder runs the dialog modally and copies its results out.
 */
#include "windows/chooser/TfrmBrowseDir.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/DisplayText.h"
#include "core/FileListing.h"
#include "core/chooser/ChooserRules.h"
#include "core/chooser/ChooserTexts.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/icons/IconTable.h"
#include "platform/volumes/MountWatcher.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/Look.h"
#include "ui/ResizeGrip.h"
#include "ui/SystemMenu.h"
#include "ui/TextMeasure.h"
#include "ui/drives/KavoDriveBox.h"
#include "ui/messages/KavoMessages.h"
#include "ui/tree/KavoTreeView.h"

namespace quillet {

namespace {

// The smallest client size the dialog allows, applied after placement.
constexpr int MinimumHeight = 222;
constexpr int MinimumWidth = 141;
// What resizing allows beyond the field's width before the path counts as cut off.
constexpr int ResizeHintMargin = 7;

// Returns a bare framed line used as a separator in the layouts. It is already parented when
// returned.
QFrame *Bevel(QWidget *parent, QFrame::Shape shape, QFrame::Shadow shadow)
{
    auto *bevel = new QFrame(parent);
    bevel->setFrameShape(shape);
    bevel->setFrameShadow(shadow);
    return bevel;
}

}  // namespace

// A function-local static, so the bounds outlive each dialog and last for the whole run. Until an
// OK they keep the ChooserBounds defaults: Left is -1 and the size is 444 by 333.
ChooserBounds &RememberedChooserBounds()
{
    static ChooserBounds bounds;
    return bounds;
}

TfrmBrowseDir::TfrmBrowseDir(const OwnerFrame &owner, const std::string &folder, std::uint32_t excludeAttributes,
                             const QString &prompt, const VolumeSources &sources, QWidget *parent)
    : KavoWindow(CaptionLooks::FolderChooser(), parent), excludeAttributes_(excludeAttributes)
{
    setObjectName(QStringLiteral("frmBrowseDir"));
    setSizeable(true);
    setBorderIcons(biSystemMenu);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);

    lblTitle = new QLabel(prompt, clientArea());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(PixelFont(family::TimesNewRoman, 15));
    // The title's background is the window colour, so only its maroon text stands out.
    SetColours(lblTitle, palette().color(QPalette::Window), colours::Maroon);
    lblTitle->setWordWrap(true);
    layout->addWidget(lblTitle);
    layout->addSpacing(5);

    auto *pathRow = new QWidget(clientArea());
    auto *pathLayout = new QHBoxLayout(pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    pathLayout->setSpacing(2);
    edPath = new QLineEdit(pathRow);
    edPath->setObjectName(QStringLiteral("edPath"));
    edPath->setFont(PixelFont(family::Tahoma, 12));
    SetColours(edPath, colours::White, colours::Blue);
    pathLayout->addWidget(edPath, 1);
    pathLayout->addWidget(Bevel(pathRow, QFrame::VLine, QFrame::Sunken));
    btnHelp = new QToolButton(pathRow);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAutoRaise(true);
    btnHelp->setIcon(LoadButtonGlyph(bgHelp));
    btnHelp->setFixedSize(22, 22);
    // The help button cannot take focus, so clicking it leaves focus where it was, such as in the
    // edit field.
    btnHelp->setFocusPolicy(Qt::NoFocus);
    SetWidgetCursor(btnHelp, csHand3D);
    pathLayout->addWidget(btnHelp);
    pathLayout->addWidget(Bevel(pathRow, QFrame::VLine, QFrame::Sunken));
    layout->addWidget(pathRow);

    layout->addSpacing(3);
    layout->addWidget(Bevel(clientArea(), QFrame::HLine, QFrame::Raised));
    layout->addSpacing(3);

    cmbDrive = new KavoDriveBox(clientArea());
    SetColours(cmbDrive, colours::InfoBk, colours::Black);
    cmbDrive->setFont(PixelFont(family::Tahoma, 13));
    cmbDrive->setMaxVisibleItems(11);
    cmbDrive->SetProgressOpener(this);
    layout->addWidget(cmbDrive);
    layout->addSpacing(2);

    TreeView = new TKavoTreeView(clientArea());
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setFont(PixelFont(family::Tahoma, 13));
    SetColours(TreeView, colours::InfoBk, colours::Navy);
    TreeView->setIndentation(19);
    TreeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The tree gets the address of busy_, the same flag this dialog raises around its own changes
    // of the current node.
    TreeView->ShareLoadingFlag(&busy_);
    // Folders are read on the tree's job; a drive pick's waiting window stays until the
    // new tree stands.
    TreeView->SetReadInBackground(true);
    // This pairs with reading in the background. The drive box keeps its waiting window until
    // DriveTreeBuilt calls it back.
    cmbDrive->SetTreeBuiltLater(true);
    connect(TreeView, &TKavoTreeView::DriveTreeBuilt, this, &TfrmBrowseDir::DriveTreeBuilt);
    layout->addWidget(TreeView, 1);

    pnlButtons_A = new QWidget(clientArea());
    pnlButtons_A->setFixedHeight(32);
    auto *buttons = new QHBoxLayout(pnlButtons_A);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addStretch(1);
    btnOk_A = new TKavoBitBtn(pnlButtons_A);
    btnOk_A->setObjectName(QStringLiteral("btnOk_A"));
    btnOk_A->setFixedSize(look::ButtonWidth, look::ButtonHeight);
    buttons->addWidget(btnOk_A);
    btnNO_A = new TKavoBitBtn(pnlButtons_A);
    btnNO_A->setObjectName(QStringLiteral("btnNO_A"));
    btnNO_A->setFixedSize(look::WideButtonWidth, look::ButtonHeight);
    buttons->addWidget(btnNO_A);
    imgResize_A = new ResizeGrip(pnlButtons_A);
    imgResize_A->setFixedSize(16, 16);
    buttons->addWidget(imgResize_A, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addWidget(pnlButtons_A);

    for (QWidget *widget : {static_cast<QWidget *>(this), clientArea(), pathRow, pnlButtons_A,
                            static_cast<QWidget *>(TreeView), TreeView->viewport()})
        SetWidgetCursor(widget, csArrow3D);

    connect(btnOk_A, &QPushButton::clicked, this, &TfrmBrowseDir::btnOkClick);
    connect(btnNO_A, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QToolButton::clicked, this, &TfrmBrowseDir::btnHelpClick);
    // OK is enabled only while the field holds non-blank text. It starts disabled because the
    // field starts empty.
    connect(edPath, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnOk_A->setEnabled(!text.trimmed().isEmpty()); });
    // Every change of the current item passes through the filter in TreeViewChange before it can
    // move the shown path.
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { TreeViewChange(node); });
    // Picking a drive in the box asks for a new tree through BuildTree, and that tree arrives
    // later through DriveTreeBuilt.
    connect(cmbDrive, &KavoDriveBox::BuildDriveTree, this, &TfrmBrowseDir::BuildTree);

    // The dialog's own reading of the volumes, refreshed now and followed while it is open.
    watcher_ = new MountWatcher(sources, this);
    cmbDrive->WatchMounts(watcher_);
    btnOk_A->setEnabled(false);

    // A missing or nonexistent folder is ignored. If no drive in the box holds the folder (index
    // -1), initialFolder_ is cleared and the tree stays at the drive's root.
    if (!folder.empty() && FolderExists(folder)) {
        initialFolder_ = WithTrailingSlash(folder);
        const int drive = DriveOfFolder(cmbDrive->Drives(), initialFolder_);
        if (drive >= 0)
            cmbDrive->RefillDriveList(watcher_->Table(), cmbDrive->Drives()[std::size_t(drive)].DriveNumber);
        else
            initialFolder_.clear();
    }

    const ChooserBounds &bounds = RememberedChooserBounds();
    // The remembered size is used from the first opening on; the position is used only once an OK
    // has set Left.
    placeOverOwner(owner, bounds.Width, bounds.Height);
    setMinimumSize(MinimumWidth, MinimumHeight);
    // The place of the last accepted opening, set before the window is first shown: a
    // window manager takes the place a window maps with, while a change made as it maps
    // crosses the manager's own placing and is lost at every second opening.
    if (bounds.Left != -1)
        setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    PrepareMainSystemMenu(this);
}

TfrmBrowseDir::~TfrmBrowseDir() = default;

// The table comes from the watcher, so it reflects mounts seen while the dialog was open,
// including after it closes.
const DriveTable &TfrmBrowseDir::Drives() const { return watcher_->Table(); }

void TfrmBrowseDir::ApplyTexts()
{
    const ChooserTexts &texts = FolderChooserTexts();
    const SharedTexts &shared = KavoLanguageEx();
    setCaptionText(texts.caption.text());
    // Both buttons take their captions and hints from the current language each time the texts are
    // applied.
    SetUpStandardButton(btnOk_A, ButtonRole::Confirm, bgYes, texts.okCaption.text(), shared.takeMarksHint.text());
    SetUpStandardButton(btnNO_A, ButtonRole::Close, bgAbort, shared.closeButton.caption.text(),
                        shared.dropMarksHint.text());
}

void TfrmBrowseDir::showEvent(QShowEvent *event)
{
    KavoWindow::showEvent(event);
    // Only the first show starts the tree. Later shows of the same dialog change nothing.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (const tWindowDriveParameter *drive = cmbDrive->ShownDrive())
        BuildTree(*drive);  // DriveTreeBuilt goes on
    else
        QTimer::singleShot(0, this, &TfrmBrowseDir::FirstActivation);
}

void TfrmBrowseDir::FirstActivation()
{
    // Both the timer and the tree path can reach this, and the guard makes it run once. After
    // that, TreeViewChange responds, and DriveTreeBuilt treats new trees as drive picks.
    if (activated_)
        return;
    activated_ = true;
    // The current node's path goes into the edit field.
    MakeCurrent(TreeView->CurrentNode());
    TreeView->setFocus();
}

void TfrmBrowseDir::BuildTree(const tWindowDriveParameter &drive)
{
    // The build is started with the drive's root path and icon, and it ends in DriveTreeBuilt.
    TreeView->BuildDriveTreeInBackground(drive.RootPath, IconTable::Instance().Icon(DriveIconIndexOf(drive)));
}

void TfrmBrowseDir::DriveTreeBuilt()
{
    // A drive pick's waiting window closes.
    cmbDrive->DriveTreeBuilt();
    // The first tree after showing goes to the initial folder. Any later tree makes its root the
    // current node.
    if (!activated_) {
        ShowInitialFolder();
        return;
    }
    // A drive picked, or the shown drive gone: the new root is the folder shown.
    MakeCurrent(TreeView->topLevelItem(0));
    TreeView->setFocus();
}

void TfrmBrowseDir::ShowInitialFolder()
{
    QTreeWidgetItem *root = TreeView->topLevelItem(0);
    // With an empty tree or no initial folder, activation happens at once and takes whatever
    // current node the tree has.
    if (!root || initialFolder_.empty()) {
        FirstActivation();
        return;
    }
    // OpenPath answers later; reached is null when the path could not be opened, and activation
    // still follows.
    TreeView->OpenPath(initialFolder_, [this](QTreeWidgetItem *reached) {
        if (reached) {
            // busy_ stays set while setCurrentItem fires its signal. The root loses its bold mark
            // and the reached folder gains it, and FirstActivation then writes that node's path
            // into the field.
            busy_ = true;
            TKavoTreeView::SetNodeBold(TreeView->topLevelItem(0), false);
            TreeView->SetCurrentNode(reached);
            TKavoTreeView::SetNodeBold(reached, true);
            TreeView->setCurrentItem(reached);
            busy_ = false;
        }
        FirstActivation();
    });
}

void TfrmBrowseDir::MakeCurrent(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // busy_ makes the currentItemChanged caused by setCurrentItem return in TreeViewChange instead
    // of re-entering here. Bold marks the one current node.
    busy_ = true;
    // A current node deleted by a collapse is simply forgotten.
    TKavoTreeView::SetNodeBold(TreeView->CurrentNode(), false);
    TreeView->SetCurrentNode(node);
    TKavoTreeView::SetNodeBold(node, true);
    // The item is set only when it differs, so a call that comes from that same signal fires no
    // second signal.
    if (TreeView->currentItem() != node)
        TreeView->setCurrentItem(node);
    // shownPath_ keeps the node's raw path, while the field shows its display form. TypedPath
    // relies on this pair.
    shownPath_ = TKavoTreeView::NodePath(node, true);
    ShowPath(DisplayText(shownPath_));
    busy_ = false;
}

void TfrmBrowseDir::TreeViewChange(QTreeWidgetItem *node)
{
    // Changes are ignored before activation, during the dialog's own updates, for a null node, and
    // for nodes the tree marks as placeholders.
    if (!activated_ || busy_ || !node || TKavoTreeView::IsPlaceholderNode(node))
        return;
    MakeCurrent(node);
}

void TfrmBrowseDir::ShowPath(const QString &path)
{
    edPath->setText(path.trimmed());
    // The caret goes to the end so the deepest part of a long path is the part shown. The hint is
    // then measured with no extra margin.
    edPath->end(false);
    UpdatePathHint(0);
}

void TfrmBrowseDir::UpdatePathHint(int margin)
{
    const QString text = edPath->text();
    const int fieldWidth = edPath->contentsRect().width() - 4;
    // The hint is built from the text's width in the field's font against the field's inner width,
    // plus margin.
    SetHint(edPath, EditFieldHint(text, TextWidthInFont(text, edPath->font()), fieldWidth, margin));
}

void TfrmBrowseDir::resizeEvent(QResizeEvent *event)
{
    KavoWindow::resizeEvent(event);
    // Caret to the start, then to the end, so that the end of the path shows.
    edPath->home(false);
    edPath->end(false);
    // After a resize the hint uses a margin of 7, so a path that overflows by no more than that is
    // not treated as cut off.
    UpdatePathHint(ResizeHintMargin);
}

std::string TfrmBrowseDir::TypedPath() const
{
    // The path of the current node keeps its bytes; a typed path is the user's text.
    const QString text = edPath->text().trimmed();
    // When the field still shows the current node's path, the stored bytes are returned, so
    // converting to display text and back cannot alter them. Any edit falls back to converting the
    // typed text.
    if (!shownPath_.empty() && text == DisplayText(shownPath_).trimmed())
        return TrimBlanks(shownPath_);
    return TrimBlanks(NameBytes(text));
}

void TfrmBrowseDir::btnOkClick()
{
    const ChooserTexts &texts = FolderChooserTexts();
    const std::string path = TypedPath();
    // The checks run in order, and each failure leaves the dialog open: a malformed path, then a
    // refused creation, then a failed creation.
    if (IsIncorrectPathName(path)) {
        ShowMessageOver(this, texts.incorrectPath.text(), mkError);
        return;
    }
    if (!FolderExists(path)) {
        if (!ShowMessageOver(this, texts.createQuestion.text(), mkQuestion))
            return;
        if (!CreateFolderWithParents(path)) {
            ShowMessageOver(this, texts.notCreated.text(), mkError);
            return;
        }
    }
    // The place as the window system has it: after a resize done by a window manager,
    // the position Qt keeps can lag behind (read back as 0,0). The dialog has no frame
    // of the system's, so its client origin is its left and top.
    const QPoint place = mapToGlobal(QPoint(0, 0));
    // ChooserBounds is ordered Left, Top, Height, Width, hence height() before width(). The bounds
    // are saved only on a successful OK.
    RememberedChooserBounds() = ChooserBounds{place.x(), place.y(), height(), width()};
    // The accepted folder always ends in a slash, as ChosenFolder promises.
    chosen_ = WithTrailingSlash(path);
    accept();
}

void TfrmBrowseDir::btnHelpClick() { ShowMessageOver(this, HelpMessage(LanguageIndex()), mkInformation); }

bool ChooseFolder(QWidget *owner, DriveTable &driveTable, std::string &folder, std::uint32_t excludeAttributes,
                  const QString &prompt, const VolumeSources &sources)
{
    // The dialog lives on the stack and is destroyed when ChooseFolder returns.
    TfrmBrowseDir dialog(OwnerFrameOf(owner), folder, excludeAttributes, prompt, sources, owner);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The caller's table is replaced only when the comparison finds a difference, whether the
    // dialog was accepted or not; folder changes only on accept.
    if (!CompareDriveTables(driveTable, dialog.Drives()).IsEmpty())
        driveTable = dialog.Drives();
    if (accepted)
        folder = dialog.ChosenFolder();
    return accepted;
}

}  // namespace quillet
