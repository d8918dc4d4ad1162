/*
 * Builds the window that shows the author's contact card as a QR code: a white square frames the
 * picture, centred in a client area at least 177 pixels wide. The client area widens when needed
 * so the caption shows whole in either language, and the window is placed over the About window's
 * frame. ShowAboutQR runs it modally and deletes it when it closes.
 */
#include "windows/about/TfrmAboutQR.h"

#include <algorithm>
#include <memory>

#include <QLabel>
#include <QLayout>

#include "core/about/AboutTexts.h"
#include "platform/cursors/CursorSlots.h"
#include "ui/GradientCaption.h"
#include "ui/Look.h"
#include "ui/SystemMenu.h"
#include "windows/about/QrPicture.h"

namespace quillet {

namespace {
constexpr int clientSide = 177;
constexpr int pictureSide = 159;
}  // namespace

TfrmAboutQR::TfrmAboutQR(const OwnerFrame &owner, QWidget *parent)
    : KavoWindow(CaptionLooks::QrPicture(), parent)
{
    setWindowKeys(WindowKeys::EscapeOnly);
    SetWidgetCursor(this, csArrow3D);
    SetWidgetCursor(clientArea(), csArrow3D);

    PrepareSystemMenu(this, false);
    QList<SystemCommand> entries = systemMenuEntries();
    // Index 2 twice, as in the About window: two adjacent entries go from the system menu.
    DeleteSystemMenuEntry(entries, 2);
    DeleteSystemMenuEntry(entries, 2);
    setSystemMenuEntries(entries);

    // The window widens where its caption would not show whole, in either language; the
    // picture stays in the middle.
    int clientWidth = clientSide;
    for (int language : {0, 1})
        clientWidth = std::max(clientWidth, caption()->widthToShow(AboutTexts().qrCaption[language]));
    const int left = (clientWidth - clientSide) / 2;

    // The picture in a white frame, on the window's own background.
    auto *frame = new QLabel(clientArea());
    // Four pixels in from each side of the 177 square, so the white frame is 169 pixels square.
    frame->setGeometry(left + 4, 4, clientSide - 8, clientSide - 8);
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, colours::White);
    frame->setPalette(white);
    imgQR = new QLabel(clientArea());
    // Sits (177 - 159) / 2 = 9 pixels in on each side, which leaves 5 pixels of the white frame
    // showing around the picture.
    imgQR->setGeometry(left + (clientSide - pictureSide) / 2, (clientSide - pictureSide) / 2, pictureSide, pictureSide);
    imgQR->setPixmap(QPixmap::fromImage(QrCodePicture(AuthorContactCard(), pictureSide)));

    setAddsBorderExtra(false);
    const int captionHeight = caption()->sizeHint().height();
    // The outer size adds the caption's height, the layout spacing and the frame border on both
    // sides to the client size.
    placeOverOwner(owner, clientWidth + 2 * FrameBorderWidth,
                   clientSide + captionHeight + layout()->spacing() + 2 * FrameBorderWidth);
}

void TfrmAboutQR::ApplyTexts() { setCaptionText(AboutTexts().qrCaption.text()); }

void ShowAboutQR(const OwnerFrame &aboutFrame, QWidget *parent)
{
    auto window = std::make_unique<TfrmAboutQR>(aboutFrame, parent);
    window->exec();
}

}  // namespace quillet
