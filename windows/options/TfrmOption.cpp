/*
 * Builds the options window: a titled, sunken panel with one row per option, each row a 16-pixel
 * picture and a clickable label, and a stacked pair of button pages, English at 0 and Russian at
 * 1. ApplyTexts copies the options from the settings into workingCopies_ and redraws every row, so
 * it has to run after the rows exist. A click on a label flips that option in the working copy
 * only, redraws its row and enables both Set buttons while the copy differs from the settings. Set
 * marks the result and accepts, and ShowOptions then saves the copy and hands it to the settings.
 */
#include "windows/options/TfrmOption.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/KavoLabel.h"
#include "ui/Look.h"
#include "ui/WindowKit.h"
#include "ui/ShadowLabel.h"

namespace quillet {

namespace {

// The window's own texts.
const BilingualText windowCaption("Settings option", "Настройка параметров");
const BilingualText titleText("Options the job of program", "Параметры работы программы");
const BilingualText runOneText("Run only one application", "Запускать только одно приложение");
const BilingualText beepText("Beep at startup", "Звуковой сигнал при запуске программы");
const BilingualText lineText("Highlight of the line", "Выделить линии");
const BilingualText moreKindsText("More kinds", "Больше форматов");

// Maps each option to its label text; a value that none of the cases names falls through to the
// text of RunOne.
const BilingualText &TextOf(Option option)
{
    switch (option) {
    case Option::RunOne: return runOneText;
    case Option::Beep: return beepText;
    case Option::Line: return lineText;
    case Option::MoreKinds: return moreKindsText;
    }
    return runOneText;
}

// A small sunken box, empty for an option that is off, ticked for one that is on.
QPixmap OptionPicture(bool on)
{
    // A 16 by 16 picture with transparent edges: a white square from 2 to 13, grey top and left
    // lines and light bottom and right lines for a sunken look, then a green tick when on or a red
    // cross from 5,5 to 11,11 when off.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.fillRect(QRect(2, 2, 12, 12), colours::White);
    p.setPen(colours::Gray);
    p.drawLine(1, 1, 14, 1);
    p.drawLine(1, 1, 1, 14);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(1, 14, 14, 14);
    p.drawLine(14, 1, 14, 14);
    // Turned on only after the border is drawn, so the border lines stay sharp single pixels and
    // only the tick or cross is smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    if (on) {
        QPainterPath tick;
        tick.moveTo(4, 8);
        tick.lineTo(7, 11);
        tick.lineTo(12, 4);
        p.setPen(QPen(colours::Green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else {
        p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    return picture;
}

TKavoBitBtn *NewPageButton(QWidget *page, int width)
{
    auto *button = new TKavoBitBtn(page);
    button->setFixedSize(width, look::ButtonHeight);
    // Not auto-default, so a focused button does not become the one that Enter presses.
    button->setAutoDefault(false);
    return button;
}

// One button page: a stretch pushes Set and No to the right edge, and the new buttons are handed
// back through set and no.
QWidget *NewButtonPage(TKavoBitBtn *&set, int setWidth, TKavoBitBtn *&no, int noWidth)
{
    auto *page = new QWidget;
    set = NewPageButton(page, setWidth);
    no = NewPageButton(page, noWidth);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addStretch();
    layout->addWidget(set);
    layout->addWidget(no);
    return page;
}

}  // namespace

TfrmOption::TfrmOption(const OwnerFrame &owner, QWidget *parent) : KavoWindow(CaptionLooks::Options(), parent)
{
    ImageIcons = {OptionPicture(false), OptionPicture(true)};

    pnlGeneralPanel = new QFrame(clientArea());
    static_cast<QFrame *>(pnlGeneralPanel)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *fill = new QVBoxLayout(clientArea());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pnlGeneralPanel);
    SetWidgetCursor(pnlGeneralPanel, csArrow3D);

    lblTitle = new ShadowLabel(pnlGeneralPanel);
    lblTitle->setFont(PixelFont(family::TimesNewRoman, 19, true));
    lblTitle->setAlignment(Qt::AlignCenter);
    QPalette titleColours = lblTitle->palette();
    titleColours.setColor(QPalette::WindowText, colours::Purple);
    lblTitle->setPalette(titleColours);

    BevelForm = new QFrame(pnlGeneralPanel);
    BevelForm->setFrameStyle(QFrame::HLine | QFrame::Raised);

    // addOptionRow appends to this layout through pnlGeneralPanel->layout(), so the layout must be
    // in place first; the rows land between the bevel and the closing stretch.
    auto *layout = new QVBoxLayout(pnlGeneralPanel);
    layout->setContentsMargins(8, 4, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(lblTitle);
    layout->addWidget(BevelForm);
    layout->addSpacing(2);
    addOptionRow(Option::RunOne, imgOne, lblOne);
    addOptionRow(Option::Beep, imgBeep, lblBeep);
    addOptionRow(Option::Line, imgLine, lblLine);
    addOptionRow(Option::MoreKinds, imgMoreKinds, lblMoreKinds);
    layout->addStretch();

    pnlButtons = new QWidget(pnlGeneralPanel);
    Notebook = new QStackedWidget(pnlButtons);
    Notebook->setObjectName(QStringLiteral("_Notebook"));
    // "Установить" and "Нет" are wider than "Set" and "No".
    constexpr look::LanguageWidth setWidth{look::ButtonWidth, 105};
    constexpr look::LanguageWidth noWidth{look::ButtonWidth, 85};
    // Each page gets the widths of its own language: English uses look::ButtonWidth for both
    // buttons, and Russian uses 105 for Set and 85 for No.
    Notebook->addWidget(NewButtonPage(btnSet_E, setWidth[English], btnNo_E, noWidth[English]));
    Notebook->addWidget(NewButtonPage(btnSet_R, setWidth[Russian], btnNo_R, noWidth[Russian]));
    auto *strip = new QVBoxLayout(pnlButtons);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(Notebook);
    layout->addWidget(pnlButtons);

    // Both pages are wired the same way, so whichever page shows behaves alike.
    for (TKavoBitBtn *set : {btnSet_E, btnSet_R}) {
        SetUpStandardButton(set, ButtonRole::Confirm, bgOk);
        SetWidgetCursor(set, csHand3D);
        connect(set, &QPushButton::clicked, this, &TfrmOption::setPressed);
    }
    for (TKavoBitBtn *no : {btnNo_E, btnNo_R}) {
        SetUpStandardButton(no, ButtonRole::Close, bgCancel);
        SetWidgetCursor(no, csHand3D);
        // No closes without setting result_, so ShowOptions sees Result() false and saves nothing.
        connect(no, &QPushButton::clicked, this, &QDialog::reject);
    }

    // The window's width follows the language of its texts.
    placeOverOwner(owner, LanguageIndex() == Russian ? RussianWidth : EnglishWidth, DesignHeight);
    ApplyTexts();
    PrepareSystemMenu(this, false);
}

void TfrmOption::addOptionRow(Option option, QLabel *&image, TKavoLabel *&label)
{
    image = new QLabel(pnlGeneralPanel);
    image->setFixedSize(16, 16);
    label = new TKavoLabel(pnlGeneralPanel);
    label->setFont(PixelFont(family::MsSansSerif, 13));
    label->setFontColor(colours::Blue);
    label->setFontColorMove(colours::Teal);
    label->setFontStyleMove({});
    SetWidgetCursor(label, csHand3D);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(image);
    row->addWidget(label, 1);
    static_cast<QVBoxLayout *>(pnlGeneralPanel->layout())->addLayout(row);

    rows_.append(OptionRow{option, image, label});
    // The lambda keeps its own copy of the row, since later appends may move the elements of
    // rows_.
    const OptionRow added = rows_.last();
    connect(label, &TKavoLabel::clicked, this, [this, added] { toggle(added); });
}

void TfrmOption::ApplyTexts()
{
    // Reloading here drops any toggle not yet Set whenever the texts are applied again, which is
    // why both Set buttons are disabled below.
    workingCopies_ = Settings::Instance().options();
    setCaptionText(windowCaption.text());
    lblTitle->setText(titleText.text());
    for (const OptionRow &row : rows_) {
        row.label->setText(TextOf(row.option).text());
        showOptionRow(row);
    }

    const SharedTexts &shared = KavoLanguageEx();
    btnSet_E->setEnabled(false);
    btnSet_E->setText(shared.set[English]);
    SetHint(btnSet_E, shared.saveChangesHint[English]);
    btnNo_E->setText(shared.closeButton.caption[English]);
    SetHint(btnNo_E, shared.discardChangesHint[English]);
    btnSet_R->setEnabled(false);
    btnSet_R->setText(shared.set[Russian]);
    SetHint(btnSet_R, shared.saveChangesHint[Russian]);
    btnNo_R->setText(shared.closeButton.caption[Russian]);
    SetHint(btnNo_R, shared.discardChangesHint[Russian]);
    // Both pages hold their own language's texts; only the page of the current language shows.
    Notebook->setCurrentIndex(LanguageIndex() == Russian ? 1 : 0);
}

void TfrmOption::showOptionRow(const OptionRow &row)
{
    const bool on = workingCopies_.value(row.option);
    row.image->setPixmap(ImageIcons.at(on ? 1 : 0));
    SetHint(row.label, OptionToggleHint(on).text());
}

void TfrmOption::toggle(const OptionRow &row)
{
    workingCopies_.toggle(row.option);
    showOptionRow(row);
    // Compares the whole copy with the settings: turning Beep on and then off again makes them
    // equal and disables Set again.
    const bool changed = workingCopies_ != Settings::Instance().options();
    btnSet_E->setEnabled(changed);
    btnSet_R->setEnabled(changed);
}

void TfrmOption::setPressed()
{
    result_ = true;
    accept();
}

bool ShowOptions(QWidget *owner)
{
    Options chosen;
    {
        // The window lives only in this block, so chosen is copied out before the window is
        // destroyed.
        TfrmOption window(OwnerFrameOf(owner), owner);
        window.exec();
        if (!window.Result())
            return false;
        chosen = window.workingCopies();
    }
    // What the program runs on stays what the file holds: a failed save throws first.
    SaveOptions(chosen);
    Settings::Instance().setOptions(chosen);
    return true;
}

}  // namespace quillet
