/*
 * Builds and runs a frameless dialog. The constructor stacks the gradient caption over the client
 * area inside a FrameBorderWidth margin and wires the caption's signals and the window-wide
 * shortcuts to runSystemCommand and the key handlers. updateCaptionButtons keeps the caption's
 * buttons in step with sizeable_, borderIcons_, the system-menu entries and the maximized state.
 * Mouse press, move and release use edgesAt to drive beginResize, dragResize and endResize;
 * beginResize hands the drag to the desktop when it can, and otherwise records the start state
 * that dragResize works from. Texts come from ApplyTexts, run on each non-spontaneous show and on
 * every language change.
 */
#include "ui/KavoWindow.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>
#include <qdrawutil.h>

#include "core/text/Language.h"
#include "core/window/KeyTables.h"
#include "ui/GradientCaption.h"
#include "ui/WindowKit.h"

namespace quillet {

namespace {
constexpr int cornerReach = 14;  // how far along an edge a corner grip reaches
}

KavoWindow::KavoWindow(const CaptionLook &look, QWidget *parent)
    : QDialog(parent),
      caption_(new GradientCaption(look, this)),
      clientArea_(new QWidget(this)),
      systemMenu_(StandardSystemMenu())
{
    // With the native frame gone, the border, caption bar and resize edges drawn and handled here
    // are the only ones the window has.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    UseWindowPalette(this);
    setFont(BaseFont());
    // Tracking delivers move events with no button pressed, so mouseMoveEvent can set the resize
    // cursors over the border.
    setMouseTracking(true);

    auto *layout = new QVBoxLayout(this);
    // The margin keeps a FrameBorderWidth band free of children on each side; paintEvent draws the
    // frame there and edgesAt finds the resize edges there.
    layout->setContentsMargins(FrameBorderWidth, FrameBorderWidth, FrameBorderWidth, FrameBorderWidth);
    layout->setSpacing(1);
    layout->addWidget(caption_);
    // Stretch factor 1 gives the client area all the height the caption does not take.
    layout->addWidget(clientArea_, 1);

    connect(caption_, &GradientCaption::systemMenuRequested, this, &KavoWindow::showSystemMenu);
    connect(caption_, &GradientCaption::doubleClicked, this, &KavoWindow::captionDoubleClicked);
    connect(caption_, &GradientCaption::moveFinished, this, &KavoWindow::keepInsideWorkArea);
    connect(caption_, &GradientCaption::minimizeClicked, this, [this] { runSystemCommand(scMinimize); });
    connect(caption_, &GradientCaption::maximizeClicked, this,
            [this] { runSystemCommand(isMaximized() ? scRestore : scMaximize); });
    connect(caption_, &GradientCaption::closeClicked, this, [this] { runSystemCommand(scClose); });

    // Window-wide keys: they work whichever child has the focus.
    auto *escape = new QShortcut(QKeySequence(KeyOf(WindowKey::Escape)), this);
    connect(escape, &QShortcut::activated, this, [this] {
        // keys_ is read when the key fires, so setWindowKeys takes effect without rebuilding the
        // shortcuts.
        if (keys_ == WindowKeys::EscapeAndF1 || keys_ == WindowKeys::EscapeOnly)
            escapePressed();
    });
    auto *help = new QShortcut(QKeySequence(KeyOf(WindowKey::Help)), this);
    connect(help, &QShortcut::activated, this, [this] {
        if (keys_ == WindowKeys::EscapeAndF1 || keys_ == WindowKeys::F1Only)
            helpPressed();
    });
    auto *menuKey = new QShortcut(QKeySequence(KeyOf(WindowKey::SystemMenu)), this);
    // The menu opens at the bottom-left of the caption's icon, mapped to screen coordinates.
    connect(menuKey, &QShortcut::activated, this,
            [this] { showSystemMenu(caption_->mapToGlobal(caption_->iconRect().bottomLeft())); });

    connect(&LanguageSwitch::Instance(), &LanguageSwitch::languageChanged, this, [this] { ApplyTexts(); });
    // Run once here so the caption starts with the buttons the default field values allow.
    updateCaptionButtons();
}

void KavoWindow::setCaptionText(const QString &text)
{
    caption_->setText(text);
    setWindowTitle(text);
}

QString KavoWindow::captionText() const { return caption_->text(); }

void KavoWindow::setSizeable(bool sizeable)
{
    sizeable_ = sizeable;
    updateCaptionButtons();
}

void KavoWindow::setBorderIcons(BorderIcons icons)
{
    borderIcons_ = icons;
    updateCaptionButtons();
}

void KavoWindow::setSystemMenuEntries(const QList<SystemCommand> &entries)
{
    systemMenu_ = entries;
    updateCaptionButtons();
}

void KavoWindow::updateCaptionButtons()
{
    // The maximize button shows only when biMaximize is set and the window is sizeable; close is
    // enabled only while scClose is among the system-menu entries.
    caption_->setBorderButtons(borderIcons_.testFlag(biMinimize),
                               borderIcons_.testFlag(biMaximize) && sizeable_,
                               borderIcons_.testFlag(biSystemMenu));
    caption_->setCloseEnabled(systemMenu_.contains(scClose));
    // changeEvent also calls this on each window-state change, so the maximize button follows the
    // state.
    caption_->setMaximized(isMaximized());
}

QRect KavoWindow::workArea() const { return WorkAreaOf(this); }

void KavoWindow::placeInWorkArea(int width, int height, WindowPlace horizontal, WindowPlace vertical)
{
    // BorderExtra is added to both sides only when enabled and positive; for example, 400 by 300
    // with a BorderExtra of 8 becomes 408 by 308 before the window is positioned.
    if (addsBorderExtra_ && BorderExtra() > 0) {
        height += BorderExtra();
        width += BorderExtra();
    }
    resize(width, height);
    move(PlaceInWorkArea(workArea(), width, height, horizontal, vertical));
}

void KavoWindow::placeOverOwner(const OwnerFrame &owner, int width, int height)
{
    if (addsBorderExtra_ && BorderExtra() > 0) {
        height += BorderExtra();
        width += BorderExtra();
    }
    resize(width, height);
    move(CentreOverOwner(workArea(), owner, width, height));
}

void KavoWindow::keepInsideWorkArea()
{
    // The outer rectangle gives the position and size that KeepInsideWorkArea checks; the point it
    // returns becomes the new top-left.
    const QRect frame = frameGeometry();
    move(KeepInsideWorkArea(workArea(), frame.left(), frame.top(), frame.width(), frame.height()));
}

QMenu *KavoWindow::createSystemMenu(QWidget *parent)
{
    // Without a parent the window owns the menu; showSystemMenu also deletes each one when it
    // closes.
    auto *menu = new QMenu(parent ? parent : this);
    // The state is read once, so the enabled flags reflect the window at the moment the menu is
    // built.
    const bool maximized = isMaximized();
    const bool minimized = isMinimized();
    for (const SystemCommand command : systemMenu_) {
        // Entries appear in the order systemMenu_ holds them; a separator gets no action and no
        // connection.
        if (command == scSeparator) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(SystemCommandText(command));
        // The command rides along as the action's data, so a holder of the menu can tell what each
        // action runs.
        action->setData(int(command));
        switch (command) {
        // Restore needs a maximized or minimized window; Move and Size are greyed while maximized,
        // and Size, like Maximize, also needs a sizeable window.
        case scRestore: action->setEnabled(maximized || minimized); break;
        case scMove: action->setEnabled(!maximized); break;
        case scSize: action->setEnabled(sizeable_ && !maximized); break;
        case scMinimize: action->setEnabled(borderIcons_.testFlag(biMinimize) && !minimized); break;
        case scMaximize: action->setEnabled(borderIcons_.testFlag(biMaximize) && sizeable_ && !maximized); break;
        // Close stays enabled; it is shown in bold with the close key beside it.
        case scClose: {
            action->setShortcut(QKeySequence(KeyOf(WindowKey::Close)));
            action->setShortcutVisibleInContextMenu(true);
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            break;
        }
        case scAbout:
        case scSeparator: break;
        }
        // Menu actions take the same path as the caption buttons.
        connect(action, &QAction::triggered, this, [this, command] { runSystemCommand(command); });
    }
    return menu;
}

void KavoWindow::showSystemMenu(const QPoint &globalPos)
{
    QMenu *menu = createSystemMenu();
    // Each menu is freed when it closes, because a new one is built for every opening.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void KavoWindow::runSystemCommand(SystemCommand command)
{
    switch (command) {
    case scRestore: showNormal(); break;
    case scMove:
        // Move and Size go to the desktop through the native window handle; without a handle they
        // do nothing.
        if (windowHandle())
            windowHandle()->startSystemMove();
        break;
    case scSize:
        if (windowHandle())
            windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    case scMinimize: showMinimized(); break;
    case scMaximize: showMaximized(); break;
    case scClose: close(); break;
    case scAbout: CallAboutHook(); break;
    case scSeparator: break;
    }
}

// Runs only when keys_ allows Escape; subclasses override it to do something other than close.
void KavoWindow::escapePressed() { close(); }

void KavoWindow::helpPressed() { CallAboutHook(); }

void KavoWindow::captionDoubleClicked()
{
    if (doubleClickOpensAbout_)
        CallAboutHook();
}

void KavoWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimized; only shows
    // the program asks for reapply the texts.
    if (!event->spontaneous())
        ApplyTexts();
}

void KavoWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Activation changes switch the caption between its active and inactive look; state changes
    // refresh the caption buttons.
    if (event->type() == QEvent::ActivationChange)
        caption_->setActive(isActiveWindow());
    else if (event->type() == QEvent::WindowStateChange)
        updateCaptionButtons();
}

void KavoWindow::keyPressEvent(QKeyEvent *event)
{
    // QDialog would close on Escape itself; only windows that answer to it may.
    if (event->key() == KeyOf(WindowKey::Escape).key()) {
        // Accepting the key without passing it to QDialog keeps QDialog from rejecting the dialog
        // on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void KavoWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect frame = rect();
    // The face is filled first so the panel lines drawn next lie over it.
    p.fillRect(frame, palette().window());
    // A raised classic frame: two lines of light and shadow, then the face.
    qDrawWinPanel(&p, frame, palette(), false);
}

Qt::Edges KavoWindow::edgesAt(const QPoint &pos) const
{
    Qt::Edges edges;
    // A fixed-size or maximized window has no resize edges, so the cursor stays plain and presses
    // go on to QDialog.
    if (!sizeable_ || isMaximized())
        return edges;
    const int reach = FrameBorderWidth + 1;
    const bool nearLeft = pos.x() < reach, nearRight = pos.x() >= width() - reach;
    const bool nearTop = pos.y() < reach, nearBottom = pos.y() >= height() - reach;
    // Only points inside the band along some edge count; within it, cornerReach widens the test so
    // a point near a corner gets both edges. With a 4-pixel border, reach is 5, and a point at (2,
    // 10) is near the left edge and within 14 of the top, giving LeftEdge and TopEdge.
    if (!(nearLeft || nearRight || nearTop || nearBottom))
        return edges;
    if (nearLeft || pos.x() < cornerReach)
        edges |= Qt::LeftEdge;
    if (nearRight || pos.x() >= width() - cornerReach)
        edges |= Qt::RightEdge;
    if (nearTop || pos.y() < cornerReach)
        edges |= Qt::TopEdge;
    if (nearBottom || pos.y() >= height() - cornerReach)
        edges |= Qt::BottomEdge;
    return edges;
}

void KavoWindow::beginResize(Qt::Edges edges, const QPoint &globalPos)
{
    // When the desktop takes the resize, nothing is recorded and resizeEdges_ stays empty, so
    // dragResize and endResize return at once.
    if (windowHandle() && windowHandle()->startSystemResize(edges))
        return;
    resizeEdges_ = edges;
    resizeStartGeometry_ = geometry();
    resizeStartPos_ = globalPos;
}

void KavoWindow::dragResize(const QPoint &globalPos)
{
    if (!resizeEdges_)
        return;
    // Each move is computed from the geometry and pointer position at the press, so errors do not
    // build up from move to move.
    const QPoint delta = globalPos - resizeStartPos_;
    QRect target = resizeStartGeometry_;
    // The least size is the larger of minimumSize and minimumSizeHint in each dimension.
    const QSize least = minimumSize().expandedTo(minimumSizeHint());
    if (resizeEdges_ & Qt::LeftEdge)
        target.setLeft(qMin(target.left() + delta.x(), target.right() - least.width() + 1));
    if (resizeEdges_ & Qt::RightEdge)
        target.setRight(qMax(target.right() + delta.x(), target.left() + least.width() - 1));
    if (resizeEdges_ & Qt::TopEdge)
        target.setTop(qMin(target.top() + delta.y(), target.bottom() - least.height() + 1));
    if (resizeEdges_ & Qt::BottomEdge)
        target.setBottom(qMax(target.bottom() + delta.y(), target.top() + least.height() - 1));
    setGeometry(target);
}

void KavoWindow::endResize()
{
    if (!resizeEdges_)
        return;
    // The drag ends before the window is pulled back into the work area.
    resizeEdges_ = {};
    keepInsideWorkArea();
}

void KavoWindow::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    // A left press on a resize edge starts a resize and is not passed on; every other press goes
    // to QDialog.
    if (event->button() == Qt::LeftButton && edges) {
        beginResize(edges, event->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(event);
}

void KavoWindow::mouseMoveEvent(QMouseEvent *event)
{
    // While a resize of our own runs, each move resizes the window and the cursor stays as it is.
    if (resizeEdges_) {
        dragResize(event->globalPosition().toPoint());
        return;
    }
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    // Corners get a diagonal cursor, a lone left or right edge a horizontal one and top or bottom
    // a vertical one; off the edges the cursor is unset.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void KavoWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // Every release tries to end a resize; endResize returns at once when none is running.
    endResize();
    QDialog::mouseReleaseEvent(event);
}

void KavoWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The border belongs to the frame as the caption bar does.
    const QPoint pos = event->position().toPoint();
    const QRect inside = rect().adjusted(FrameBorderWidth, FrameBorderWidth, -FrameBorderWidth, -FrameBorderWidth);
    // A left double click in the border band outside the inner rectangle counts as one on the
    // caption bar.
    if (event->button() == Qt::LeftButton && !inside.contains(pos)) {
        captionDoubleClicked();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

void PrepareSystemMenu(KavoWindow *window, bool sizeable)
{
    // Rebuilds the entries from the current ones; going through setSystemMenuEntries refreshes the
    // caption buttons as well.
    window->setSystemMenuEntries(PreparedSystemMenu(window->systemMenuEntries(), sizeable));
}

void PrepareMainSystemMenu(KavoWindow *window)
{
    // Same as PrepareSystemMenu, with the main window's preparation.
    window->setSystemMenuEntries(PreparedMainSystemMenu(window->systemMenuEntries()));
}

}  // namespace quillet
