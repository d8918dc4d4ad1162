/*
 * A folder tree on QTreeWidget that reads a folder's subfolders only when the folder is opened.
 * Each node stores its raw name bytes and packed FolderNodeData. A folder known to hold subfolders
 * gets one placeholder child so it can be expanded, and collapsing a folder swaps its children
 * back to a placeholder. Reading is either synchronous (ExpandNode and FillNode) or, when
 * readInBackground_ is set, done in a Job whose results are added in chunks across event-loop
 * turns (ReadInBackground and FillInChunks). The counters readGeneration_ and walkGeneration_ make
 * stale callbacks return; CancelReading bumps both. OpenPath walks down a path one name at a time,
 * reading each closed folder before going on.
 */
#include "ui/tree/KavoTreeView.h"

#include <algorithm>

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "core/DisplayText.h"
#include "core/chooser/ChooserRules.h"
#include "core/FileListing.h"
#include "core/jobs/Job.h"
#include "platform/icons/IconTable.h"
#include "ui/Look.h"

namespace quillet {

namespace {

constexpr int NodeDataRole = Qt::UserRole;
constexpr int NameBytesRole = Qt::UserRole + 1;

// Prefers the exact bytes stored when the node was made. A node without them, such as a
// placeholder, falls back to its display text encoded with QFile::encodeName.
std::string NameBytes(const QTreeWidgetItem *node)
{
    QVariant bytes = node->data(0, NameBytesRole);
    return bytes.isValid() ? bytes.toByteArray().toStdString() : QFile::encodeName(node->text(0)).toStdString();
}

// A placeholder carries no data roles, only PlaceholderText. IsPlaceholderNode relies on both of
// these facts.
QTreeWidgetItem *MakePlaceholderNode()
{
    auto *node = new QTreeWidgetItem(QStringList{TKavoTreeView::PlaceholderText});
    return node;
}

}  // namespace

TKavoTreeView::TKavoTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFont(QFont(family::Tahoma, 10));
    QPalette look = palette();
    look.setColor(QPalette::Base, colours::InfoBk);  // the tooltip background
    look.setColor(QPalette::Text, colours::Black);
    setPalette(look);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);

    int closedIcon = -1, openIcon = -1;
    FolderIconIndexes(closedIcon, openIcon);
    const QIcon closed = IconTable::Instance().Icon(closedIcon), open = IconTable::Instance().Icon(openIcon);
    // The closed icon goes in Normal mode and the open icon in Selected mode, so the selected
    // folder shows open. Each is added at three sizes.
    for (const QSize &size : {QSize(16, 16), QSize(22, 22), QSize(32, 32)}) {
        folderIcon_.addPixmap(closed.pixmap(size), QIcon::Normal);
        folderIcon_.addPixmap(open.pixmap(size), QIcon::Selected);
    }

    connect(this, &QTreeWidget::itemExpanded, this, &TKavoTreeView::OnExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &TKavoTreeView::OnCollapsed);
}

// Sorts at once only when the new type gives an order: Text and Both always do, Data only when
// OnCompare is set. Any other type leaves the current order as it is.
void TKavoTreeView::SetSortType(SortType type)
{
    if (type == sortType_)
        return;
    sortType_ = type;
    if (type == SortType::Text || type == SortType::Both || ((type == SortType::Data) && OnCompare))
        SortAll();
}

void TKavoTreeView::SortAll()
{
    // When OnCompare is set, it decides for every type except Text. Otherwise names compare by
    // locale, and that includes Data when there is no comparer.
    auto less = [this](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        if (OnCompare && sortType_ != SortType::Text)
            return OnCompare(a, b) < 0;
        return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
    };
    // Takes each level's children, stable-sorts them so equal keys keep their order, puts them
    // back, then descends into each one. The recursion goes as deep as the tree.
    std::function<void(QTreeWidgetItem *)> sortChildren = [&](QTreeWidgetItem *parent) {
        QList<QTreeWidgetItem *> children = parent->takeChildren();
        std::stable_sort(children.begin(), children.end(), less);
        parent->addChildren(children);
        for (QTreeWidgetItem *child : children)
            sortChildren(child);
    };
    sortChildren(invisibleRootItem());
}

FolderNodeData TKavoTreeView::NodeData(const QTreeWidgetItem *node)
{
    // A null node gives a default FolderNodeData.
    return node ? FolderNodeData::Unpack(node->data(0, NodeDataRole).toUInt()) : FolderNodeData{};
}

bool TKavoTreeView::IsPlaceholderNode(const QTreeWidgetItem *node)
{
    // A node counts as a placeholder only if it has no stored data and also has the placeholder
    // text. So a real folder with the same name is not mistaken for one.
    return node && !node->data(0, NodeDataRole).isValid() && node->text(0) == PlaceholderText;
}

// Walks from the node up to the top, putting each name in front and adding '/' after any ancestor
// that does not end in one. For example, root "/", then "home", then node "docs" gives
// "/home/docs", and withDelimiter makes it "/home/docs/". An empty result becomes "/" when
// withDelimiter is set.
std::string TKavoTreeView::NodePath(const QTreeWidgetItem *node, bool withDelimiter)
{
    std::string path;
    for (const QTreeWidgetItem *n = node; n; n = n->parent()) {
        std::string part = NameBytes(n);
        if (n != node && !part.empty() && part.back() != '/')
            part.push_back('/');
        path.insert(0, part);
    }
    if (withDelimiter && (path.empty() || path.back() != '/'))
        path.push_back('/');
    return path;
}

void TKavoTreeView::SetNodeBold(QTreeWidgetItem *node, bool on)
{
    if (!node)
        return;
    QFont font = node->font(0);
    font.setBold(on);
    node->setFont(0, font);
}

// A case-insensitive match on display text. It checks node and the siblings after it, never the
// ones before. A top-level node searches the invisible root's children, and a node outside any
// tree can only match itself.
QTreeWidgetItem *TKavoTreeView::FindSiblingByName(QTreeWidgetItem *node, const QString &name)
{
    if (!node)
        return nullptr;
    QTreeWidgetItem *parent = node->parent() ? node->parent() : node->treeWidget() ? node->treeWidget()->invisibleRootItem() : nullptr;
    if (!parent)
        return node->text(0).compare(name, Qt::CaseInsensitive) == 0 ? node : nullptr;
    for (int i = parent->indexOfChild(node); i >= 0 && i < parent->childCount(); ++i) {
        QTreeWidgetItem *sibling = parent->child(i);
        if (sibling->text(0).compare(name, Qt::CaseInsensitive) == 0)
            return sibling;
    }
    return nullptr;
}

QTreeWidgetItem *TKavoTreeView::ChildNamed(QTreeWidgetItem *parent, const std::string &name)
{
    if (!parent || parent->childCount() == 0)
        return nullptr;
    // The file system tells names apart by case, so the exact bytes come first.
    const std::string prefix = NodePath(parent, true);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        // Compares whole paths, for example "/home/" + "docs", so the stored bytes decide the
        // match. Placeholders are skipped.
        if (!IsPlaceholderNode(child) && NodePath(child, false) == prefix + name)
            return child;
    }
    // Starting at the first child makes the fallback cover every child.
    return FindSiblingByName(parent->child(0), DisplayText(name));
}

QTreeWidgetItem *TKavoTreeView::CurrentNode() const
{
    // A persistent index follows its node through sorting and insertions, and becomes invalid when
    // the node is deleted. So a removed node gives null, not a dangling pointer.
    return currentNode_.isValid() ? itemFromIndex(currentNode_) : nullptr;
}

void TKavoTreeView::SetCurrentNode(QTreeWidgetItem *node)
{
    currentNode_ = node ? QPersistentModelIndex(indexFromItem(node)) : QPersistentModelIndex();
}

QTreeWidgetItem *TKavoTreeView::MakeFolderNode(const std::string &name, bool hasSubfolders)
{
    auto *node = new QTreeWidgetItem(QStringList{DisplayText(name)});
    node->setData(0, NameBytesRole, QByteArray::fromStdString(name));
    node->setData(0, NodeDataRole, FolderNodeData{FolderNodeData::Folder, hasSubfolders}.Packed());
    node->setIcon(0, folderIcon_);
    return node;
}

QTreeWidgetItem *TKavoTreeView::MakeDriveRootNode(const std::string &rootPath, const QIcon &rootIcon)
{
    // Clears the whole tree first, removing every existing node along with it.
    clear();
    auto *root = new QTreeWidgetItem(QStringList{DisplayText(rootPath)});
    root->setData(0, NameBytesRole, QByteArray::fromStdString(rootPath));
    root->setData(0, NodeDataRole, FolderNodeData{FolderNodeData::DriveRoot, false}.Packed());
    root->setIcon(0, rootIcon);
    addTopLevelItem(root);
    SetCurrentNode(root);
    return root;
}

void TKavoTreeView::BuildDriveTree(const std::string &rootPath, const QIcon &rootIcon)
{
    // Cancelling first stops any walk or background read, because those hold indexes into nodes
    // that the clear is about to remove.
    CancelReading();
    QTreeWidgetItem *root = MakeDriveRootNode(rootPath, rootIcon);
    SubfolderList subfolders;
    ListSubfolders(NodePath(root, true), subfolders, true);
    FillNode(root, subfolders);

    const bool wasLoading = Loading();
    // Expanding from code fires OnExpanded. Holding Loading true makes OnExpanded return at once.
    // The old state is then restored, so a caller that was already loading stays loading.
    SetLoading(true);
    root->setExpanded(true);
    SetLoading(wasLoading);

    setCurrentItem(root);
}

void TKavoTreeView::ExpandNode(QTreeWidgetItem *node)
{
    // Reads synchronously, and only while Loading is off.
    if (!node || Loading())
        return;
    const std::string path = NodePath(node, true);
    SubfolderList subfolders;
    // Only a folder known to hold subfolders is worth a busy sign.
    const bool showBusy = BusyHook && NodeData(node).HasSubfolders;
    if (showBusy)
        BusyHook(true);
    // The busy sign goes away however the reading ends.
    struct BusyEnd {
        const std::function<void(bool)> *hook;
        ~BusyEnd()
        {
            if (hook)
                (*hook)(false);
        }
    } busyEnd{showBusy ? &BusyHook : nullptr};
    ListSubfolders(path, subfolders, true);
    FillNode(node, subfolders);
}

void TKavoTreeView::FillNode(QTreeWidgetItem *node, const SubfolderList &subfolders)
{
    // An empty list leaves the children untouched. A placeholder therefore stays, and the folder
    // is read again the next time it opens.
    if (subfolders.empty())
        return;
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(qsizetype(subfolders.size()));
    for (const Subfolder &sub : subfolders) {
        QTreeWidgetItem *child = MakeFolderNode(sub.Name, sub.HasSubfolders);
        if (sub.HasSubfolders)
            child->addChild(MakePlaceholderNode());
        nodes.push_back(child);
    }
    // Updates are off during the swap so the view repaints once instead of once per child.
    setUpdatesEnabled(false);
    // takeChildren hands the old children back to the caller, placeholder included, and qDeleteAll
    // frees them.
    qDeleteAll(node->takeChildren());
    node->addChildren(nodes);
    setUpdatesEnabled(true);
}

// Turns entries [from, to) into nodes, then schedules the next chunk with a zero-delay timer so
// the event loop runs in between. For example, 4000 entries go in as 1500, 1500 and 1000 over
// three turns. Only the first chunk replaces the old children; the later ones append. Each call
// checks the generation and the node again, so a cancel or a removed node stops the fill.
void TKavoTreeView::FillInChunks(const QPersistentModelIndex &where, const std::shared_ptr<SubfolderList> &subfolders,
                                 std::size_t from, unsigned generation, const std::function<void()> &done)
{
    // Nodes made per turn of the event loop: a few milliseconds' worth.
    constexpr std::size_t ChunkSize = 1500;
    QTreeWidgetItem *node = where.isValid() ? itemFromIndex(where) : nullptr;
    if (generation != readGeneration_ || !node) {
        // A node that went away meanwhile ends the reading here (a cancel did already).
        if (generation == readGeneration_) {
            filling_ = false;
            if (BusyHook)
                BusyHook(false);
        }
        emit ReadingEnded();
        return;
    }
    // With no entries, the old children (the placeholder) are kept and done runs at once.
    if (subfolders->empty()) {
        done();
        return;
    }
    const std::size_t to = std::min(subfolders->size(), from + ChunkSize);
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(qsizetype(to - from));
    for (std::size_t i = from; i < to; ++i) {
        const Subfolder &sub = (*subfolders)[i];
        QTreeWidgetItem *child = MakeFolderNode(sub.Name, sub.HasSubfolders);
        if (sub.HasSubfolders)
            child->addChild(MakePlaceholderNode());
        nodes.push_back(child);
    }
    if (from == 0)
        qDeleteAll(node->takeChildren());
    node->addChildren(nodes);
    if (to == subfolders->size()) {
        done();
        return;
    }
    // The shared_ptr keeps the list alive until the last chunk. Using this as the context drops
    // the pending call if the view is deleted.
    QTimer::singleShot(0, this, [this, where, subfolders, to, generation, done] {
        FillInChunks(where, subfolders, to, generation, done);
    });
}

void TKavoTreeView::CancelReading()
{
    // Bumping walkGeneration_ makes any walk waiting on a read return when it resumes.
    ++walkGeneration_;
    walking_ = false;
    EndReadingJob();
}

// Bumping readGeneration_ makes a running job's finished handler and any queued chunks discard
// their results. The busy sign is turned off only if something was actually running. The job is
// handed to Abandon instead of being waited for.
void TKavoTreeView::EndReadingJob()
{
    const bool running = readJob_ || filling_;
    ++readGeneration_;
    filling_ = false;
    if (running && BusyHook)
        BusyHook(false);
    if (Job *job = readJob_) {
        readJob_ = nullptr;
        job->Abandon();
    }
}

// Lists the node's subfolders in a Job, then fills them in chunks, expands the node and calls
// then. The node is tracked by a persistent index so that its removal is noticed.
void TKavoTreeView::ReadInBackground(QTreeWidgetItem *node, std::function<void()> then)
{
    EndReadingJob();
    const QPersistentModelIndex where(indexFromItem(node));
    const std::string path = NodePath(node, true);
    auto shared = std::make_shared<SubfolderList>();
    auto *job = new Job(this);
    readJob_ = job;
    // Only a folder known to hold subfolders is worth a busy sign; a drive's root is read
    // inside the drive pick's own waiting window, or without one at start.
    const bool showBusy = BusyHook && NodeData(node).HasSubfolders;
    if (showBusy)
        BusyHook(true);
    // The number is taken after EndReadingJob's bump, so only this read counts as current.
    const unsigned generation = ++readGeneration_;
    connect(job, &Job::finished, this, [this, job, where, shared, showBusy, generation, then = std::move(then)](bool cancelled) {
        if (readJob_ == job)
            readJob_ = nullptr;
        job->deleteLater();
        QTreeWidgetItem *read = where.isValid() ? itemFromIndex(where) : nullptr;
        // Any one of three things ends the read here: a cancel, a removed node, or a newer read.
        if (cancelled || !read || generation != readGeneration_) {
            // A cancel ended the busy sign already; a node gone away ends it here.
            if (!cancelled && generation == readGeneration_ && showBusy && BusyHook)
                BusyHook(false);
            emit ReadingEnded();
            return;
        }
        // Thousands of nodes are made a few at a time, so that the window keeps drawing
        // and reacting; the node opens once all are in.
        filling_ = true;
        // The fill reads shared only after finished, by which time the job's body has filled it.
        FillInChunks(where, shared, 0, generation, [this, where, showBusy, then] {
            filling_ = false;
            if (showBusy && BusyHook)
                BusyHook(false);
            // The node may have gone by the time this runs; then then is skipped.
            if (QTreeWidgetItem *filled = where.isValid() ? itemFromIndex(where) : nullptr) {
                const bool wasLoading = Loading();
                SetLoading(true);
                filled->setExpanded(true);
                SetLoading(wasLoading);
                if (then)
                    then();
            }
            emit ReadingEnded();
        });
    });
    // ListSubfolders receives the job's cancel check, so it can stop listing early.
    job->Start([path, shared](JobControl &control) {
        ListSubfolders(path, *shared, true, [&control] { return control.Cancelled(); });
    });
}

// Like BuildDriveTree, but the root's folders are read in the background. DriveTreeBuilt is
// emitted only if the read completes, after the root is made current.
void TKavoTreeView::BuildDriveTreeInBackground(const std::string &rootPath, const QIcon &rootIcon)
{
    CancelReading();
    MakeDriveRootNode(rootPath, rootIcon);
    ReadInBackground(topLevelItem(0), [this] {
        if (QTreeWidgetItem *built = topLevelItem(0))
            setCurrentItem(built);
        emit DriveTreeBuilt();
    });
}

// Opens the tree down to folder, one level at a time. then receives the deepest node reached, or
// null when there is no tree.
void TKavoTreeView::OpenPath(const std::string &folder, std::function<void(QTreeWidgetItem *)> then)
{
    CancelReading();
    QTreeWidgetItem *root = topLevelItem(0);
    if (!root) {
        if (then)
            then(nullptr);
        return;
    }
    // The names are held in a const shared_ptr so that every continuation of the walk shares one
    // list.
    auto names = std::make_shared<const std::vector<std::string>>(FolderNamesBelow(NodePath(root, true), folder));
    walking_ = true;
    // The walk's number comes after CancelReading. A later OpenPath or cancel makes this walk's
    // continuations return at once.
    OpenPathFrom(QPersistentModelIndex(indexFromItem(root)), names, 0, ++walkGeneration_, then);
}

// Continues a walk at names[next]. Each name found moves the walk down one level. A closed node
// that is not the last gets read in the background, and the walk resumes in that read's callback.
// A missing name ends the walk at the deepest node found. For example, with names {a, b, c}, where
// a is open and b is closed, it steps to a, steps to b, reads b, then resumes at i = 2 to find c.
void TKavoTreeView::OpenPathFrom(const QPersistentModelIndex &from,
                                 const std::shared_ptr<const std::vector<std::string>> &names, std::size_t next,
                                 unsigned walk, const std::function<void(QTreeWidgetItem *)> &then)
{
    // A newer walk or a cancel has taken over, so this one stops without calling then.
    if (walk != walkGeneration_)
        return;
    QTreeWidgetItem *node = from.isValid() ? itemFromIndex(from) : nullptr;
    if (!node) {
        // The node the walk stood on went away (a collapse above it): it ends where it is.
        node = topLevelItem(0);
        // Setting next to the end skips the loop, so then gets the top node.
        next = names->size();
    }
    for (std::size_t i = next; node && i < names->size(); ++i) {
        QTreeWidgetItem *child = ChildNamed(node, (*names)[i]);
        if (!child)
            break;
        node = child;
        // An open node has its subfolders read already; reading them again would drop
        // the nodes below it, the current one among them.
        if (i + 1 < names->size() && !node->isExpanded()) {
            const QPersistentModelIndex reading(indexFromItem(node));
            ReadInBackground(node, [this, reading, names, i, walk, then] {
                OpenPathFrom(reading, names, i + 1, walk, then);
            });
            return;
        }
    }
    walking_ = false;
    if (then)
        then(node);
}

// True for a folder known to hold subfolders that has not been read since it was made or last
// collapsed.
static bool HoldsOnlyPlaceholder(const QTreeWidgetItem *node)
{
    return node->childCount() == 1 && TKavoTreeView::IsPlaceholderNode(node->child(0));
}

// Runs before the view handles a gesture that opens a node. It returns true only when it has
// started a background read, and the caller then swallows the event; the read opens the node
// later. In synchronous mode it reads now and returns false, so normal handling opens the node,
// which is already filled.
bool TKavoTreeView::FillBeforeOpening(const QModelIndex &index)
{
    QTreeWidgetItem *node = index.isValid() ? itemFromIndex(index) : nullptr;
    if (!node || node->isExpanded() || !HoldsOnlyPlaceholder(node) || Loading())
        return false;
    if (readInBackground_) {
        CancelReading();
        ReadInBackground(node, [this] { emit NodeRead(); });
        return true;
    }
    ExpandNode(node);
    // The view lays its rows out again before it handles the event that opens it.
    executeDelayedItemsLayout();
    return false;
}

void TKavoTreeView::OnExpanded(QTreeWidgetItem *node)
{
    // The user's ways of opening a node have read it already; this is for the rest
    // (setExpanded from code). A folder found empty before keeps its placeholder and
    // is read once more.
    if (!HoldsOnlyPlaceholder(node) || Loading())
        return;
    if (readInBackground_) {
        // Opened again when its folders are read.
        const bool wasLoading = Loading();
        SetLoading(true);
        // The node is collapsed back so it does not show as open and empty while it is read. The
        // collapse swaps its placeholder for a fresh one.
        node->setExpanded(false);
        SetLoading(wasLoading);
        CancelReading();
        ReadInBackground(node, [this] { emit NodeRead(); });
        return;
    }
    ExpandNode(node);
}

// Deleting the children also drops any current node below them, and CurrentNode then gives null.
void TKavoTreeView::OnCollapsed(QTreeWidgetItem *node)
{
    // Read again at the next expansion, so changes on disk show then.
    qDeleteAll(node->takeChildren());
    node->addChild(MakePlaceholderNode());
}

void TKavoTreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        if (QTreeWidgetItem *node = itemAt(event->position().toPoint()))
            emit NodeMenuRequested(node, event->globalPosition().toPoint());
        // A right press only asks for the node's menu. It never reaches the base class, so the
        // selection does not change.
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // A press left of a node's text is on its expand button.
        const QPoint at = event->position().toPoint();
        const QModelIndex index = indexAt(at);
        // The press is swallowed only when a background read has started. Otherwise the base class
        // opens the node, which is now filled.
        if (index.isValid() && at.x() < visualRect(index).left() && FillBeforeOpening(index))
            return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TKavoTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && expandsOnDoubleClick()
        && FillBeforeOpening(indexAt(event->position().toPoint())))
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TKavoTreeView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // These keys are the ones the base class opens a node with. Only the current node is filled
    // here.
    case Qt::Key_Right:
    case Qt::Key_Plus:
    case Qt::Key_Asterisk:
        if (FillBeforeOpening(currentIndex()))
            return;
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace quillet
