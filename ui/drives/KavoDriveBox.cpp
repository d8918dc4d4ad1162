/*
 * A combo box of the offered drives of a drive table. drives_ holds those drives in item order, so
 * item i is drives_[i]. selection_ remembers which drive's tree is shown, and every fill, refill
 * and pick goes through it. Index changes made in code happen with signals blocked, so only the
 * user's activation starts a pick. A pick opens the waiting window and asks for the tree through
 * BuildDriveTree. Once the tree stands, the window closes and DriveChosen follows.
 */
#include "ui/drives/KavoDriveBox.h"

#include <QAbstractItemView>
#include <QFile>
#include <QSignalBlocker>
#include <QStylePainter>

#include "core/DisplayText.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/icons/IconTable.h"
#include "platform/volumes/MountWatcher.h"
#include "ui/CaptionLook.h"
#include "ui/ListEscape.h"
#include "ui/drives/DriveItemDelegate.h"
#include "ui/progress/KavoFormProgress.h"

namespace quillet {

namespace {

// Volumes that cannot be read now (no medium, device or server gone) are not offered.
bool IsOffered(const tWindowDriveParameter &drive)
{
    // A drive is listed when its type is listed and its media status is msReadable or msEmpty; any
    // other status leaves it out.
    return IsListedDriveType(drive.DriveType) && (drive.MediaStatus == msReadable || drive.MediaStatus == msEmpty);
}

// The open list is a window of its own, which takes no palette from the box: it gets
// the box's colours itself, its frame too.
void SetBoxColours(QComboBox *box, const QColor &background, const QColor &text)
{
    SetColours(box, background, text);
    SetColours(box->view(), background, text);
    if (QWidget *frame = box->view()->parentWidget())
        SetColours(frame, background, text);
}

}  // namespace

int DriveIconIndexOf(const tWindowDriveParameter &drive)
{
    return IconTable::Instance().DriveIconIndexByName(DriveIconName(drive));
}

KavoDriveBox::KavoDriveBox(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cmbDrives"));
    setItemDelegate(new DriveItemDelegate(this));
    SetBoxColours(this, colours::White, colours::Navy);
    KeepEscapeInOpenList(this);
    setFont(PixelFont(family::MsSansSerif, 13, true));
    SetWidgetCursor(this, csHandPoint);
    setFocusPolicy(Qt::ClickFocus);  // no tab stop
    connect(this, &QComboBox::activated, this, &KavoDriveBox::OnActivated);
}

void KavoDriveBox::UseMainWindowLook()
{
    SetBoxColours(this, colours::InfoBk, colours::Black);
    setFont(PixelFont(family::Tahoma, 13, true));
    setMaxVisibleItems(11);
}

void KavoDriveBox::RebuildItems(const DriveTable &table)
{
    // Signals stay blocked for the whole rebuild, so clearing and adding items raise no index
    // change that could start a pick.
    const QSignalBlocker quiet(this);
    clear();
    drives_.clear();
    for (const tWindowDriveParameter &drive : table) {
        if (!IsOffered(drive))
            continue;
        drives_.push_back(drive);
        addItem(IconTable::Instance().Icon(DriveIconIndexOf(drive)), drive.Caption);
        const int item = count() - 1;
        setItemData(item, DisplayText(drive.Mark), DriveMarkRole);
        setItemData(item, DisplayText(drive.Label), DriveLabelRole);
        setItemData(item, drive.DriveNumber, DriveNumberRole);
    }
}

void KavoDriveBox::FillDriveList(const DriveTable &table)
{
    RebuildItems(table);
    const QSignalBlocker quiet(this);
    setCurrentIndex(selection_.Start(drives_));
}

void KavoDriveBox::RefillDriveList(const DriveTable &table, int drive)
{
    RebuildItems(table);
    // Start sets the starting selection, and its return value is not needed here. An item whose
    // DriveNumber matches drive is then chosen; without a match, Start's selection stays.
    selection_.Start(drives_);
    for (int item = 0; item < count(); ++item) {
        if (itemData(item, DriveNumberRole).toInt() == drive)
            selection_.Choose(drives_, item);
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(selection_.ShownDriveIndex());
}

bool KavoDriveBox::ShowDriveItem(int index)
{
    if (!selection_.Choose(drives_, index))
        return false;
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    return true;
}

const tWindowDriveParameter *KavoDriveBox::ShownDrive() const
{
    const int shown = selection_.ShownDriveIndex();
    return shown >= 0 && std::size_t(shown) < drives_.size() ? &drives_[std::size_t(shown)] : nullptr;
}

void KavoDriveBox::WatchMounts(MountWatcher *watcher)
{
    FillDriveList(watcher->Table());
    // The lambda reads watcher->Table() when each change arrives, so it gets the watcher's table
    // as it stands at that moment.
    connect(watcher, &MountWatcher::drivesChanged, this,
            [this, watcher](const DriveChanges &changes) { HandleDriveChanges(watcher->Table(), changes); });
}

void KavoDriveBox::HandleDriveChanges(const DriveTable &table, const DriveChanges &)
{
    // The new table already holds every volume that came and lacks every one that went,
    // however many changed at once; the shown drive is followed to its new item.
    RebuildItems(table);
    // Refill reports whether the shown drive is gone from the new list. Only then is a tree
    // requested, with no waiting window and no DriveChosen.
    const bool shownDriveWent = selection_.Refill(drives_);
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(selection_.ShownDriveIndex());
    }
    // ShownDrive is checked because after Refill no drive may be shown.
    if (shownDriveWent && ShownDrive())
        emit BuildDriveTree(*ShownDrive());
}

void KavoDriveBox::OnActivated(int index)
{
    if (!selection_.Choose(drives_, index))
        return;  // that drive's tree is already shown
    // The drive is copied, so it stays intact even if a BuildDriveTree slot refills drives_.
    const tWindowDriveParameter drive = drives_[std::size_t(index)];
    delete wait_;
    wait_ = new ProgressSession(progressOpener_ ? progressOpener_.data() : window(), pmPleaseWait, 100, QString(), true);
    wait_->setParent(this);
    // chosen_ is set before the emit, so a DriveTreeBuilt call made from inside a BuildDriveTree
    // slot already finds the pick.
    chosen_ = drive;
    emit BuildDriveTree(drive);
    // Without a later build, the tree counts as standing once the emit returns, so the window
    // closes and DriveChosen follows at once.
    if (!treeBuiltLater_)
        DriveTreeBuilt();
}

void KavoDriveBox::DriveTreeBuilt()
{
    delete wait_;
    // std::exchange clears chosen_, so a second DriveTreeBuilt call only deletes a null window and
    // emits nothing.
    if (std::optional<tWindowDriveParameter> drive = std::exchange(chosen_, std::nullopt))
        emit DriveChosen(*drive);
}

void KavoDriveBox::paintEvent(QPaintEvent *)
{
    // The closed box draws its drive as the list does.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and the arrow; the drive is
    // painted over the edit field afterwards.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int item = currentIndex();
    if (item < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The 18-pixel item is centred in the field: a 22-pixel field puts it 2 pixels below the
    // field's top.
    const QRect itemRect(field.left(), field.top() + (field.height() - DriveItemDelegate::ItemHeight) / 2, field.width(),
                         DriveItemDelegate::ItemHeight);
    DriveItemDelegate::PaintDrive(&painter, itemRect, palette().base(), font(), palette().color(QPalette::Text),
                                  itemIcon(item), itemData(item, DriveMarkRole).toString(),
                                  itemData(item, DriveLabelRole).toString());
}

}  // namespace quillet
