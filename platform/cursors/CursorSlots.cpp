/*
 * Loads the program's cursors from resources into numbered slots and shows them on widgets or as
 * the application's override cursor. Animated slots are played by a per-slot single-shot timer.
 * One CursorTable, made on first use and freed by a post routine, owns every slot. Widgets showing
 * an animated slot are tracked with an event filter and a destroyed connection, so that a timer
 * runs only while some widget is visible or the slot is on screen. The screen cursor is one slot,
 * with a stack for push and pop.
 */
#include "platform/cursors/CursorSlots.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>

#include "core/cursor/AniCursor.h"
#include "core/cursor/CursorImage.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this global helper does it for the table's
// constructor.
static void InitCursorResources() { Q_INIT_RESOURCE(quillet_cursors); }

namespace quillet {

namespace {

struct SlotSource {
    int Slot;
    const char *Resource;
    Qt::CursorShape Fallback;  // when the resource is missing or damaged
};

// A slot number with no entry here gets no Slot. CursorFor gives it an arrow, except for
// csHandPoint.
constexpr SlotSource SlotSources[] = {
    {csArrow3D, ":/cursors/arrow-3d.cur", Qt::ArrowCursor},
    {csHand3D, ":/cursors/hand-3d.cur", Qt::PointingHandCursor},
    {csWait, ":/cursors/wait.ani", Qt::WaitCursor},
    {csMove, ":/cursors/move.ani", Qt::SizeAllCursor},
    {csImageView, ":/cursors/image-grab.cur", Qt::OpenHandCursor},
    {csImageMove, ":/cursors/image-grabbing.cur", Qt::ClosedHandCursor},
    {csSizeHorizontal, ":/cursors/size-horizontal.ani", Qt::SizeHorCursor},
};

// On failure it returns a default QCursor, whose shape is not Qt::BitmapCursor, so IsPicture
// rejects it. PNG payloads go through Qt's decoder, and the others are copied row by row from ARGB
// words, four bytes per pixel.
QCursor CursorFromImage(QByteArrayView file)
{
    const CursorImage decoded = DecodeCursorImage(file);
    if (decoded.IsNull())
        return {};
    QImage image;
    if (!decoded.Png.isEmpty()) {
        image = QImage::fromData(decoded.Png, "PNG");
    } else {
        image = QImage(decoded.Width, decoded.Height, QImage::Format_ARGB32);
        for (int y = 0; y < decoded.Height; ++y)
            memcpy(image.scanLine(y), decoded.Argb.constData() + qsizetype(y) * decoded.Width, decoded.Width * 4);
    }
    if (image.isNull())
        return {};
    return QCursor(QPixmap::fromImage(image), decoded.Hotspot.x(), decoded.Hotspot.y());
}

bool IsPicture(const QCursor &cursor) { return cursor.shape() == Qt::BitmapCursor; }

// One slot: a single cursor, or the frames of an animation with the timer that plays
// them on the widgets that show the slot and on the screen cursor.
class Slot : public QObject {
public:
    QList<QCursor> Frames;      // one per frame of the file
    // Sequence and StepMilliseconds run in parallel, and Load leaves at least one step in each.
    QList<int> Sequence;        // frame index per step
    QList<int> StepMilliseconds;
    int Step = 0;
    // QPointer makes a deleted widget read as null, and Advance drops those entries.
    QList<QPointer<QWidget>> Widgets;
    bool OnScreen = false;
    QTimer Timer;

    Slot()
    {
        // The timer is single-shot and restarted on every step, so each step can have its own
        // length.
        Timer.setSingleShot(true);
        Timer.setTimerType(Qt::PreciseTimer);
        connect(&Timer, &QTimer::timeout, this, &Slot::Advance);
    }

    // A slot with one step is a still cursor, even if its file had several frames.
    bool IsAnimated() const { return Sequence.size() > 1; }
    // value() gives a default cursor instead of failing when an index is out of range.
    QCursor Current() const { return Frames.value(Sequence.value(Step)); }

    void StartIfNeeded()
    {
        // A running timer needs nothing. With nothing visible, the timer stays off until a Show
        // event or ShowOnScreen calls this again.
        if (IsAnimated() && !Timer.isActive() && (OnScreen || AnyVisibleWidget()))
            Timer.start(StepMilliseconds[Step]);
    }

    void Advance();

private:
    bool AnyVisibleWidget() const
    {
        for (const QPointer<QWidget> &widget : Widgets)
            if (widget && widget->isVisible())
                return true;
        return false;
    }
};

class CursorTable : public QObject {
public:
    std::map<int, std::unique_ptr<Slot>> Slots;
    struct AnimatedWidget {
        Slot *Owner = nullptr;
        QMetaObject::Connection Destroyed;
    };
    // Maps each widget that plays an animated slot to that slot and its destroyed connection.
    // SetWidgetCursor detaches a widget first, so a widget sits in only one slot's list.
    QHash<QWidget *, AnimatedWidget> AnimatedWidgets;
    int ScreenSlot = csDefault;
    QList<int> ScreenStack;
    bool Applying = false;  // our own setCursor calls, not to be taken for a change

    CursorTable()
    {
        InitCursorResources();
        for (const SlotSource &source : SlotSources)
            Load(source);
    }

    Slot *Find(int slot) const
    {
        const auto it = Slots.find(slot);
        return it == Slots.end() ? nullptr : it->second.get();
    }

    void ApplyToWidget(QWidget *widget, const QCursor &cursor)
    {
        // std::exchange restores the earlier value, so the flag stays right when these calls nest.
        const bool wasApplying = std::exchange(Applying, true);
        widget->setCursor(cursor);
        Applying = wasApplying;
    }

    void Detach(QWidget *widget)
    {
        // Only widgets attached to an animated slot are recorded, so a widget with a still cursor
        // returns here.
        const auto it = AnimatedWidgets.constFind(widget);
        if (it == AnimatedWidgets.cend())
            return;
        it->Owner->Widgets.removeAll(widget);
        disconnect(it->Destroyed);
        widget->removeEventFilter(this);
        AnimatedWidgets.erase(it);
    }

    void Attach(QWidget *widget, Slot *slot)
    {
        slot->Widgets.append(widget);
        widget->installEventFilter(this);
        // Drop the entry when the widget goes, so that a new widget at the same
        // address is not taken for it.
        const auto destroyed = connect(widget, &QObject::destroyed, this, [this, widget] {
            const AnimatedWidget entry = AnimatedWidgets.take(widget);
            if (entry.Owner)
                entry.Owner->Widgets.removeAll(nullptr);
        });
        AnimatedWidgets.insert(widget, {slot, destroyed});
        // Starts the timer at once if the widget is already visible.
        slot->StartIfNeeded();
    }

    void ShowOnScreen(int slotNumber)
    {
        if (Slot *previous = Find(ScreenSlot))
            previous->OnScreen = false;
        // The table keeps at most one override cursor of its own: it sets one on leaving
        // csDefault, changes it while another slot shows, and restores it on returning to
        // csDefault.
        const bool hadOverride = ScreenSlot != csDefault;
        ScreenSlot = slotNumber;
        if (slotNumber == csDefault) {
            if (hadOverride)
                QGuiApplication::restoreOverrideCursor();
            return;
        }
        const QCursor cursor = CursorFor(slotNumber);
        if (hadOverride)
            QGuiApplication::changeOverrideCursor(cursor);
        else
            QGuiApplication::setOverrideCursor(cursor);
        if (Slot *slot = Find(slotNumber)) {
            slot->OnScreen = true;
            slot->StartIfNeeded();
        }
    }

    QCursor CursorFor(int slotNumber) const
    {
        // csHandPoint is never loaded and always maps to Qt's pointing hand.
        if (slotNumber == csHandPoint)
            return QCursor(Qt::PointingHandCursor);
        const Slot *slot = Find(slotNumber);
        return slot ? slot->Current() : QCursor(Qt::ArrowCursor);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        // Our own setCursor calls also raise CursorChange, and Applying tells them apart.
        if (event->type() == QEvent::CursorChange && !Applying)
            Detach(widget);  // someone else gave the widget a cursor: stop playing on it
        else if (event->type() == QEvent::Show)
            if (Slot *slot = AnimatedWidgets.value(widget).Owner)
                slot->StartIfNeeded();
        return false;
    }

private:
    void Load(const SlotSource &source)
    {
        auto slot = std::make_unique<Slot>();
        QFile file(QString::fromLatin1(source.Resource));
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // A RIFF file is taken as an animation. One frame that is not a picture drops every frame,
        // so the slot falls back to the Qt shape instead of showing part of the animation.
        if (QByteArrayView(data).startsWith("RIFF")) {
            const AniCursor animation = ParseAniCursor(data);
            for (const AniCursorFrame &frame : animation.Frames) {
                const QCursor cursor = CursorFromImage(frame.Image);
                if (!IsPicture(cursor)) {
                    slot->Frames.clear();
                    break;
                }
                slot->Frames.append(cursor);
            }
            if (!slot->Frames.isEmpty()) {
                slot->Sequence = animation.Sequence;
                // Step lengths are converted once here, so Advance only reads milliseconds.
                for (const int jiffies : animation.StepJiffies)
                    slot->StepMilliseconds.append(int(JiffiesToMilliseconds(jiffies)));
            }
        } else if (const QCursor cursor = CursorFromImage(data); IsPicture(cursor)) {
            slot->Frames = {cursor};
        }
        if (slot->Frames.isEmpty()) {
            slot->Frames = {QCursor(source.Fallback)};
            slot->Sequence.clear();
        }
        // A still cursor (a fallback, a single .cur, or frames with an empty sequence) gets one
        // step of frame 0. That keeps IsAnimated false, so no timer runs.
        if (slot->Sequence.isEmpty()) {
            slot->Sequence = {0};
            slot->StepMilliseconds = {0};
        }
        Slots[source.Slot] = std::move(slot);
    }
};

// Only TheTable creates the table. FreeTable clears this pointer, and the next call then builds a
// new table.
CursorTable *Table = nullptr;

void FreeTable()
{
    if (!Table)
        return;
    // Widgets that outlive the table stop sending their events to it.
    for (QWidget *widget : Table->AnimatedWidgets.keys())
        widget->removeEventFilter(Table);
    delete std::exchange(Table, nullptr);
}

CursorTable &TheTable()
{
    if (!Table) {
        Table = new CursorTable;
        // Free the timers and pixmaps with the application object. By then the GUI
        // part of the application is gone, and its override cursors with it, so this
        // last step leaves the screen cursor alone.
        static bool postRoutineAdded = false;
        // The flag keeps the post routine from being added again when a new table is made after
        // ReleaseCursors.
        if (!std::exchange(postRoutineAdded, true))
            qAddPostRoutine(FreeTable);
    }
    return *Table;
}

void Slot::Advance()
{
    // Widgets destroyed since the last step are dropped first, so the loop below only touches live
    // ones.
    Widgets.removeAll(nullptr);
    // Example: with three steps, Step 2 wraps to 0.
    Step = (Step + 1) % int(Sequence.size());
    const QCursor cursor = Current();
    bool anyVisible = false;
    for (const QPointer<QWidget> &widget : std::as_const(Widgets)) {
        // Hidden widgets catch up when they are shown.
        if (widget->isVisible()) {
            Table->ApplyToWidget(widget, cursor);
            anyVisible = true;
        }
    }
    if (OnScreen)
        QGuiApplication::changeOverrideCursor(cursor);
    // With no visible widget and no screen use, the chain of single shots stops; Show or
    // ShowOnScreen starts it again.
    if (OnScreen || anyVisible)
        Timer.start(StepMilliseconds[Step]);
}

}  // namespace

void RegisterCursors() { TheTable(); }

void ReleaseCursors()
{
    if (!Table)
        return;
    // Restores any override cursor this table set before the table is deleted.
    Table->ShowOnScreen(csDefault);
    FreeTable();
}

QCursor CursorSlot(int slot) { return TheTable().CursorFor(slot); }

QList<QCursor> CursorSlotFrames(int slotNumber)
{
    const Slot *slot = TheTable().Find(slotNumber);
    // A slot number with no loaded slot gives one frame: the cursor that CursorFor returns.
    if (!slot)
        return {CursorSlot(slotNumber)};
    return slot->Frames;
}

bool IsAnimatedCursorSlot(int slotNumber)
{
    const Slot *slot = TheTable().Find(slotNumber);
    return slot && slot->IsAnimated();
}

void SetWidgetCursor(QWidget *widget, int slotNumber)
{
    if (!widget)
        return;
    CursorTable &table = TheTable();
    // Detaching first means a widget never plays two slots, and switching to a still cursor stops
    // the animation on it.
    table.Detach(widget);
    if (slotNumber == csDefault) {
        const bool wasApplying = std::exchange(table.Applying, true);
        widget->unsetCursor();
        table.Applying = wasApplying;
        return;
    }
    table.ApplyToWidget(widget, table.CursorFor(slotNumber));
    Slot *slot = table.Find(slotNumber);
    if (slot && slot->IsAnimated())
        table.Attach(widget, slot);
}

void SetScreenCursor(int slot)
{
    CursorTable &table = TheTable();
    // Asking for the current slot again does nothing, so no second override is pushed.
    if (slot != table.ScreenSlot)
        table.ShowOnScreen(slot);
}

int ScreenCursor() { return Table ? Table->ScreenSlot : csDefault; }

void PushScreenCursor(int slot)
{
    CursorTable &table = TheTable();
    // The slot number is saved, not a cursor, so a pop shows that slot again from its current
    // step, animation included.
    table.ScreenStack.append(table.ScreenSlot);
    SetScreenCursor(slot);
}

void PopScreenCursor()
{
    CursorTable &table = TheTable();
    if (!table.ScreenStack.isEmpty())
        SetScreenCursor(table.ScreenStack.takeLast());
}

}  // namespace quillet
