#pragma once
// A folder tree read lazily: a folder's subfolders are read when its node expands and
// dropped again when it collapses. Node paths are kept as bytes, so a folder whose name
// is not valid UTF-8 still opens.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>

#include "core/FileListing.h"
#include "core/jobs/Job.h"

namespace quillet {

// The 4-byte value each node carries: byte 0 the kind, byte 1 the has-subfolders flag.
struct FolderNodeData {
    enum Kind : std::uint8_t { None = 0, DriveRoot = 1, Folder = 3 };
    std::uint8_t NodeKind = None;
    bool HasSubfolders = false;

    std::uint32_t Packed() const { return std::uint32_t(NodeKind) | (std::uint32_t(HasSubfolders) << 8); }
    static FolderNodeData Unpack(std::uint32_t value)
    {
        return FolderNodeData{std::uint8_t(value & 0xFF), ((value >> 8) & 0xFF) != 0};
    }
};

class TKavoTreeView : public QTreeWidget {
    Q_OBJECT

public:
    enum class SortType { None, Data, Text, Both };

    // The text of the child that stands for subfolders not read yet.
    static inline const QString PlaceholderText = QStringLiteral("Kavo");

    explicit TKavoTreeView(QWidget *parent = nullptr);

    SortType sortType() const { return sortType_; }
    void SetSortType(SortType type);
    // Orders nodes of equal level when SortType involves data; null compares texts.
    std::function<int(QTreeWidgetItem *, QTreeWidgetItem *)> OnCompare;

    // Rebuilds the tree for a volume: its root with the first-level folders, each with a
    // placeholder when it has subfolders, then selects the root.
    void BuildDriveTree(const std::string &rootPath, const QIcon &rootIcon);

    static FolderNodeData NodeData(const QTreeWidgetItem *node);
    static bool IsPlaceholderNode(const QTreeWidgetItem *node);
    // The node's folder: each ancestor's text joined by "/"; withDelimiter adds a last "/".
    static std::string NodePath(const QTreeWidgetItem *node, bool withDelimiter);
    static void SetNodeBold(QTreeWidgetItem *node, bool on);
    // From node on through its next siblings: the first named name, ignoring case.
    static QTreeWidgetItem *FindSiblingByName(QTreeWidgetItem *node, const QString &name);
    // The child of parent named name (bytes of one path component): the exact name first,
    // else the first one named alike ignoring case; null when none is.
    static QTreeWidgetItem *ChildNamed(QTreeWidgetItem *parent, const std::string &name);

    // The node shown bold as the current folder's; null when it was deleted.
    QTreeWidgetItem *CurrentNode() const;
    void SetCurrentNode(QTreeWidgetItem *node);

    // While true, expanding reads nothing and selection changes are the owner's to ignore.
    bool Loading() const { return *loading_; }
    void SetLoading(bool on) { *loading_ = on; }
    // Lets the owner share its own busy flag with the tree.
    void ShareLoadingFlag(bool *flag) { loading_ = flag ? flag : &ownLoading_; }

    // Called around reading a folder's subfolders on expansion (true before, false after),
    // so that the owner can show that it is busy.
    std::function<void(bool)> BusyHook;

    // With background reading on, the user's expansions and BuildDriveTreeInBackground
    // read the folders on a job; the node opens (the tree stands) when the reading ends,
    // with BusyHook around it. Off by default: everything reads at once.
    void SetReadInBackground(bool on) { readInBackground_ = on; }
    // The tree of a volume as BuildDriveTree builds it: the root at once, its folders
    // when read; then the root is selected and DriveTreeBuilt comes.
    void BuildDriveTreeInBackground(const std::string &rootPath, const QIcon &rootIcon);
    // Whether a background reading runs.
    bool Reading() const { return readJob_ != nullptr || filling_; }
    Job *ReadingJob() const { return readJob_; }
    // Ends a background reading; its folders never reach the tree.
    void CancelReading();

    // Opens the tree down to folder (absolute, below the root's volume): each folder on
    // the way is read on the job as an expansion reads it, and the next level is looked
    // up once its parent's folders have come. then gets the deepest node reached (the
    // root when none below it is; null without a tree). A newer OpenPath, a reading of
    // another node or CancelReading ends the walk, and then never runs. Needs background
    // reading.
    void OpenPath(const std::string &folder, std::function<void(QTreeWidgetItem *)> then);
    // Whether an OpenPath walk is on its way (one whose folder went away while it was
    // read ends there, silently).
    bool OpeningPath() const { return walking_ && Reading(); }

signals:
    // BuildDriveTreeInBackground's tree stands (also when it was cancelled: then empty).
    void DriveTreeBuilt();
    // A background reading of a node's folders ended and the node is open.
    void NodeRead();
    // A background reading ended, however (after DriveTreeBuilt or NodeRead).
    void ReadingEnded();
    // A right press on a node: the owner pops up its menu there. Selection is unchanged.
    void NodeMenuRequested(QTreeWidgetItem *node, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The user is about to open the node: its subfolders are read while it is still
    // closed, so it never shows its placeholder open.
    // True when the node is being read in the background: the event that would open it
    // now is dropped, and the node opens when the reading ends.
    bool FillBeforeOpening(const QModelIndex &index);
    // Reads a node's subfolders into it at once (a tree without background reading); a
    // folder without any keeps its children as they are.
    void ExpandNode(QTreeWidgetItem *node);
    // Empties the tree and makes the volume's root node, the current one.
    QTreeWidgetItem *MakeDriveRootNode(const std::string &rootPath, const QIcon &rootIcon);
    void OpenPathFrom(const QPersistentModelIndex &from, const std::shared_ptr<const std::vector<std::string>> &names,
                      std::size_t next, unsigned walk, const std::function<void(QTreeWidgetItem *)> &then);
    // Reads node's folders on a job; then fills the node, opens it and calls then.
    void ReadInBackground(QTreeWidgetItem *node, std::function<void()> then);
    // Ends the reading job and the filling of its nodes (not a walk).
    void EndReadingJob();
    void FillNode(QTreeWidgetItem *node, const SubfolderList &subfolders);
    void FillInChunks(const QPersistentModelIndex &where, const std::shared_ptr<SubfolderList> &subfolders,
                      std::size_t from, unsigned generation, const std::function<void()> &done);
    void OnExpanded(QTreeWidgetItem *node);
    void OnCollapsed(QTreeWidgetItem *node);
    QTreeWidgetItem *MakeFolderNode(const std::string &name, bool hasSubfolders);
    void SortAll();

    SortType sortType_ = SortType::None;
    bool ownLoading_ = false;
    bool *loading_ = &ownLoading_;
    QPersistentModelIndex currentNode_;
    QIcon folderIcon_;
    bool readInBackground_ = false;
    QPointer<Job> readJob_;
    bool filling_ = false;          // a read folder's nodes are being made
    unsigned readGeneration_ = 0;   // a new reading or a cancel ends the one before
    unsigned walkGeneration_ = 0;   // the same for OpenPath's walks
    bool walking_ = false;
};

}  // namespace quillet
