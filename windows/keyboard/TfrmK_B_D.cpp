/*
 * Shows a modal window with a two-column list of keys and their actions, a Close button and a
 * resize grip. Label_Key and Label_Action carry the font and colour for each column. Every row
 * copies them, and they are also the fonts used to measure the text. widths_ is widened by the
 * headers and then by each row; the column widths are set once, after all rows. The language is
 * read once, in the constructor, for the headers, rows, button offset and window width.
 * ShowKeyboard creates, runs and frees the window.
 */
#include "windows/keyboard/TfrmK_B_D.h"

#include <memory>

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "ui/FontSampleLabel.h"
#include "ui/Glyphs.h"
#include "ui/KavoBitBtn.h"
#include "ui/Look.h"
#include "ui/ResizeGrip.h"
#include "ui/ShadedRows.h"
#include "ui/SystemMenu.h"
#include "ui/TextMeasure.h"

namespace quillet {

namespace {

// The Close button sits in a panel 96 wide. In the design it is 80 wide at left 8, so its right
// end is at 88.
constexpr int buttonPanelWidth = 96;
constexpr int designButtonLeft = 8;
constexpr int designButtonWidth = 80;

}  // namespace

TfrmK_B_D::TfrmK_B_D(const OwnerFrame &owner, QWidget *parent)
    : KavoWindow(CaptionLooks::KeyboardShortcuts(), parent)
{
    const int language = LanguageIndex();
    setSizeable(true);

    auto *clientLayout = new QVBoxLayout(clientArea());
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);

    // The outer panel gives a 5-pixel margin around a sunken panel that holds the list, and
    // stretch 1 gives it all the height left over.
    auto *pnlGeneralPanel = new QFrame(clientArea());
    auto *generalLayout = new QVBoxLayout(pnlGeneralPanel);
    generalLayout->setContentsMargins(5, 5, 5, 5);
    auto *pnlWorkingPanel = new QFrame(pnlGeneralPanel);
    pnlWorkingPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlWorkingPanel->setLineWidth(1);
    auto *workingLayout = new QVBoxLayout(pnlWorkingPanel);
    workingLayout->setContentsMargins(1, 1, 1, 1);
    generalLayout->addWidget(pnlWorkingPanel);
    clientLayout->addWidget(pnlGeneralPanel, 1);

    ListView = new QTreeWidget(pnlWorkingPanel);
    ListView->setColumnCount(2);
    // The tree widget acts as a flat list: nothing expands, and with sorting off the rows keep the
    // order of KeyboardRows. It takes no edits and no focus.
    ListView->setRootIsDecorated(false);
    ListView->setItemsExpandable(false);
    ListView->setUniformRowHeights(true);
    ListView->setSortingEnabled(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setFocusPolicy(Qt::NoFocus);
    ListView->setFrameShape(QFrame::NoFrame);
    ListView->setFont(PixelFont(family::Tahoma, 13));
    ListView->setItemDelegate(new ShadedRowDelegate(ListView));
    QPalette listPalette = ListView->palette();
    listPalette.setColor(QPalette::Base, colours::InfoBk);
    listPalette.setColor(QPalette::Text, colours::Black);
    ListView->setPalette(listPalette);
    // The last column does not stretch, so the widths set after the rows are filled stay as
    // computed.
    ListView->header()->setStretchLastSection(false);
    ListView->header()->setSectionsMovable(false);
    ListView->header()->setMinimumSectionSize(22);
    workingLayout->addWidget(ListView);

    auto *pnlButtons = new QWidget(clientArea());
    pnlButtons->setFixedHeight(32);
    auto *buttonsLayout = new QHBoxLayout(pnlButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    buttonsLayout->addStretch(1);
    auto *pnlButton = new QWidget(pnlButtons);
    pnlButton->setFixedWidth(buttonPanelWidth);
    buttonsLayout->addWidget(pnlButton);
    auto *imgResize = new ResizeGrip(pnlButtons);
    imgResize->setFixedSize(16, 16);
    buttonsLayout->addWidget(imgResize, 0, Qt::AlignRight | Qt::AlignBottom);
    clientLayout->addWidget(pnlButtons);

    // Rows take these labels' fonts and colours: Tahoma 13 in maroon for keys, and MS Sans Serif
    // 13 in blue for actions.
    Label_Key = FontSampleLabel(clientArea(), PixelFont(family::Tahoma, 13, true), colours::Maroon);
    Label_Action = FontSampleLabel(clientArea(), PixelFont(family::MsSansSerif, 13), colours::Blue);

    for (QWidget *widget : {static_cast<QWidget *>(this), clientArea(), static_cast<QWidget *>(pnlGeneralPanel),
                            static_cast<QWidget *>(pnlWorkingPanel), static_cast<QWidget *>(ListView),
                            ListView->viewport(), pnlButtons, pnlButton})
        SetWidgetCursor(widget, csArrow3D);

    // The headers count toward the column widths.
    const KeyboardTexts &texts = KeyboardWindowTexts();
    ListView->setHeaderLabels({texts.keyHeader[language], texts.actionHeader[language]});
    // The headers are measured in the column fonts and fed to widths_ like any row, so a column is
    // never measured narrower than its header.
    widths_.widen(TextWidthInFont(texts.keyHeader[language], keyFont()),
                  TextWidthInFont(texts.actionHeader[language], actionFont()));

    btnClose = new TKavoBitBtn(pnlButton);
    btnClose->setFocusPolicy(Qt::NoFocus);
    // English texts are shorter: the button moves right and narrows, keeping its right end.
    constexpr look::LanguageWidth shifts{10, 0};
    // For example, language 0 gives shift 10, so the button is at left 18 and 70 wide. Language 1
    // gives left 8 and width 80. Both end at 88.
    const int shift = shifts[language];
    btnClose->setGeometry(designButtonLeft + shift, 4, designButtonWidth - shift, look::ButtonHeight);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Rows are added in the order KeyboardRows gives them. The column widths are applied only
    // after the last row has widened them.
    for (const KeyboardRow &row : KeyboardRows(language))
        AddKeyRow(row.key, row.action);
    ListView->setColumnWidth(0, widths_.keyColumn());
    ListView->setColumnWidth(1, widths_.actionColumn());

    // The initial width depends on the language, and the height does not.
    placeOverOwner(owner, KeyboardWindowWidth(language), KeyboardWindowHeight());
    setMinimumSize(123, 141);
    PrepareSystemMenu(this, true);
}

// The key font is read from the label, so header measurement and rows use the same font.
QFont TfrmK_B_D::keyFont() const { return Label_Key->font(); }

QFont TfrmK_B_D::actionFont() const { return Label_Action->font(); }

void TfrmK_B_D::AddKeyRow(const QString &key, const QString &action)
{
    // The item is appended to the list at once. Each column then gets its label's font and colour,
    // and widths_ grows to fit both texts.
    auto *item = new QTreeWidgetItem(ListView, {key, action});
    item->setFont(0, Label_Key->font());
    item->setForeground(0, LabelColour(Label_Key));
    item->setFont(1, Label_Action->font());
    item->setForeground(1, LabelColour(Label_Action));
    widths_.widen(TextWidthInFont(key, Label_Key->font()), TextWidthInFont(action, Label_Action->font()));
}

void TfrmK_B_D::ApplyTexts()
{
    // The rows keep the language the window opened in; the caption and button follow.
    setCaptionText(KeyboardWindowTexts().caption.text());
    // The Close button's caption and hint follow the current language, but the rows and headers do
    // not change.
    const ButtonTexts &close = KavoLanguageEx().closeButton;
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort, close.caption.text(), close.hint.text());
}

void ShowKeyboard(QWidget *owner)
{
    // The unique_ptr deletes the window when ShowKeyboard returns, after the modal exec ends.
    auto window = std::make_unique<TfrmK_B_D>(OwnerFrameOf(owner), owner);
    window->exec();
}

}  // namespace quillet
