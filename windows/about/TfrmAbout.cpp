/*
 * Builds and runs the About window. The constructor lays out fixed-position controls in a 476 by
 * 184 client area, fills the system line, picks an animation kind and works out the final
 * geometry, then places the window at the animation's start rectangle. showEvent plays the opening
 * frames once, and done plays the closing frames before the window really closes. Both go through
 * playFrames, which queues the frames for a single-shot timer; nextFrame takes them one at a time
 * and then runs the stored callback. ApplyTexts sets the language texts and then places again the
 * labels whose places depend on text widths.
 */
#include "windows/about/TfrmAbout.h"

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QTime>
#include <QToolButton>

#include "core/about/SystemInfoText.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/shell/RunProgram.h"
#include "platform/sounds/Sounds.h"
#include "ui/FontSampleLabel.h"
#include "ui/Glyphs.h"
#include "ui/GradientCaption.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/KavoLabel.h"
#include "ui/Look.h"
#include "ui/SystemMenu.h"
#include "ui/messages/KavoMessages.h"
#include "platform/shell/ShellOpen.h"
#include "ui/ShadowLabel.h"
#include "windows/about/TfrmAboutQR.h"

namespace quillet {

namespace {

// The client area below the caption; the window's full size adds the caption, the layout spacing
// and the frame border on both sides.
constexpr int clientWidth = 476;
constexpr int clientHeight = 184;
// The smallest window our frame draws: kind 9 grows from it.
constexpr int minimumWindowWidth = 136;

// Sets both WindowText and ButtonText, so the colour holds for labels and for buttons such as the
// QR tool button.
void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// Puts labels side by side from `left`, each as wide as its text.
void PlaceInRow(const QList<QLabel *> &labels, int left, int top)
{
    for (QLabel *label : labels) {
        label->adjustSize();
        label->move(left, top);
        // An empty label takes no room, whatever size adjustSize gave it, so the next label starts
        // where the empty one stands.
        left += label->text().isEmpty() ? 0 : label->width();
    }
}

// Sizes the widget to its contents first and keeps its top: a 200-pixel label in an area of 476
// goes to x = 138.
void CentreHorizontally(QWidget *widget, int areaWidth)
{
    widget->adjustSize();
    widget->move((areaWidth - widget->width()) / 2, widget->y());
}

}  // namespace

// Sets up everything shown except the language texts, which ApplyTexts fills in. The geometry set
// here is the animation's start rectangle, or final_ at once when not animated.
TfrmAbout::TfrmAbout(const AboutParameters &parameters, const SystemInformation &system,
                     AboutAnimationChoice animation, QWidget *parent)
    : KavoWindow(CaptionLooks::About(), parent), parameters_(parameters), animation_(animation)
{
    PlayResourceSound(ResourceSound::About);  // always, whatever the Beep option says
    setWindowKeys(WindowKeys::EscapeOnly);
    setCaptionDoubleClickOpensAbout(false);
    // The animations take the window below the size its content asks for.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    buildControls();
    setSystemInformation(system);

    // A kind given in the choice goes through the same AboutAnimationKindForSecond mapping as the
    // clock's seconds; with -1 the current second chooses, so the animation varies from one
    // opening to the next.
    kind_ = animation.kind >= 0 ? AboutAnimationKindForSecond(animation.kind)
                                : AboutAnimationKindForSecond(QTime::currentTime().second());

    const int captionHeight = caption()->sizeHint().height();
    // The width is the client's 476 plus a border on each side. The height adds the caption's
    // preferred height and the spacing between caption and client: a caption of 20, a spacing of 0
    // and a border of 3 give 184 + 20 + 6 = 210.
    const QSize full(clientWidth + 2 * FrameBorderWidth,
                     clientHeight + captionHeight + layout()->spacing() + 2 * FrameBorderWidth);
    const QRect area = WorkAreaOf(parent);
    QPoint place = PlaceInWorkArea(area, full.width(), full.height(), wpCentre, wpCentre);
    // Centred in the work area by default; an owner with a positive height and a kind that opens
    // over it moves the window to the centre of the owner.
    if (parameters.owner.Height > 0 && AboutKindOpensOverOwner(kind_))
        place = CentreOverOwner(area, parameters.owner, full.width(), full.height());
    final_ = QRect(place, full);

    // The smallest rectangle an opening may start from: minimumWindowWidth wide and only the
    // caption plus the frame high.
    const AboutAnimationInput input{kind_, final_, area.size(),
                                    QSize(minimumWindowWidth, captionHeight + 2 * FrameBorderWidth), 0};
    setGeometry(animation.animated ? AboutOpeningStart(input) : final_);

    // Only Move and Close: the About window offers no About entry of its own.
    PrepareSystemMenu(this, false);
    QList<SystemCommand> entries = systemMenuEntries();
    // Deletes index 2 twice; the second call removes the entry that moved into place 2 after the
    // first, so two adjacent entries go.
    DeleteSystemMenuEntry(entries, 2);
    DeleteSystemMenuEntry(entries, 2);
    setSystemMenuEntries(entries);

    // Single shot, because nextFrame restarts the timer with each frame's own pause, so frames can
    // differ in timing.
    animationTimer_.setSingleShot(true);
    connect(&animationTimer_, &QTimer::timeout, this, &TfrmAbout::nextFrame);
}

// Creates every child on the client area at fixed pixel places; the places that depend on text
// widths are settled later in layOutTexts.
void TfrmAbout::buildControls()
{
    QWidget *client = clientArea();
    SetWidgetCursor(this, csArrow3D);
    SetWidgetCursor(client, csArrow3D);

    imgIcon = new QLabel(client);
    imgIcon->setGeometry(10, 10, 64, 64);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        const QList<QSize> sizes = icon.availableSizes();
        // The last size the icon lists, or 64 by 64 when it lists none, is drawn and then scaled
        // to exactly 64 by 64 with smoothing, ignoring the aspect ratio.
        const QSize own = sizes.isEmpty() ? QSize(64, 64) : sizes.constLast();
        imgIcon->setPixmap(icon.pixmap(own).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    lblTitle = new ShadowLabel(client);
    lblTitle->setFont(PixelFont(family::TimesNewRoman, 37, true));
    SetTextColour(lblTitle, colours::Purple);
    lblTitle->setShadowColour(colours::Aqua);
    lblTitle->setAlignment(Qt::AlignCenter);
    // Spans from x 84 to 10 pixels short of the right edge, 476 - 94 = 382 wide, with the text
    // centred in it.
    lblTitle->setGeometry(84, 4, clientWidth - 94, 46);
    // The application's title; Qt falls back to the executable's name when none is set.
    lblTitle->setText(QGuiApplication::applicationDisplayName());

    lblVM = ColouredLabel(client, PixelFont(family::MsSansSerif, 11), colours::Maroon);
    lblVM->setText(QString::fromLatin1(AboutVersionPrefix));
    lblVersion = ColouredLabel(client, PixelFont(family::Tahoma, 15, true), colours::Navy);
    lblVersion->setText(parameters_.version);
    lblBeta = ColouredLabel(client, PixelFont(family::TimesNewRoman, 15, true), colours::Olive);
    lblBeta->setText(QStringLiteral(" BETA"));
    // The BETA label always exists but is shown only for a beta; layOutTexts also leaves it out of
    // the version's width when it is hidden.
    lblBeta->setVisible(parameters_.beta);

    lblRights = new TKavoLabel(client);
    lblRights->setFont(PixelFont(family::TimesNewRoman, 19, true));
    lblRights->setFontColor(colours::Blue);
    lblRights->setFontColorMove(colours::Teal);
    lblRights->setFontStyleMove(fsBold);
    // Only the top is fixed here; layOutTexts centres the label across the client once its text is
    // set.
    lblRights->move(0, 74);
    connect(lblRights, &TKavoLabel::clicked, this, [] { OpenUrl(AuthorHomepage()); });

    lblTelephone = new TKavoLabel(client);
    lblTelephone->setFont(PixelFont(family::Tahoma, 15, true));
    lblTelephone->setFontColor(colours::Navy);
    lblTelephone->setFontColorMove(colours::Teal);
    lblTelephone->setFontStyleMove(fsBold);
    lblTelephone->setText(AuthorTelephone());
    lblTelephone->move(0, 100);
    // A click on the telephone line starts a new mail to the author's address.
    connect(lblTelephone, &TKavoLabel::clicked, this, [] { SendMail(AuthorMailAddress()); });

    btnQR = new QToolButton(client);
    btnQR->setAutoRaise(true);
    SetTextColour(btnQR, colours::Olive);
    // Right-aligned 8 pixels in from the client's right edge: 476 - 78 + 70 = 468.
    btnQR->setGeometry(clientWidth - 78, 97, 70, 22);
    connect(btnQR, &QToolButton::clicked, this, &TfrmAbout::showQrWindow);

    const QFont infoFont = PixelFont(family::Tahoma, 12);
    lblWindows = ColouredLabel(client, infoFont, colours::Blue);
    lblCSDV = ColouredLabel(client, infoFont, colours::Olive);
    lblType = ColouredLabel(client, infoFont, colours::Blue);
    lbl64 = ColouredLabel(client, infoFont, colours::Maroon);
    lblCpu = ColouredLabel(client, infoFont, colours::Black);
    lblSpeed = ColouredLabel(client, infoFont, colours::Navy);
    lblFreeware = ColouredLabel(client, PixelFont(family::TimesNewRoman, 12), colours::Teal);
    // Only its place is set; its width comes from adjustSize in layOutTexts once ApplyTexts has
    // given it its text.
    lblFreeware->move(10, 162);

    btnSysInfo = new TKavoBitBtn(client);
    SetUpStandardButton(btnSysInfo, ButtonRole::Other, -1, QString::fromLatin1(AboutSysInfoCaption));
    btnSysInfo->setFontColor(colours::Navy);
    // Same right edge as the QR button (476 - 102 + 94 = 468); btnClose sits 29 pixels below it.
    btnSysInfo->setGeometry(clientWidth - 102, 126, 94, look::ButtonHeight);
    connect(btnSysInfo, &QPushButton::clicked, this, &TfrmAbout::startSystemInformationTool);

    btnClose = new TKavoBitBtn(client);
    btnClose->setGeometry(clientWidth - 102, 155, 94, look::ButtonHeight);
    // reject goes through the overridden done(), so closing with this button also plays the
    // closing animation.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // A hand cursor over everything clickable; the rest keep the 3D arrow set at the top.
    for (QWidget *link : {static_cast<QWidget *>(lblRights), static_cast<QWidget *>(lblTelephone),
                          static_cast<QWidget *>(btnQR), static_cast<QWidget *>(btnSysInfo),
                          static_cast<QWidget *>(btnClose)})
        SetWidgetCursor(link, csHand3D);
}

// Sets only texts and places: the upper row at y 128 holds the name and the version line, the
// lower row at y 145 the processor details, each label starting where the one before ends.
void TfrmAbout::setSystemInformation(const SystemInformation &system)
{
    // No os-release at all leaves the name out; the version line still tells the kernel.
    lblWindows->setText(system.productName);
    lblCSDV->setText(VersionLineText(ParseKernelRelease(system.kernelRelease)));
    lblType->setText(ProcessorTypeText(system.processorType));
    lbl64->setText(BitnessText(system.is64Bit));
    lblCpu->setText(ProcessorCountText(system.processorCount));
    lblSpeed->setText(ClockText(system.clockKiloHertz));
    PlaceInRow({lblWindows, lblCSDV}, 10, 128);
    PlaceInRow({lblType, lbl64, lblCpu, lblSpeed}, 10, 145);
}

// Joins the four labels of the lower row without separators, so any spacing has to be inside their
// texts.
QString TfrmAbout::systemLineText() const
{
    return lblType->text() + lbl64->text() + lblCpu->text() + lblSpeed->text();
}

// The caption is the caption format with the title filled in, and the rights line is its format
// with the years; the Close button takes its caption and hint from the shared texts.
void TfrmAbout::ApplyTexts()
{
    const AboutTextTable &texts = AboutTexts();
    const SharedTexts &shared = KavoLanguageEx();
    setCaptionText(texts.captionFormat.text().arg(lblTitle->text()));
    lblRights->setText(texts.rightsFormat.text().arg(parameters_.years));
    btnQR->setText(texts.qrButton.text());
    lblFreeware->setText(texts.licence.text());
    SetHint(lblRights, texts.rightsHint.text());
    SetHint(lblTelephone, texts.telephoneHint.text());
    SetHint(btnQR, texts.qrHint.text());
    SetHint(btnSysInfo, texts.sysInfoHint.text());
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort, shared.closeButton.caption.text(),
                        shared.closeButton.hint.text());
    // Must come after the texts are set, because centring and the version's place are worked out
    // from the widths of the new texts.
    layOutTexts();
}

void TfrmAbout::layOutTexts()
{
    CentreHorizontally(lblRights, clientWidth);
    CentreHorizontally(lblTelephone, clientWidth);
    lblFreeware->adjustSize();

    // The version stands under the right end of the title.
    const int titleWidth = lblTitle->fontMetrics().horizontalAdvance(lblTitle->text());
    // The title is centred in its label, so its right end is the label's centre plus half the text
    // width: a label at 84 that is 382 wide with a 300-wide text gives 84 + (382 + 300) / 2 = 425.
    const int titleRight = lblTitle->x() + (lblTitle->width() + titleWidth) / 2;
    QList<QLabel *> version{lblVM, lblVersion};
    if (parameters_.beta)
        version << lblBeta;
    int width = 0;
    for (QLabel *label : version) {
        label->adjustSize();
        width += label->width();
    }
    // The version group ends where the title ends: widths of 30 + 60 + 40 = 130 before a title end
    // of 425 put it at x 295.
    int left = titleRight - width;
    for (QLabel *label : version) {
        // The small prefix sits on the version's baseline.
        const int baseline = 48 + lblVersion->fontMetrics().ascent();
        // Each top is the shared baseline less the label's own ascent: a baseline of 62 and an
        // ascent of 9 put the label at y 53.
        label->move(left, baseline - label->fontMetrics().ascent());
        left += label->width();
    }
}

// The body runs once: spontaneous shows from the window system, and every show after the first,
// return after the base class. The opening frames start from the current geometry, which the
// constructor set to the start rectangle.
void TfrmAbout::showEvent(QShowEvent *event)
{
    KavoWindow::showEvent(event);
    if (event->spontaneous() || firstActivation_)
        return;
    firstActivation_ = true;
    if (!animation_.animated) {
        // Without animation the opening counts as finished at the first show.
        emit openingFinished();
        return;
    }
    const AboutAnimationInput input{kind_, final_, WorkAreaOf(this).size(),
                                    geometry().size(), 0};
    // openingFinished comes from nextFrame once the last frame's pause has passed and no frames
    // are left.
    playFrames(AboutOpeningFrames(input), [this] { emit openingFinished(); });
}

// Every way of closing ends here. When the window is animated and visible, the real close waits
// until the closing frames have played, and further calls during the closing are dropped.
void TfrmAbout::done(int result)
{
    if (!animation_.animated || !isVisible()) {
        KavoWindow::done(result);
        return;
    }
    if (closing_)
        return;  // the window is already leaving
    closing_ = true;
    // Cuts off an opening still running; playFrames then replaces its callback, so openingFinished
    // is not emitted in that case.
    pendingFrames_.clear();
    animationTimer_.stop();
    const QScreen *shown = screen();
    // bottom() is the last row, hence + 1: a screen 1080 high starting at 0 gives 1080. Without a
    // screen, the height of the work area is used.
    const int screenHeight = shown ? shown->geometry().bottom() + 1 : WorkAreaOf(this).height();
    playFrames(AboutClosingFrames(kind_, geometry(), screenHeight),
               [this, result] { KavoWindow::done(result); });
}

// Replaces any queued frames and callback, then starts at 0 so the first frame comes on the next
// pass of the event loop rather than inside the caller.
void TfrmAbout::playFrames(const QList<AboutAnimationFrame> &frames, std::function<void()> finished)
{
    pendingFrames_ = frames;
    framesFinished_ = std::move(finished);
    animationTimer_.start(0);
}

void TfrmAbout::nextFrame()
{
    if (pendingFrames_.isEmpty()) {
        // exchange clears the callback before calling it, so it runs once, and a callback that
        // starts new frames keeps the new callback it set.
        if (auto finished = std::exchange(framesFinished_, nullptr))
            finished();
        return;
    }
    const AboutAnimationFrame frame = pendingFrames_.takeFirst();
    setGeometry(frame.geometry);
    // repaint draws at once, so each step shows during its pause instead of merging with the next
    // one.
    repaint();
    animationTimer_.start(frame.pauseMs);
}

// An empty path means that none of the known tools was found, and the message lists those looked
// for; a failed start gives a separate message naming the tool.
void TfrmAbout::startSystemInformationTool()
{
    const QString tool = FindSystemInformationTool();
    const AboutTextTable &texts = AboutTexts();
    if (tool.isEmpty()) {
        ShowMessageOver(this, texts.noSysInfoTool.text().arg(SystemInformationTools().join(QStringLiteral(", "))),
                        mkError);
        return;
    }
    if (!RunProgram(tool))
        ShowMessageOver(this, texts.sysInfoFailed.text().arg(tool), mkError);
}

void TfrmAbout::showQrWindow()
{
    const QRect frame = frameGeometry();
    // The QR window is placed over this window's outer frame, passed as left, top, height and
    // width.
    ShowAboutQR(OwnerFrame{frame.left(), frame.top(), frame.height(), frame.width()}, this);
}

// Uses the default choice: animated, with the kind chosen by the clock. A null owner gives a
// zero-height frame, which the constructor reads as no owner; exec blocks until the window closes,
// and then the unique_ptr deletes it.
void ShowAbout(QWidget *owner, const QString &version, const QString &years, bool beta)
{
    AboutParameters parameters;
    parameters.version = version;
    parameters.years = years;
    parameters.beta = beta;
    parameters.owner = owner ? OwnerFrameOf(owner) : OwnerFrame{0, 0, 0, 0};
    const SystemInformation system = ReadSystemInformation();
    auto window = std::make_unique<TfrmAbout>(parameters, system, AboutAnimationChoice{}, owner);
    window->exec();
}

}  // namespace quillet
