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
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/DisplayText.h"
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
// Filter items 1..8 are the kinds' own names, English in both languages (the box draws
// them piece by piece; the texts serve the accessibility and the tests).
const char *const FilterKindNames[] = {
    "Icon File", "Bitmap Picture", "Graphics Interchange Format", "Joint Photographic Group",
    "Joint Photographic Experts Group", "Portable Network Graphics", "Enhanced Windows Metafile",
    "Windows Metafile"};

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

// Commands whose windows are not part of the program yet: they stay disabled.
const QStringList PendingCommands = {};

}  // namespace

TfrmQuillet::TfrmQuillet(const VolumeSources &sources, QWidget *parent)
    : KavoWindow(CaptionLooks::MainWindow(), parent), drives_(new MountWatcher(sources, this))
{
    setObjectName(QStringLiteral("frmQuillet"));
    ExitQuestion = [](QWidget *window) { return ConfirmExit(window); };

    // FormCreate. Every window's F1, caption double click and "&About..." come here.
    AboutHook = [this] { ShowAbout(this); };
    connect(&HintWatcher::Instance(), &HintWatcher::statusHintChanged, this, &TfrmQuillet::ShowStatusHint);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { appInactive_ = state != Qt::ApplicationActive; });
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
    connect(Command(QStringLiteral("mnViewing")), &QAction::triggered, this, [this] {
        UpdateSelectedFile();
        ViewWithAssociatedProgram(CurrentFile());
    });
}

TfrmQuillet::~TfrmQuillet()
{
    AboutHook = nullptr;
}

const std::array<std::uint64_t, ImageGroupCount> &TfrmQuillet::GroupCounts() const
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
    listMenu_ = new ListPopupMenu(ListView_, [this](const QString &name) { return Command(name); });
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

    // Menu pictures and the menu painter, once every menu and command stands.
    ApplyMenuImages([this](const QString &name) { return Command(name); });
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

    // Fills the box and selects the home drive; its tree is built at the first activation.
    cmbDrive->WatchMounts(drives_);
    UpdateCommands();
    ApplyTexts();
}

QAction *TfrmQuillet::AddCommand(QMenu *menu, const char *name, const QKeySequence &shortcut)
{
    auto *action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    // Shortcuts work wherever the focus is in the window, the menus closed.
    addAction(action);
    if (PendingCommands.contains(action->objectName()))
        action->setEnabled(false);
    return action;
}

void TfrmQuillet::CreateMenus()
{
    MainMenu = new QMenuBar(clientArea());
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    auto addMenu = [this](const char *name) {
        QMenu *menu = MainMenu->addMenu(QString());
        menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu *file = addMenu("mnFile");
    auto *copy = AddCommand(file, "mnCopyFile", QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &TfrmQuillet::CopySelected);
    auto *properties = AddCommand(file, "mnProperties", QKeySequence(Qt::ALT | Qt::Key_Return));
    connect(properties, &QAction::triggered, this, [this] {
        UpdateSelectedFile();
        ShowFileProperties(this, CurrentFile());
    });
    file->addSeparator();
    auto *exit = AddCommand(file, "mnExit", QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *images = addMenu("mnImages");
    AddCommand(images, "mnViewing", QKeySequence(Qt::CTRL | Qt::Key_V));
    auto *viewingWith = AddCommand(images, "mnViewingWith", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    connect(viewingWith, &QAction::triggered, this, [this] {
        UpdateSelectedFile();
        OpenWith(this, CurrentFile());
    });
    images->addSeparator();
    auto *statistics = AddCommand(images, "mnStatistics", QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(statistics, &QAction::triggered, this,
            [this] { mnStatisticsClick(this, CurrentFolder(), ListView_->Model().Totals()); });
    auto *statisticsDirs = AddCommand(images, "mnStatisticsDirs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(statisticsDirs, &QAction::triggered, this,
            [this] { mnStatisticsDirsClick(this, CurrentFolder(), cmbFilter->currentData().toInt()); });
    images->addSeparator();
    auto *selectAll = AddCommand(images, "mnSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(selectAll, &QAction::triggered, this, &TfrmQuillet::mnSelectAllClick);
    auto *reload = AddCommand(images, "mnReload", QKeySequence(Qt::Key_F5));
    connect(reload, &QAction::triggered, this, &TfrmQuillet::LoadImageList);

    QMenu *sorting = addMenu("mnSorting");
    const char *sortNames[] = {"mnSort_Ext", "mnSort_Width", "mnSort_Height", "mnSort_Name"};
    const Qt::Key sortKeys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4};
    for (int key = 0; key < 4; ++key) {
        auto *sort = AddCommand(sorting, sortNames[key], QKeySequence(Qt::CTRL | sortKeys[key]));
        sort->setData(key);  // the command's tag: its sort key
        connect(sort, &QAction::triggered, this, [this, key] { SortByKey(key); });
    }
    sorting->addSeparator();
    auto *unsorted = AddCommand(sorting, "mnUnsorted", QKeySequence(Qt::CTRL | Qt::Key_F9));
    unsorted->setData(int(skUnsorted));
    connect(unsorted, &QAction::triggered, this, &TfrmQuillet::mnUnsortedClick);
    auto *reverse = AddCommand(sorting, "mnSort_Reverse");
    connect(reverse, &QAction::triggered, this, &TfrmQuillet::mnSort_ReverseClick);

    QMenu *tools = addMenu("mnTools");
    QMenu *language = tools->addMenu(QString());
    language->menuAction()->setObjectName(QStringLiteral("mnLanguage"));
    for (int index : {int(English), int(Russian)}) {
        auto *item = AddCommand(language, index == English ? "mnEnglish" : "mnRussian");
        item->setData(index);  // the item's tag: its language
        connect(item, &QAction::triggered, this, [this, index] { LanguageClick(index); });
    }
    tools->addSeparator();
    auto *options = AddCommand(tools, "mnOptions", QKeySequence(Qt::CTRL | Qt::Key_Space));
    connect(options, &QAction::triggered, this, &TfrmQuillet::mnOptionsClick);

    QMenu *help = addMenu("mnHelp");
    auto *firstAid = AddCommand(help, "mnFirstAid");
    connect(firstAid, &QAction::triggered, this,
            [this] { ShowMessageOver(this, FirstAidText.text(), mkInformation, false); });
    auto *keyboard = AddCommand(help, "mnKeyboard");
    connect(keyboard, &QAction::triggered, this, [this] { ShowKeyboard(this); });
    help->addSeparator();
    auto *about = AddCommand(help, "mnAbout");
    connect(about, &QAction::triggered, this, &CallAboutHook);

    // "Tools" and "Help" stand at the right end of the bar.
    RightJustifyMenuItem(MainMenu, tools->menuAction(), true);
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

    const MainWindowTextTable &texts = MainWindowTexts();
    const QIcon exitIcon = MenuImage(miExit);
    const QIcon copyIcon = MenuImage(miCopy);
    const QIcon viewIcon = MenuImage(miViewing);

    // A flat speed button; the Russian page's buttons are copies of the English ones
    // with their own captions and tooltips.
    auto makeButton = [](QWidget *page, const char *name, const QIcon &icon, const ButtonTexts &text, int language) {
        auto *button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(icon);
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(text.caption[language]);
        SetHint(button, text.hint[language]);
        return button;
    };
    QToolButton **buttons[2][3] = {{&btnExit_E, &btnCopy_E, &btnView_E}, {&btnExit_R, &btnCopy_R, &btnView_R}};
    for (int language : {int(English), int(Russian)}) {
        auto *page = new QWidget(Notebook);
        page->setObjectName(language == English ? QStringLiteral("English") : QStringLiteral("Russian"));
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        const bool english = language == English;
        *buttons[language][0] = makeButton(page, english ? "btnExit_E" : "btnExit_R", exitIcon, texts.exitButton, language);
        *buttons[language][1] = makeButton(page, english ? "btnCopy_E" : "btnCopy_R", copyIcon, texts.copyButton, language);
        *buttons[language][2] = makeButton(page, english ? "btnView_E" : "btnView_R", viewIcon, texts.viewButton, language);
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
    for (int index = 1; index < ImageGroupCount; ++index)
        cmbFilter->addItem(QString::fromLatin1(FilterKindNames[index - 1]), index);
    cmbFilter->setCurrentIndex(0);
    connect(cmbFilter, &QComboBox::currentIndexChanged, this, &TfrmQuillet::cmbFilterChange);
    filter->addWidget(cmbFilter);
    left->addWidget(pnlFilter);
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
    LoadImageList();
    activateWindow();
    setFocus();
    UpdateStatisticsDirs();
}

QAction *TfrmQuillet::Command(const QString &name) const
{
    for (QAction *action : actions()) {
        if (action->objectName() == name)
            return action;
    }
    for (QAction *menu : MainMenu->findChildren<QAction *>()) {
        if (menu->objectName() == name)
            return menu;
    }
    return findChild<QAction *>(name);
}

void TfrmQuillet::ApplyTexts()
{
    const MainWindowTextTable &texts = MainWindowTexts();
    setCaptionText(texts.title.text());
    for (const CommandTexts &command : texts.commands) {
        if (QAction *action = Command(command.name)) {
            action->setText(command.caption.text());
            SetHint(action, command.hint.text());
        }
    }
    Command(QStringLiteral("mnEnglish"))->setEnabled(LanguageIndex() != English);
    Command(QStringLiteral("mnRussian"))->setEnabled(LanguageIndex() != Russian);
    Notebook->setCurrentIndex(LanguageIndex());
    lblTotalTitle->setText(texts.totalTitle.text());
    cmbFilter->setItemText(0, texts.allSupportedFiles.text());
    // The right part of the menu bar takes the width of its new captions.
    if (QWidget *right = MainMenu->cornerWidget(Qt::TopRightCorner)) {
        right->adjustSize();
        MainMenu->setCornerWidget(right, Qt::TopRightCorner);
    }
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
    if (const tWindowDriveParameter *drive = cmbDrive->ShownDrive())
        ShowDriveTree(drive->RootPath, IconTable::Instance().Icon(DriveIconIndexOf(*drive)));
    emit firstActivated();
    QCoreApplication::processEvents();
}

void TfrmQuillet::ShowDriveTree(const std::string &rootPath, const QIcon &rootIcon)
{
    // A new tree starts unsorted.
    ListView_->Model().ResetSort();
    TreeView_->BuildDriveTree(rootPath, rootIcon);
    TKavoTreeView::SetNodeBold(TreeView_->CurrentNode(), true);
}

void TfrmQuillet::ShowDriveTree(const std::string &rootPath)
{
    ShowDriveTree(rootPath, IconTable::Instance().Icon(IconTable::Instance().DriveIconIndex(DriveIconKind::Home)));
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
    quickView_->ListReset();
    UpdateStatisticsDirs();
    if (ListView_->Model().Sort().IsSorted())
        RunSort([this] { ListView_->Model().ApplySort(); });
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
    QAction *action = Command(QStringLiteral("mnStatisticsDirs"));
    const QTreeWidgetItem *node = TreeView_->CurrentNode();
    const bool hasSubfolders = node && TKavoTreeView::NodeData(node).HasSubfolders;
    action->setEnabled(hasSubfolders && !PendingCommands.contains(action->objectName()));
}

void TfrmQuillet::LoadImageList()
{
    ImageListModel &model = ListView_->Model();
    model.Clear();
    lblTotal->setText(DisplayNumber(0));
    UpdateCommands();
    if (!TreeView_->currentItem())
        return;

    bool showProgress = false;
    const auto closeProgress = qScopeGuard([&showProgress] {
        if (showProgress)
            CloseProgress();
    });
    const int filterIndex = cmbFilter->currentData().toInt();
    model.LoadImageList(currentFolder_, filterIndex, [this, &showProgress](std::size_t index, std::size_t count) {
        if (index == 0) {
            showProgress = windowActivated_ && count > ProgressThreshold;
            if (showProgress)
                OpenProgress(this, 1, count, QString(), false);
        }
        if (showProgress)
            StepRemaining();
        return true;
    });
    lblTotal->setText(DisplayNumber(std::uint64_t(model.RowCountOfList())));
    UpdateCommands();
}

void TfrmQuillet::UpdateCommands()
{
    commandStates_ = ListView_->CommandStates();
    const auto enable = [this](const char *name, bool on) {
        QAction *action = Command(QString::fromLatin1(name));
        action->setEnabled(on && !PendingCommands.contains(action->objectName()));
    };
    enable("mnCopyFile", commandStates_.CopyFile);
    enable("mnProperties", commandStates_.Properties);
    enable("mnViewing", commandStates_.Viewing);
    enable("mnViewingWith", commandStates_.ViewingWith);
    enable("mnSelectAll", commandStates_.SelectAll);
    for (const char *name : {"mnSort_Ext", "mnSort_Width", "mnSort_Height", "mnSort_Name"})
        enable(name, commandStates_.Sorting);
    enable("mnUnsorted", commandStates_.Unsorted);
    enable("mnSort_Reverse", commandStates_.Reverse);
    // The copy buttons follow mnCopyFile.
    const bool copy = Command(QStringLiteral("mnCopyFile"))->isEnabled();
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
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sort();
    SetWidgetCursor(ListView_, csHand3D);
    UpdateSortCommands();
}

void TfrmQuillet::UpdateSortCommands()
{
    const bool sorted = UnsortedAndReverseEnabled(ListView_->Model().Sort());
    Command(QStringLiteral("mnUnsorted"))->setEnabled(sorted);
    Command(QStringLiteral("mnSort_Reverse"))->setEnabled(sorted);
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
    CopySelectedFiles(this, paths, drives);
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

void TfrmQuillet::mnOptionsClick()
{
    // Only the row shading shows at once; the other options take effect at the next start.
    const bool line = Line;
    ShowOptions(this);
    if (Line != line)
        ListView_->viewport()->update();
}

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
