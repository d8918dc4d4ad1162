/*
 * The quick-view window: a white picture field inside sunken frames, above a status bar that holds
 * the picture's size text, its shortened path and a resize grip. ShowPicture decodes the file on a
 * Job and ShowDecoded puts the result into the field; only the latest request, kept in decodeJob_,
 * is ever shown. When DragLimit allows it, the mouse drags the picture inside the field.
 * LayoutPicture runs again on every resize and activation to set the origin, the cursor and the
 * path text. Closing is refused, and Escape only hides the window.
 */
#include "windows/viewer/TfrmKavoViewImg.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/DisplayText.h"
#include "core/text/Language.h"
#include "core/viewer/ViewerLayout.h"
#include "core/viewer/ViewerTexts.h"
#include "platform/cursors/CursorSlots.h"
#include "ui/CaptionLook.h"
#include "ui/Hints.h"
#include "ui/ResizeGrip.h"
#include "ui/SystemMenu.h"
#include "ui/TextMeasure.h"
#include "windows/viewer/ViewerPicture.h"
#include "core/jobs/Job.h"

namespace quillet {

namespace {

// The window's size on first placement, at the right top of the work area.
constexpr int designWidth = 323;
constexpr int designHeight = 195;
constexpr int minimumSide = 123;
constexpr int statusBarHeight = 18;

// An empty label of fixed width, used as a gap between the status bar's parts.
QWidget *Spacer(int width, QWidget *parent)
{
    auto *spacer = new QLabel(parent);
    spacer->setFixedWidth(width);
    return spacer;
}

}  // namespace

// pictureCursor_ starts as csArrow3D, the cursor set on Image below, so LayoutPicture calls
// SetWidgetCursor only when the kind really changes.
TfrmKavoViewImg::TfrmKavoViewImg(QWidget *parent)
    : KavoWindow(CaptionLooks::Viewer(), parent), pictureCursor_(csArrow3D)
{
    setObjectName(QStringLiteral("frmKavoViewImg"));
    setSizeable(true);
    setBorderIcons(biSystemMenu);
    BuildContent();

    placeInWorkArea(designWidth, designHeight, wpRight, wpTop);
    setMinimumSize(minimumSide, minimumSide);

    PrepareSystemMenu(this, true);
    QList<SystemCommand> entries = systemMenuEntries();
    // With the Close entry gone and closeEvent refusing, the window can only be hidden, never
    // destroyed by the user.
    DeleteSystemMenuEntry(entries, int(entries.indexOf(scClose)));
    setSystemMenuEntries(entries);

    // The casts give the initializer list one element type, since the QFrame pointers and the
    // QWidget pointers differ.
    for (QWidget *widget : {static_cast<QWidget *>(this), pnlPanelGeneral, static_cast<QWidget *>(pnlPanelWorking),
                            pnlImage, static_cast<QWidget *>(pnlStatusBar), pnlPath})
        SetWidgetCursor(widget, csArrow3D);
    SetWidgetCursor(Image, pictureCursor_);

    // pictureSize_ still holds its initial value, so the size text is there before any picture has
    // been decoded.
    lblSize->setText(ViewerSizeText(pictureSize_));
    ApplyTexts();
}

void TfrmKavoViewImg::BuildContent()
{
    auto *outer = new QVBoxLayout(clientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlPanelGeneral = new QWidget(clientArea());
    pnlPanelGeneral->setObjectName(QStringLiteral("pnlPanelGeneral"));
    auto *general = new QVBoxLayout(pnlPanelGeneral);
    general->setContentsMargins(5, 5, 5, 5);

    pnlPanelWorking = new QFrame(pnlPanelGeneral);
    pnlPanelWorking->setObjectName(QStringLiteral("pnlPanelWorking"));
    pnlPanelWorking->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlPanelWorking->setLineWidth(1);
    auto *working = new QVBoxLayout(pnlPanelWorking);
    working->setContentsMargins(1, 1, 1, 1);
    general->addWidget(pnlPanelWorking);

    pnlImage = new QWidget(pnlPanelWorking);
    pnlImage->setObjectName(QStringLiteral("pnlImage"));
    pnlImage->setAutoFillBackground(true);
    QPalette white = pnlImage->palette();
    white.setColor(QPalette::Window, colours::White);
    pnlImage->setPalette(white);
    working->addWidget(pnlImage);

    // The picture has no layout of its own: dragging moves it inside the field.
    Image = new QLabel(pnlImage);
    Image->setObjectName(QStringLiteral("Image"));
    // Zero size, so an empty field shows nothing until ShowDecoded sizes the label to a pixmap.
    Image->setGeometry(0, 0, 0, 0);

    pnlStatusBar = new QFrame(clientArea());
    pnlStatusBar->setObjectName(QStringLiteral("pnlStatusBar"));
    pnlStatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlStatusBar->setLineWidth(1);
    pnlStatusBar->setFixedHeight(statusBarHeight);
    auto *status = new QHBoxLayout(pnlStatusBar);
    status->setContentsMargins(1, 1, 0, 0);
    status->setSpacing(0);

    lblSize = new QLabel(pnlStatusBar);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    lblSize->setFont(PixelFont(family::Tahoma, 15));
    lblSize->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QPalette black = lblSize->palette();
    black.setColor(QPalette::WindowText, colours::Black);
    lblSize->setPalette(black);

    BevelPath = new QFrame(pnlStatusBar);
    BevelPath->setObjectName(QStringLiteral("BevelPath"));
    BevelPath->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BevelPath->setLineWidth(1);
    BevelPath->setFixedWidth(3);

    pnlPath = new QWidget(pnlStatusBar);
    pnlPath->setObjectName(QStringLiteral("pnlPath"));
    pnlPath->setMinimumWidth(0);
    auto *path = new QHBoxLayout(pnlPath);
    path->setContentsMargins(0, 0, 0, 0);
    lblPath = new QLabel(pnlPath);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setFont(PixelFont(family::Tahoma, 12));
    lblPath->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblPath->setTextFormat(Qt::PlainText);
    // The path is shortened to the panel; the label must never widen the window.
    lblPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette navy = lblPath->palette();
    navy.setColor(QPalette::WindowText, colours::Navy);
    lblPath->setPalette(navy);
    path->addWidget(lblPath);

    imgResize = new ResizeGrip(pnlStatusBar);
    imgResize->setObjectName(QStringLiteral("imgResize"));

    status->addWidget(Spacer(5, pnlStatusBar));
    status->addWidget(lblSize);
    status->addWidget(Spacer(3, pnlStatusBar));
    status->addWidget(BevelPath);
    status->addWidget(Spacer(3, pnlStatusBar));
    // Only pnlPath stretches, so the path gets whatever width the size text and the grip leave.
    status->addWidget(pnlPath, 1);
    status->addWidget(imgResize, 0, Qt::AlignBottom);

    outer->addWidget(pnlPanelGeneral, 1);
    outer->addWidget(pnlStatusBar);

    // Moving over the background gives each control its own cursor back.
    setMouseTracking(true);
    // Tracking plus the filter make every move over these backgrounds reach BackgroundMouseMove,
    // even without a button down.
    for (QWidget *background : {pnlPanelGeneral, static_cast<QWidget *>(pnlPanelWorking), pnlImage,
                                static_cast<QWidget *>(imgResize)}) {
        background->setMouseTracking(true);
        background->installEventFilter(this);
    }
    // pnlPath is filtered for its Resize, which shortens the path again; Image is filtered for the
    // drag.
    pnlPath->installEventFilter(this);
    Image->installEventFilter(this);
}

void TfrmKavoViewImg::ApplyTexts()
{
    setCaptionText(ViewerTexts().caption.text());
    SetHint(lblSize, ViewerSizeHint(LanguageIndex()));
}

void TfrmKavoViewImg::ShowPicture(const std::string &path)
{
    // The picture asked for before is not shown any more, however far its decoding got.
    if (Job *old = std::exchange(decodeJob_, nullptr))
        old->Abandon();
    // currentFile_ changes at once; the status bar path follows at the next LayoutPicture.
    currentFile_ = path;
    // An empty path clears the field at once with a default ViewerPicture, without a job.
    if (path.empty()) {
        ShowDecoded(ViewerPicture{});
        return;
    }
    // Decoded on a job (a large picture, or the helper process drawing a metafile,
    // takes seconds); the window shows it when it is ready.
    auto *job = new Job(this);
    decodeJob_ = job;
    // The decoding closure and the finished handler share this picture: the job fills it, and the
    // handler moves it out afterwards.
    auto picture = std::make_shared<ViewerPicture>();
    connect(job, &Job::finished, this, [this, job, picture](bool cancelled) {
        // Deleted later, not at once, because this handler runs from the job's own signal.
        job->deleteLater();
        if (cancelled || decodeJob_ != job)
            return;
        decodeJob_ = nullptr;
        ShowDecoded(std::move(*picture));
    });
    job->Start([path, picture](JobControl &) { *picture = LoadViewerPicture(path); });
    // The window appears at once, still showing the previous picture; ShowDecoded then only raises
    // it.
    if (!isVisible())
        show();
}

void TfrmKavoViewImg::ShowDecoded(ViewerPicture picture)
{
    // A drag still running is ended first, so its grab point and screen cursor do not carry over
    // to the new picture.
    if (dragging_)
        ImageMouseUp();
    pictureSize_ = picture.size;

    Image->clear();
    // Reset to the origin and to zero size, so a null image leaves an empty field.
    Image->setGeometry(0, 0, 0, 0);
    if (!picture.image.isNull()) {
        Image->setPixmap(QPixmap::fromImage(std::move(picture.image)));
        // The label takes the pixmap's device-independent size: a 400x200 pixmap at ratio 2 gives
        // a 200x100 label.
        Image->resize(Image->pixmap().deviceIndependentSize().toSize());
    }
    lblSize->setText(ViewerSizeText(pictureSize_));
    // The path is shortened to the room the new size text leaves.
    pnlStatusBar->layout()->activate();

    if (isVisible())
        raise();
    else
        show();
    // Runs after show, so pnlImage and pnlPath have their laid-out sizes.
    LayoutPicture();
    emit pictureShown();
}

void TfrmKavoViewImg::LayoutPicture()
{
    const QSize picture = Image->size();
    const QSize field = pnlImage->size();
    // The picture is moved back only when LayoutResetsOrigin asks for it and it is not already at
    // (0,0).
    if (LayoutResetsOrigin(picture, field) && Image->pos() != QPoint(0, 0))
        Image->move(0, 0);

    // The arrow when the picture fits the field, otherwise csImageView over it.
    const int cursor = PictureFitsField(picture, field) ? csArrow3D : csImageView;
    if (cursor != pictureCursor_) {
        pictureCursor_ = cursor;
        SetWidgetCursor(Image, pictureCursor_);
    }

    const QString path = DisplayText(currentFile_);
    // The hint receives both the full path and the shortened text that is shown.
    lblPath->setText(ShortenPath(path, lblPath->font(), pnlPath->width()));
    SetHint(lblPath, ViewerPathHint(path, lblPath->text()));
}

void TfrmKavoViewImg::ImageMouseDown(const QPoint &position)
{
    const std::optional<QPoint> limit = DragLimit(Image->size(), pnlImage->size());
    // When DragLimit gives no limit, the press is ignored and dragging_ stays false.
    if (!limit)
        return;
    dragLimit_ = *limit;
    dragging_ = true;
    // grabPoint_ is in Image's own coordinates and Image moves with the mouse, so each move's
    // offset is what is still to go: grab at (10,10) and mouse at (14,9) give a step of (4,-1),
    // which puts the grab point back under the mouse.
    grabPoint_ = position;
    SetScreenCursor(csImageMove);
}

void TfrmKavoViewImg::ImageMouseMove(const QPoint &position)
{
    if (!dragging_)
        return;
    // ClampDragStep cuts the step so the picture's position stays inside dragLimit_.
    const QPoint step = ClampDragStep(Image->pos(), position - grabPoint_, dragLimit_);
    if (!step.isNull())
        Image->move(Image->pos() + step);
}

void TfrmKavoViewImg::ImageMouseUp()
{
    dragging_ = false;
    // The picture's own cursor (the open hand) shows again under the mouse; no screen
    // cursor is left behind to stand over other windows.
    SetScreenCursor(csDefault);
}

void TfrmKavoViewImg::BackgroundMouseMove()
{
    // Nothing is reset during a drag, so the move cursor stays while the mouse passes over the
    // background.
    if (!dragging_ && ScreenCursor() != csDefault)
        SetScreenCursor(csDefault);
}

bool TfrmKavoViewImg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A double click also starts a drag; returning true keeps every mouse event from the
            // label itself.
            ImageMouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseMove:
            ImageMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            ImageMouseUp();
            return true;
        default:
            return false;
        }
    }
    // A resize of the field or of the path panel lays everything out again; a move over a tracked
    // background resets the screen cursor.
    if (event->type() == QEvent::Resize && (watched == pnlImage || watched == pnlPath))
        LayoutPicture();
    else if (event->type() == QEvent::MouseMove)
        BackgroundMouseMove();
    return KavoWindow::eventFilter(watched, event);
}

void TfrmKavoViewImg::mouseMoveEvent(QMouseEvent *event)
{
    BackgroundMouseMove();
    KavoWindow::mouseMoveEvent(event);
}

void TfrmKavoViewImg::changeEvent(QEvent *event)
{
    KavoWindow::changeEvent(event);
    // On activation the layout is done again for the field's current size.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        LayoutPicture();
}

// The window only hides; a later ShowPicture shows it again with its state intact.
void TfrmKavoViewImg::escapePressed() { hide(); }

void TfrmKavoViewImg::closeEvent(QCloseEvent *event) { event->ignore(); }

}  // namespace quillet
