#pragma once
// A folder tree read lazily: a folder's subfolders are read when its node expands and
// dropped again when it collapses. Node paths are kept as bytes, so a folder whose name
// is not valid UTF-8 still opens.

#include <cstdint>
#include <functional>
#include <string>

#include <QPersistentModelIndex>
#include <QTreeWidget>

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

    // Reads a node's subfolders into it (what expanding does); a folder without any
    // keeps its children as they are.
    void ExpandNode(QTreeWidgetItem *node);

signals:
    // A right press on a node: the owner pops up its menu there. Selection is unchanged.
    void NodeMenuRequested(QTreeWidgetItem *node, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The user is about to open the node: its subfolders are read while it is still
    // closed, so it never shows its placeholder open.
    void FillBeforeOpening(const QModelIndex &index);
    void OnExpanded(QTreeWidgetItem *node);
    void OnCollapsed(QTreeWidgetItem *node);
    QTreeWidgetItem *MakeFolderNode(const std::string &name, bool hasSubfolders);
    void SortAll();

    SortType sortType_ = SortType::None;
    bool ownLoading_ = false;
    bool *loading_ = &ownLoading_;
    QPersistentModelIndex currentNode_;
    QIcon folderIcon_;
};

}  // namespace quillet
