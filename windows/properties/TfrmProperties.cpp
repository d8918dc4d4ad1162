/*
 * Shows the properties of one file or folder: caption and value rows from ItemProperties in the
 * current language, with the first row's value also used as the title and the values selectable by
 * mouse. FillRows rebuilds the rows and records their language, and ApplyTexts refills them only
 * when that language has changed. The free functions check the path, try the file manager over the
 * desktop bus, and open this window only when that fails.
 */
#include "windows/properties/TfrmProperties.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/FileListing.h"
#include "core/chooser/ChooserRules.h"
#include "core/properties/FileProperties.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/shell/FileManagerBus.h"
#include "ui/FontSampleLabel.h"
#include "ui/Glyphs.h"
#include "ui/KavoBitBtn.h"
#include "ui/Look.h"
#include "ui/SystemMenu.h"
#include "ui/messages/KavoMessages.h"

namespace quillet {

QString SourceFileNotFoundText(int languageIndex) { return PropertiesWindowTexts().sourceNotFound[languageIndex]; }

bool SelectedFileFound(const std::string &path)
{
    if (path.empty())
        return false;
    if (!IsExistingFile(path)) {
        ShowMessageBox(SourceFileNotFoundText(LanguageIndex()), mkError);
        return false;
    }
    return true;
}

TfrmProperties::TfrmProperties(const OwnerFrame &owner, const std::string &path, QWidget *parent)
    : KavoWindow(CaptionLooks::Statistics(), parent), path_(path)
{
    setObjectName(QStringLiteral("frmProperties"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(10, 8, 10, 6);
    layout->setSpacing(6);

    lblTitle = ColouredLabel(clientArea(), PixelFont(family::TimesNewRoman, 17, true), colours::Maroon);
    lblTitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblTitle);

    pnlRows = new QWidget(clientArea());
    rows_ = new QFormLayout(pnlRows);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setHorizontalSpacing(12);
    rows_->setVerticalSpacing(4);
    layout->addWidget(pnlRows, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = new TKavoBitBtn(clientArea());
    btnClose->setFixedSize(look::WideButtonWidth, look::ButtonHeight);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    SetWidgetCursor(this, csArrow3D);
    SetWidgetCursor(clientArea(), csArrow3D);
    PrepareSystemMenu(this, false);
    FillRows();
    // At least 360 pixels wide, wider if the contents ask for it; the rows are filled first so the
    // size hint counts them.
    placeOverOwner(owner, qMax(360, sizeHint().width()), sizeHint().height());
}

void TfrmProperties::FillRows()
{
    // Empties the form before refilling; QFormLayout::removeRow deletes the row's widgets too.
    while (rows_->rowCount() > 0)
        rows_->removeRow(0);
    filledLanguage_ = LanguageIndex();
    const QList<QPair<QString, QString>> rows = ItemProperties(path_, filledLanguage_);
    // With no rows, the title keeps its earlier text.
    if (!rows.isEmpty())
        lblTitle->setText(rows.front().second);
    for (const auto &[caption, value] : rows) {
        auto *captionLabel = new QLabel(caption, pnlRows);
        captionLabel->setFont(PixelFont(family::Tahoma, 13, true));
        QLabel *valueLabel = ColouredLabel(pnlRows, PixelFont(family::Tahoma, 13), colours::Navy);
        valueLabel->setText(value);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows_->addRow(captionLabel, valueLabel);
        // Rows added to a window already showing appear at once, not a turn later.
        captionLabel->setVisible(true);
        valueLabel->setVisible(true);
    }
}

void TfrmProperties::ApplyTexts()
{
    setCaptionText(PropertiesWindowTexts().caption.text());
    const ButtonTexts &close = KavoLanguageEx().closeButton;
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort, close.caption.text(), close.hint.text());
    // The constructor already filled the rows in the current language, so only a later language
    // change rebuilds them.
    if (filledLanguage_ != LanguageIndex())
        FillRows();
}

bool ShowProperties(QWidget *owner, const std::string &path)
{
    // Blanks around the path are dropped before any check, so a path made only of blanks shows
    // nothing.
    const std::string trimmed = TrimBlanks(path);
    if (trimmed.empty())
        return false;
    if (!IsExistingItemOfItsKind(trimmed))
        return false;
    // Lets pending events run before the bus call and the modal window.
    QCoreApplication::processEvents();
    // When the file manager answers, its window is the only one shown.
    if (ShowItemPropertiesOverBus(trimmed))
        return true;
    TfrmProperties window(OwnerFrameOf(owner), trimmed, owner);
    window.exec();
    // True however the window was closed.
    return true;
}

void ShowFileProperties(QWidget *owner, const std::string &path)
{
    if (SelectedFileFound(path))
        ShowProperties(owner, path);
}

void ShowFolderProperties(QWidget *owner, const std::string &folder)
{
    // The trailing slash makes ShowProperties treat the path as a folder.
    ShowProperties(owner, WithTrailingSlash(folder));
}

}  // namespace quillet
