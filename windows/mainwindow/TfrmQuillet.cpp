#include "windows/mainwindow/TfrmQuillet.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPropertyAnimation>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/DisplayText.h"
#include "core/FileListing.h"
#include "core/ImageListLoad.h"
#include "core/jobs/Job.h"
#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "core/text/MainWindowTexts.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/icons/IconTable.h"
#include "platform/shell/ShellVerbs.h"
#include "platform/volumes/MountWatcher.h"
#include "ui/CaptionLook.h"
#include "ui/ColouredSplitter.h"
#include "ui/FontSampleLabel.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/MenuBarJustify.h"
#include "ui/ResizeGrip.h"
#include "ui/SystemMenu.h"
#include "ui/WindowKit.h"
#include "ui/drives/FolderTreeMenu.h"
#include "ui/drives/KavoDriveBox.h"
#include "ui/menus/ImageMenu.h"
#include "ui/menus/KavoMenus.h"
#include "ui/messages/KavoMessages.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/tree/KavoTreeView.h"
#include "windows/about/TfrmAbout.h"
#include "windows/chooser/CopyCommand.h"
#include "windows/keyboard/TfrmK_B_D.h"
#include "windows/main/FilterComboBox.h"
#include "windows/main/ImageListDrawing.h"
#include "windows/main/ImageListView.h"
#include "windows/main/ListPopupMenu.h"
#include "windows/openwith/TfrmOpenWith.h"
#include "windows/options/TfrmOption.h"
#include "windows/properties/TfrmProperties.h"
#include "windows/stats/TfrmStat.h"
#include "windows/viewer/QuickViewToggle.h"
#include "windows/viewer/TfrmKavoViewImg.h"
#include "windows/viewer/ViewingCommand.h"

namespace quillet {

namespace {

// The window's own texts beyond the shared main-window table.
const BilingualText FirstAidText{
    "If you want to see more information, \r please select the item(s) and click \r the right mouse button",
    "Если вы хотите увидеть больше информации, \r пожалуйста выберите элемент(ы) и \r нажмите правую кнопку мыши"};

constexpr int DesignWidth = 666;
constexpr int DesignHeight = 444;
constexpr int MinimumWidth = 337;
constexpr int MinimumHeight = 171;
constexpr int ToolbarHeight = 26;
constexpr int StatusBarHeight = 18;
constexpr int WorkingPanelBorder = 5;
constexpr int LeftPaneMinimumWidth = 66;
// More files than this open the progress window while the list loads.
constexpr std::size_t ProgressThreshold = 66;
constexpr int FadeMilliseconds = 500;

}  // namespace

TfrmQuillet::TfrmQuillet(const VolumeSources &sources, QWidget *parent)
    : KavoWindow(CaptionLooks::MainWindow(), parent), drives_(new MountWatcher(sources, this))
{
    setObjectName(QStringLiteral("frmQuillet"));
    // The program's own window, not a dialog: window lists and task bars show it as such.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    ExitQuestion = [](QWidget *window) { return ConfirmExit(window); };

    // FormCreate. Every window's F1, caption double click and "&About..." come here.
    AboutHook = [this] { ShowAbout(this); };
    connect(&HintWatcher::Instance(), &HintWatcher::statusHintChanged, this, &TfrmQuillet::ShowStatusHint);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && now != this && isAncestorOf(now))
            lastFocus_ = now;
    });
    setSizeable(true);
    setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    placeInWorkArea(DesignWidth, DesignHeight, wpCentre, wpCentre);
    setMinimumSize(MinimumWidth, MinimumHeight);
    SetUpControls();
    PrepareMainSystemMenu(this);

    // The viewer stays hidden until the quick-view toggle first shows a picture.
    frmKavoViewImg = new TfrmKavoViewImg(this);
    quickView_ = new QuickViewToggle(btnView_E, btnView_R, frmKavoViewImg, this, [this] {
        UpdateSelectedFile();
        return CurrentFile();
    });
}

TfrmQuillet::~TfrmQuillet()
{
    AboutHook = nullptr;
}

const GroupCountArray &TfrmQuillet::GroupCounts() const
{
    return ListView_->Model().GroupCounts();
}

const std::array<std::uint64_t, SizeClassCount> &TfrmQuillet::SizeClassCounts() const
{
    return ListView_->Model().SizeClassCounts();
}

void TfrmQuillet::SetUpControls()
{
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    CreateMenus();
    layout->setMenuBar(MainMenu);
    CreateToolbar();
    layout->addWidget(pnlToolbar);

    PageControlPanel = new QWidget(clientArea());
    PageControlPanel->setObjectName(QStringLiteral("PageControlPanel"));
    auto *working = new QHBoxLayout(PageControlPanel);
    working->setContentsMargins(WorkingPanelBorder, WorkingPanelBorder, WorkingPanelBorder, WorkingPanelBorder);
    Splitter = new ColouredSplitter(Qt::Horizontal, colours::Maroon, PageControlPanel);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setOpaqueResize(true);
    Splitter->setChildrenCollapsible(false);
    Splitter->setHandleWidth(4);
    CreateLeftPane();
    Splitter->addWidget(pnlLeft);
    ListView_ = new ImageListView(Splitter);
    ListView_->setObjectName(QStringLiteral("ListView"));
    ApplyListDrawing(ListView_);
    listMenu_ = new ListPopupMenu(ListView_, [this](CommandId id) { return Command(id); });
    Splitter->addWidget(ListView_);
    Splitter->setStretchFactor(1, 1);
    working->addWidget(Splitter);
    layout->addWidget(PageControlPanel, 1);

    CreateStatusBar();
    layout->addWidget(pnlStatusBar);

    // The list sorts through this window, so that the wait cursor and the commands follow.
    QHeaderView *header = ListView_->header();
    disconnect(header, &QHeaderView::sectionClicked, &ListView_->Model(), &ImageListModel::SortByKey);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmQuillet::SortByKey);
    connect(ListView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) { ListViewSelectionChanged(selected); });

    // The menu painter, once every menu and command stands.
    AttachMenuPainter(MainMenu);

    // Cursors: arrows on the window and its panels, hands on what can be clicked.
    for (QWidget *widget : {static_cast<QWidget *>(this), pnlToolbar, PageControlPanel, pnlLeft,
                            static_cast<QWidget *>(TreeView_), pnlFilter, static_cast<QWidget *>(ListView_),
                            pnlStatusBar, static_cast<QWidget *>(lblHint), static_cast<QWidget *>(lblTotalTitle),
                            static_cast<QWidget *>(lblTotal)})
        SetWidgetCursor(widget, csArrow3D);
    for (QWidget *widget : {btnExit_E, btnCopy_E, btnView_E, btnExit_R, btnCopy_R, btnView_R})
        SetWidgetCursor(widget, csHand3D);
    SetWidgetCursor(cmbDrive, csHand3D);
    SetWidgetCursor(cmbFilter, csHand3D);
    SetWidgetCursor(Splitter->handle(1), csSizeHorizontal);
    // A screen cursor forced during a long operation must not outlive it.
    for (QWidget *widget : {pnlToolbar, static_cast<QWidget *>(Notebook), PageControlPanel, pnlLeft, pnlFilter,
                            pnlStatusBar, static_cast<QWidget *>(lblTotalTitle), static_cast<QWidget *>(lblTotal)}) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }

    // Only the row shading shows at once; the other options take effect at the next start.
    connect(&Settings::Instance(), &Settings::changed, ListView_->viewport(), qOverload<>(&QWidget::update));

    // Fills the box and selects the home drive; its tree is built at the first activation.
    cmbDrive->WatchMounts(drives_);
    UpdateCommands();
    ApplyTexts();
}

void TfrmQuillet::CreateMenus()
{
    MainMenu = new QMenuBar(clientArea());
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // A command whose items follow it is a menu: a menu of the bar, or a submenu.
    std::array<bool, CommandCount> hasItems{};
    for (const CommandEntry &command : Commands()) {
        if (command.place == CommandPlace::Menu)
            hasItems[std::size_t(command.parent)] = true;
    }
    std::array<QMenu *, CommandCount> menus{};
    for (const CommandEntry &command : Commands()) {
        const std::size_t index = std::size_t(command.id);
        QAction *action = nullptr;
        if (command.place == CommandPlace::MenuBar || hasItems[index]) {
            QMenu *parent = command.place == CommandPlace::Menu ? menus[std::size_t(command.parent)] : nullptr;
            if (parent && command.separatorBefore)
                parent->addSeparator();
            QMenu *menu = parent ? parent->addMenu(QString()) : MainMenu->addMenu(QString());
            menu->setObjectName(QString::fromLatin1(command.name) + QStringLiteral("Menu"));
            menus[index] = menu;
            action = menu->menuAction();
        } else if (command.place == CommandPlace::Menu) {
            QMenu *parent = menus[std::size_t(command.parent)];
            if (command.separatorBefore)
                parent->addSeparator();
            action = parent->addAction(QString());
            // Shortcuts work wherever the focus is in the window, the menus closed.
            addAction(action);
            ConnectCommand(action, command.id);
        } else {
            continue;  // the tree popup's items belong to the tree
        }
        action->setObjectName(QString::fromLatin1(command.name));
        QList<QKeySequence> shortcuts;
        for (const QKeyCombination key : command.shortcuts)
            shortcuts.append(QKeySequence(key));
        action->setShortcuts(shortcuts);
        if (command.tag >= 0)
            action->setData(command.tag);
        if (command.picture != miNone)
            action->setIcon(MenuImage(command.picture));
        commands_[index] = action;
    }
    // "Tools" and "Help" stand at the right end of the bar.
    RightJustifyMenuItem(MainMenu, Command(CommandId::Tools), true);
}

void TfrmQuillet::ConnectCommand(QAction *action, CommandId id)
{
    const auto on = [this, action](auto handler) { connect(action, &QAction::triggered, this, handler); };
    switch (id) {
    case CommandId::CopyFile: on([this] { CopySelected(); }); break;
    case CommandId::Properties:
        on([this] {
            UpdateSelectedFile();
            ShowFileProperties(this, CurrentFile());
        });
        break;
    case CommandId::Exit: on([this] { close(); }); break;
    case CommandId::Viewing:
        on([this] {
            UpdateSelectedFile();
            ViewWithAssociatedProgram(CurrentFile());
        });
        break;
    case CommandId::ViewingWith:
        on([this] {
            UpdateSelectedFile();
            OpenWith(this, CurrentFile());
        });
        break;
    case CommandId::Statistics: on([this] { mnStatisticsClick(this, CurrentFolder(), ListView_->Model().Totals()); }); break;
    case CommandId::StatisticsDirs:
        on([this] {
            if (!scanJob_)
                scanJob_ = mnStatisticsDirsClick(this, CurrentFolder(), cmbFilter->currentData().toInt());
        });
        break;
    case CommandId::SelectAll: on([this] { mnSelectAllClick(); }); break;
    case CommandId::Reload: on([this] { LoadImageList(); }); break;
    case CommandId::SortExt:
    case CommandId::SortWidth:
    case CommandId::SortHeight:
    case CommandId::SortName: {
        const int key = CommandOf(id).tag;
        on([this, key] { SortByKey(key); });
        break;
    }
    case CommandId::Unsorted: on([this] { mnUnsortedClick(); }); break;
    case CommandId::SortReverse: on([this] { mnSort_ReverseClick(); }); break;
    case CommandId::English:
    case CommandId::Russian: {
        const int language = CommandOf(id).tag;
        on([this, language] { LanguageClick(language); });
        break;
    }
    case CommandId::Options: on([this] { mnOptionsClick(); }); break;
    case CommandId::FirstAid: on([this] { ShowMessageOver(this, FirstAidText.text(), mkInformation, false); }); break;
    case CommandId::Keyboard: on([this] { ShowKeyboard(this); }); break;
    case CommandId::About: on([] { CallAboutHook(); }); break;
    default: break;
    }
}

void TfrmQuillet::CreateToolbar()
{
    pnlToolbar = new QWidget(clientArea());
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    pnlToolbar->setFixedHeight(ToolbarHeight);
    auto *toolbarLayout = new QHBoxLayout(pnlToolbar);
    toolbarLayout->setContentsMargins(2, 0, 2, 0);
    Notebook = new QStackedWidget(pnlToolbar);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    toolbarLayout->addWidget(Notebook);

    // A flat speed button with its command's caption and picture; the Russian page's
    // buttons are copies of the English ones with their own captions and tooltips.
    auto makeButton = [](QWidget *page, const ToolbarButton &entry, int language) {
        const CommandEntry &command = CommandOf(entry.command);
        auto *button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(entry.name) + (language == English ? QStringLiteral("_E") : QStringLiteral("_R")));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(MenuImage(command.picture));
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(command.caption[language]);
        SetHint(button, entry.hint[language]);
        return button;
    };
    QToolButton **buttons[2][3] = {{&btnExit_E, &btnCopy_E, &btnView_E}, {&btnExit_R, &btnCopy_R, &btnView_R}};
    for (int language : {int(English), int(Russian)}) {
        auto *page = new QWidget(Notebook);
        page->setObjectName(language == English ? QStringLiteral("English") : QStringLiteral("Russian"));
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        for (std::size_t button = 0; button < 3; ++button)
            *buttons[language][button] = makeButton(page, ToolbarButtons()[button], language);
        for (QToolButton **button : buttons[language])
            row->addWidget(*button);
        row->addStretch();
        Notebook->addWidget(page);

        // The viewer buttons are the quick-view toggle's: it keeps the twins in step.
        (*buttons[language][2])->setProperty("tag", language);
        connect(*buttons[language][0], &QToolButton::clicked, this, &QWidget::close);
        connect(*buttons[language][1], &QToolButton::clicked, this, &TfrmQuillet::CopySelected);
        (*buttons[language][1])->setEnabled(false);
    }
    Notebook->setCurrentIndex(LanguageIndex());
}

void TfrmQuillet::CreateLeftPane()
{
    pnlLeft = new QWidget(Splitter);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setMinimumWidth(LeftPaneMinimumWidth);
    auto *left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(3);

    TreeView_ = new TKavoTreeView(pnlLeft);
    TreeView_->setObjectName(QStringLiteral("TreeView"));
    TreeView_->ShareLoadingFlag(&loading_);
    TreeView_->SetReadInBackground(true);
    connect(TreeView_, &TKavoTreeView::DriveTreeBuilt, this, &TfrmQuillet::DriveTreeBuilt);
    connect(TreeView_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { TreeViewChange(current); });
    CreateDriveBox(pnlLeft);
    left->addWidget(cmbDrive);
    left->addWidget(TreeView_, 1);

    // Reading a folder on expansion shows the waiting window; the menu's commands act on
    // the current folder, not on the node that was clicked.
    treeMenu_ = new FolderTreeMenu(TreeView_, this);
    connect(treeMenu_, &FolderTreeMenu::OpenFolderRequested, this, [this] {
        if (!currentFolder_.empty())
            OpenFolder(currentFolder_);
    });
    connect(treeMenu_, &FolderTreeMenu::FolderPropertiesRequested, this, [this] {
        if (!currentFolder_.empty())
            ShowFolderProperties(this, currentFolder_);
    });

    pnlFilter = new QWidget(pnlLeft);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto *filter = new QHBoxLayout(pnlFilter);
    filter->setContentsMargins(0, 0, 0, 0);
    cmbFilter = new FilterComboBox(pnlFilter);
    cmbFilter->setObjectName(QStringLiteral("cmbFilter"));
    cmbFilter->addItem(MainWindowTexts().allSupportedFiles.text(), 0);
    FillFilterKinds();
    cmbFilter->setCurrentIndex(0);
    connect(cmbFilter, &QComboBox::currentIndexChanged, this, &TfrmQuillet::cmbFilterChange);
    // "More kinds" changes what "All Supported Files" lists and which kinds the box offers.
    connect(&Settings::Instance(), &Settings::changed, this, [this] {
        if (kinds_ == Settings::Instance().ListedKinds())
            return;
        {
            const QSignalBlocker quiet(cmbFilter);
            FillFilterKinds();
        }
        cmbFilterChange();
    });
    filter->addWidget(cmbFilter);
    left->addWidget(pnlFilter);
}

void TfrmQuillet::FillFilterKinds()
{
    kinds_ = Settings::Instance().ListedKinds();
    const int shown = kinds_.ShownGroupCount();
    // A chosen newer kind gives way to item 0.
    if (cmbFilter->currentIndex() >= shown)
        cmbFilter->setCurrentIndex(0);
    while (cmbFilter->count() > shown)
        cmbFilter->removeItem(cmbFilter->count() - 1);
    for (int index = cmbFilter->count(); index < shown; ++index)
        cmbFilter->addItem(FilterItemName(kinds_.Row(index)), index);
}

void TfrmQuillet::CreateStatusBar()
{
    pnlStatusBar = new QWidget(clientArea());
    pnlStatusBar->setObjectName(QStringLiteral("pnlStatusBar"));
    pnlStatusBar->setFixedHeight(StatusBarHeight);
    auto *bar = new QHBoxLayout(pnlStatusBar);
    bar->setContentsMargins(0, 0, 0, 0);
    nbStatusBar = new QStackedWidget(pnlStatusBar);
    nbStatusBar->setObjectName(QStringLiteral("nbStatusBar"));
    bar->addWidget(nbStatusBar);

    lblHint = ColouredLabel(nbStatusBar, PixelFont(family::TimesNewRoman, 15, false, true), colours::Blue);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setAlignment(Qt::AlignCenter);
    nbStatusBar->addWidget(lblHint);  // page "Hint"

    auto *info = new QWidget(nbStatusBar);
    info->setObjectName(QStringLiteral("Info"));
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(4, 0, 0, 0);
    infoRow->setSpacing(0);
    const QFont totalFont = PixelFont(family::Tahoma, 15, true);
    lblTotalTitle = ColouredLabel(info, totalFont, colours::Navy);
    lblTotalTitle->setObjectName(QStringLiteral("lblTotalTitle"));
    lblTotal = ColouredLabel(info, totalFont, colours::Navy);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setText(QStringLiteral("0"));
    auto *imgResize = new ResizeGrip(info);
    imgResize->setObjectName(QStringLiteral("imgResize"));
    LoadSystemBitmap(imgResize, sbSize);
    infoRow->addWidget(lblTotalTitle);
    infoRow->addWidget(lblTotal);
    infoRow->addStretch();
    infoRow->addWidget(imgResize, 0, Qt::AlignBottom | Qt::AlignRight);
    nbStatusBar->addWidget(info);  // page "Info"
    nbStatusBar->setCurrentWidget(info);
}

void TfrmQuillet::CreateDriveBox(QWidget *pane)
{
    cmbDrive = new KavoDriveBox(pane);
    cmbDrive->setObjectName(QStringLiteral("cmbDrive"));
    cmbDrive->UseMainWindowLook();
    cmbDrive->SetProgressOpener(this);
    cmbDrive->SetTreeBuiltLater(true);
    connect(cmbDrive, &KavoDriveBox::BuildDriveTree, this, [this](const tWindowDriveParameter &drive) {
        // Before the first activation the tree is not built yet; that activation builds
        // the drive the box then shows.
        if (windowActivated_)
            ShowDriveTree(drive.RootPath, IconTable::Instance().Icon(DriveIconIndexOf(drive)));
    });
    connect(cmbDrive, &KavoDriveBox::DriveChosen, this, &TfrmQuillet::DriveChosen);
}

void TfrmQuillet::DriveChosen()
{
    if (!windowActivated_)
        return;
    // Selecting the new tree's root has started the load already.
    if (!LoadRunning())
        LoadImageList();
    activateWindow();
    setFocus();
    UpdateStatisticsDirs();
}

void TfrmQuillet::ApplyTexts()
{
    const MainWindowTextTable &texts = MainWindowTexts();
    setCaptionText(texts.title.text());
    for (const CommandEntry &command : Commands()) {
        if (QAction *action = Command(command.id)) {
            action->setText(command.caption.text());
            SetHint(action, command.hint.text());
        }
    }
    commandState_.language = LanguageIndex();
    ApplyCommandState();
    Notebook->setCurrentIndex(LanguageIndex());
    lblTotalTitle->setText(texts.totalTitle.text());
    cmbFilter->setItemText(0, texts.allSupportedFiles.text());
    // The list's column headers follow the language by themselves.
}

void TfrmQuillet::LanguageClick(int language)
{
    if (language == LanguageIndex())
        return;
    // Every open window re-applies its texts on the switch's signal.
    LanguageSwitch::Instance().SetLanguage(language);
    SaveLanguage();
}

void TfrmQuillet::showEvent(QShowEvent *event)
{
    KavoWindow::showEvent(event);
    if (!leftWidthSet_) {
        // FormShow: the left pane takes half of the working panel.
        leftWidthSet_ = true;
        clientArea()->layout()->activate();
        const int working = PageControlPanel->width() - 2 * WorkingPanelBorder;
        const int left = std::max(LeftPaneMinimumWidth, working / 2 - 2 * 1);
        Splitter->setSizes({left, std::max(0, working - left - Splitter->handleWidth())});
    }
    // A place given at start loads once the window shows, not on its first activation:
    // a desktop that does not activate new windows would leave the list empty.
    if (!windowActivated_ && !startFolder_.empty()) {
        QMetaObject::invokeMethod(this, [this] {
            if (!windowActivated_ && isVisible())
                FormActivate();
        }, Qt::QueuedConnection);
    }
}

void TfrmQuillet::changeEvent(QEvent *event)
{
    KavoWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !windowActivated_ && isVisible())
        FormActivate();
}

void TfrmQuillet::FormActivate()
{
    windowActivated_ = true;
    // Announced once the tree stands and its list is loaded.
    auto announce = [this] {
        if (LoadRunning())
            connect(this, &TfrmQuillet::loadFinished, this, &TfrmQuillet::firstActivated, Qt::SingleShotConnection);
        else
            emit firstActivated();
    };
    if (!startFolder_.empty())
        ShowPlace(std::exchange(startFolder_, {}), std::exchange(startFile_, {}), announce);
    else if (const tWindowDriveParameter *drive = cmbDrive->ShownDrive())
        ShowDriveTree(drive->RootPath, IconTable::Instance().Icon(DriveIconIndexOf(*drive)), announce);
    else
        emit firstActivated();
}

void TfrmQuillet::ShowDriveTree(const std::string &rootPath, const QIcon &rootIcon, std::function<void()> then)
{
    // A new tree starts unsorted; a list still loading belongs to the old one.
    CancelLoad();
    ListView_->Model().ResetSort();
    treeBuilt_ = std::move(then);
    // The root's folders are read on a job; the tree's DriveTreeBuilt ends it (below).
    TreeView_->BuildDriveTreeInBackground(rootPath, rootIcon);
}

void TfrmQuillet::DriveTreeBuilt()
{
    TKavoTreeView::SetNodeBold(TreeView_->CurrentNode(), true);
    // A drive pick's waiting window closes and its DriveChosen follows.
    cmbDrive->DriveTreeBuilt();
    if (std::function<void()> then = std::exchange(treeBuilt_, {}))
        then();
}

void TfrmQuillet::ShowDriveTree(const std::string &rootPath, std::function<void()> then)
{
    ShowDriveTree(rootPath, IconTable::Instance().Icon(IconTable::Instance().DriveIconIndex(DriveIconKind::Home)),
                  std::move(then));
}

void TfrmQuillet::TreeViewChange(QTreeWidgetItem *node)
{
    if (!windowActivated_ || loading_ || !TreeView_->CurrentNode() || !node)
        return;
    loading_ = true;
    const auto done = qScopeGuard([this] { loading_ = false; });

    TKavoTreeView::SetNodeBold(TreeView_->CurrentNode(), false);
    TreeView_->SetCurrentNode(node);
    TKavoTreeView::SetNodeBold(node, true);
    currentFolder_ = TKavoTreeView::NodePath(node, true);
    LoadImageList();
    // The rows come later; the sort follows them (LoadImageList's end).
    sortAfterLoad_ = true;
    quickView_->ListReset();
    UpdateStatisticsDirs();
}

void TfrmQuillet::cmbFilterChange()
{
    // The rows stand in the listing order; the sort state and its arrow stay.
    LoadImageList();
    quickView_->ListReset();
}

void TfrmQuillet::UpdateStatisticsDirs()
{
    // Only a folder with subfolders has anything to scan below it; a drive root counts
    // as having none.
    const QTreeWidgetItem *node = TreeView_->CurrentNode();
    commandState_.hasSubfolders = node && TKavoTreeView::NodeData(node).HasSubfolders;
    ApplyCommandState();
}

void TfrmQuillet::LoadImageList()
{
    // A load still running ends here: nothing of it reaches the new list.
    CancelLoad();
    ImageListModel &model = ListView_->Model();
    model.Clear();
    lblTotal->setText(DisplayNumber(0));
    UpdateCommands();
    if (!TreeView_->currentItem()) {
        emit loadFinished(true);
        return;
    }

    auto *job = new Job(this);
    loadJob_ = job;
    const std::string folder = currentFolder_;
    const int filterIndex = cmbFilter->currentData().toInt();
    const KindSet kinds = kinds_;
    const bool activated = windowActivated_;
    connect(job, &Job::finished, this, [this, job](bool cancelled) {
        if (loadJob_ == job)
            loadJob_ = nullptr;
        job->deleteLater();
        if (cancelled)
            return;
        delete loadProgress_;
        // The load ran to its end: the commands follow the rows, and a folder change
        // sorts them by the key kept.
        UpdateCommands();
        if (std::exchange(sortAfterLoad_, false) && ListView_->Model().Sort().IsSorted())
            RunSort([this] { ListView_->Model().ApplySort(); });
        emit loadFinished(true);
    });
    job->Start([this, job, folder, filterIndex, kinds, activated](JobControl &control) {
        LoadImageListInBatches(control, folder, filterIndex, kinds, [this, job, folder, activated](ImageRowBatch &batch) {
            ImageListModel &rows = ListView_->Model();
            if (batch.First) {
                rows.BeginRows(WithTrailingSlash(folder), batch.Listed);
                // Long folders show the progress window over the disabled main window.
                if (activated && batch.Listed > ProgressThreshold) {
                    loadProgress_ = new ProgressSession(this, pmLoading, batch.Listed, QString(), false);
                    loadProgress_->setParent(this);
                    loadProgress_->Watch(job);
                }
                return;
            }
            rows.AppendRows(batch.Rows, batch.Totals);
            lblTotal->setText(DisplayNumber(std::uint64_t(rows.RowCountOfList())));
            if (batch.Last)
                rows.EndRows(batch.Totals, batch.Listed);
        });
    });
}

void TfrmQuillet::CancelLoad()
{
    sortAfterLoad_ = false;
    if (Job *job = std::exchange(loadJob_, nullptr)) {
        job->Abandon();
        emit loadFinished(false);
    }
    delete loadProgress_;
}

void TfrmQuillet::UpdateCommands()
{
    commandState_.list = ListView_->State();
    ApplyCommandState();
}

void TfrmQuillet::ApplyCommandState()
{
    for (const CommandEntry &command : Commands()) {
        if (QAction *action = Command(command.id))
            action->setEnabled(CommandEnabled(command.id, commandState_));
    }
    // The copy buttons of both toolbar pages run mnCopyFile.
    const bool copy = CommandEnabled(CommandId::CopyFile, commandState_);
    btnCopy_E->setEnabled(copy);
    btnCopy_R->setEnabled(copy);
}

void TfrmQuillet::UpdateSelectedFile()
{
    // The file as the file system spells it, not rebuilt from the upper-case caption.
    currentFile_ = ListView_->CurrentFile();
}

void TfrmQuillet::ListViewSelectionChanged(const QItemSelection &selected)
{
    // Deselections count too: leaving one row of two selected enables the one-file commands.
    if (!windowActivated_ || loading_)
        return;
    UpdateCommands();
    // The viewer follows the row that became selected, also when others stay selected:
    // the row the user moved to, else the last of a range.
    // The user works in the list: when the viewer hands the focus back, it returns here,
    // even if the window was not active when the row was clicked.
    lastFocus_ = ListView_;
    int row = -1;
    const QModelIndex current = ListView_->currentIndex();
    if (current.isValid() && selected.contains(current)) {
        row = current.row();
    } else {
        for (const QItemSelectionRange &range : selected)
            row = std::max(row, range.bottom());
    }
    if (row >= 0)
        quickView_->RowSelected(ListView_->Model().FilePath(row));
}

void TfrmQuillet::mnSelectAllClick()
{
    {
        loading_ = true;
        const auto done = qScopeGuard([this] { loading_ = false; });
        ListView_->selectAll();
        ListView_->setFocus();
    }
    UpdateCommands();
}

void TfrmQuillet::RunSort(const std::function<void()> &sort)
{
    SetWidgetCursor(ListView_, csWait);
    sort();
    SetWidgetCursor(ListView_, csHand3D);
    UpdateSortCommands();
}

void TfrmQuillet::UpdateSortCommands()
{
    commandState_.list.sortedBySort = ListView_->Model().Sort().IsSorted();
    ApplyCommandState();
}

void TfrmQuillet::CopySelected()
{
    QModelIndexList rows = ListView_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());  // first row to last, as the list shows them
    std::vector<std::string> paths;
    paths.reserve(std::size_t(rows.size()));
    for (const QModelIndex &row : rows)
        paths.push_back(ListView_->Model().FilePath(row.row()));
    // The chooser works on a copy of the drive table; the box keeps following the mounts.
    DriveTable drives = cmbDrive->Drives();
    CopySelectedFiles(this, paths, drives);  // the copy runs on a job under its progress window
}

void TfrmQuillet::SortByKey(int key)
{
    if (ListView_->Model().RowCountOfList() < 2)
        return;
    RunSort([this, key] { ListView_->Model().SortByKey(key); });
}

void TfrmQuillet::mnUnsortedClick()
{
    const ImageListModel &model = ListView_->Model();
    if (model.RowCountOfList() < 2 || !model.Sort().IsSorted())
        return;
    RunSort([this] { ListView_->Model().SortUnsorted(); });
}

void TfrmQuillet::mnSort_ReverseClick()
{
    if (!ListView_->Model().Sort().IsSorted())
        return;
    RunSort([this] { ListView_->Model().SortReverse(); });
}

void TfrmQuillet::ShowStatusHint(const QString &text)
{
    if (text.isEmpty()) {
        nbStatusBar->setCurrentIndex(1);  // "Info"
    } else {
        lblHint->setText(text);
        nbStatusBar->setCurrentWidget(lblHint);
    }
}

void TfrmQuillet::mnOptionsClick() { ShowOptions(this); }

void TfrmQuillet::escapePressed()
{
    if (ExitQuestion && ExitQuestion(this))
        close();
}

void TfrmQuillet::closeEvent(QCloseEvent *event)
{
    quickView_->HideViewer();
    if (fadeFinished_) {
        KavoWindow::closeEvent(event);
        return;
    }
    // Closing is never refused: the window fades out, then closes for good.
    event->ignore();
    if (fade_)
        return;
    windowActivated_ = false;
    // Nothing of the window's work outlives it.
    CancelLoad();
    TreeView_->CancelReading();
    if (scanJob_)
        scanJob_->Cancel();
    // Platforms without window opacity (offscreen) just wait for the fade's time.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        fade_ = new QVariantAnimation(this);
    else
        fade_ = new QPropertyAnimation(this, "windowOpacity", this);
    fade_->setDuration(FadeMilliseconds);
    fade_->setStartValue(windowOpacity());
    fade_->setEndValue(0.0);
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        fadeFinished_ = true;
        close();
    });
    fade_->start();
}

void TfrmQuillet::focusInEvent(QFocusEvent *event)
{
    KavoWindow::focusInEvent(event);
    // Giving the window the focus (after a drive pick, or when the viewer hands it back)
    // gives it to the control that had it, so the keys keep working there: the list by
    // default.
    QWidget *target = lastFocus_ && lastFocus_->isVisible() && lastFocus_->isEnabled()
                          ? lastFocus_.data()
                          : static_cast<QWidget *>(ListView_);
    if (QApplication::focusWidget() == this)
        target->setFocus(Qt::OtherFocusReason);
}

bool TfrmQuillet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && ScreenCursor() != csDefault)
        SetScreenCursor(csDefault);
    return KavoWindow::eventFilter(watched, event);
}

}  // namespace quillet
