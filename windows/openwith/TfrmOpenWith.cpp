/*
 * Lets the user pick a program to open one file with. The dialog lists the applications registered
 * for the file's type or takes a typed command line, and OpenWithDialog starts whichever was
 * chosen. The constructor only builds and wires the widgets. ApplyTexts fills the texts and the
 * list, so the list is rebuilt from choices_ on each language switch. Each list row carries its
 * index into choices_ under ChoiceRole, and ChosenApplication maps the current row back through
 * it; a non-blank typed command wins over any row.
 */
#include "windows/openwith/TfrmOpenWith.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/text/BilingualText.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/shell/OpenWithApplications.h"
#include "ui/FontSampleLabel.h"
#include "ui/Glyphs.h"
#include "ui/KavoBitBtn.h"
#include "ui/Look.h"
#include "ui/SystemMenu.h"
#include "ui/messages/KavoMessages.h"
#include "windows/properties/TfrmProperties.h"

namespace quillet {

namespace {

struct OpenWithTexts {
    BilingualText caption{"Open with", "Открыть с помощью"};
    BilingualText prompt{"Choose the program to open “%1”:", "Выберите программу, чтобы открыть «%1»:"};
    BilingualText defaultMark{"  (default)", "  (по умолчанию)"};
    BilingualText none{"No program is registered for the type %1", "Для типа %1 нет зарегистрированных программ"};
    BilingualText command{"Other program (command line):", "Другая программа (командная строка):"};
    BilingualText okHint{" open the file with the chosen program |", " открыть файл выбранной программой |"};
    BilingualText notStarted{"The program could not be started", "Не удалось запустить программу"};
};

// One shared set of texts, built on first use; each entry gives its text in the current language
// through text().
const OpenWithTexts &Texts()
{
    static const OpenWithTexts texts;
    return texts;
}

// Rows made from choices_ hold their index in choices_ under this role; the placeholder row for an
// empty choice list holds none.
constexpr int ChoiceRole = Qt::UserRole;

// The part of path after the last '/', or the whole path when it has no slash, decoded from the
// file system's encoding: "/home/a/pic.png" gives "pic.png".
QString NameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return QFile::decodeName(QByteArray::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1)));
}

// An entry's icon is a theme name or a file of its own.
QIcon IconOf(const OpenWithApplication &application)
{
    const QIcon fallback = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    // A leading '/' marks an icon file. An empty name, or a theme name the theme lacks, falls back
    // to the generic executable icon.
    if (application.Icon.startsWith(u'/'))
        return QIcon(application.Icon);
    return application.Icon.isEmpty() ? fallback : QIcon::fromTheme(application.Icon, fallback);
}

// The language code handed to NameIn, so entry names follow the program's language setting.
QString LanguageName() { return LanguageIndex() == Russian ? QStringLiteral("ru") : QStringLiteral("en"); }

}  // namespace

TfrmOpenWith::TfrmOpenWith(const OwnerFrame &owner, const std::string &path, std::vector<OpenWithApplication> choices,
                           const QString &mimeType, QWidget *parent)
    : KavoWindow(CaptionLooks::Statistics(), parent), path_(path), choices_(std::move(choices)), mimeType_(mimeType)
{
    setObjectName(QStringLiteral("frmOpenWith"));
    setSizeable(true);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(5);

    lblTitle = ColouredLabel(clientArea(), PixelFont(family::TimesNewRoman, 15), colours::Maroon);
    lblTitle->setWordWrap(true);
    layout->addWidget(lblTitle);

    lstPrograms = new QListWidget(clientArea());
    lstPrograms->setObjectName(QStringLiteral("lstPrograms"));
    lstPrograms->setFont(PixelFont(family::Tahoma, 13));
    lstPrograms->setIconSize(QSize(22, 22));
    QPalette listPalette = lstPrograms->palette();
    listPalette.setColor(QPalette::Base, colours::InfoBk);
    listPalette.setColor(QPalette::Text, colours::Navy);
    lstPrograms->setPalette(listPalette);
    layout->addWidget(lstPrograms, 1);

    lblCommand = new QLabel(clientArea());
    lblCommand->setFont(PixelFont(family::Tahoma, 12));
    layout->addWidget(lblCommand);
    edCommand = new QLineEdit(clientArea());
    edCommand->setObjectName(QStringLiteral("edCommand"));
    edCommand->setFont(PixelFont(family::Tahoma, 12));
    layout->addWidget(edCommand);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new TKavoBitBtn(clientArea());
    btnOk->setFixedSize(look::ButtonWidth, look::ButtonHeight);
    btnClose = new TKavoBitBtn(clientArea());
    btnClose->setFixedSize(look::WideButtonWidth, look::ButtonHeight);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstPrograms, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
    connect(lstPrograms, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(edCommand, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A typed command replaces the choice in the list.
        if (!text.trimmed().isEmpty())
            lstPrograms->setCurrentRow(-1);
        // UpdateOk also runs for a blank text. Erasing a command leaves no row chosen, since
        // typing cleared it, so OK then turns off.
        UpdateOk();
    });

    SetWidgetCursor(this, csArrow3D);
    SetWidgetCursor(clientArea(), csArrow3D);
    PrepareSystemMenu(this, true);
    placeOverOwner(owner, 400, 360);
    setMinimumSize(240, 220);
}

void TfrmOpenWith::ApplyTexts()
{
    const OpenWithTexts &texts = Texts();
    setCaptionText(texts.caption.text());
    lblTitle->setText(texts.prompt.text().arg(NameOf(path_)));
    lblCommand->setText(texts.command.text());
    // The current row survives the rebuild because choices_ keeps its order: row 2 before a
    // language switch is the same program after it.
    const int current = lstPrograms->currentRow();
    lstPrograms->clear();
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const OpenWithApplication &choice = choices_[i];
        auto *item = new QListWidgetItem(IconOf(choice),
                                         choice.NameIn(LanguageName()) +
                                             (choice.IsDefault ? texts.defaultMark.text() : QString()),
                                         lstPrograms);
        item->setData(ChoiceRole, int(i));
        if (choice.IsDefault) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    // With no choices, a single row names the MIME type. It has no flags, so it cannot be
    // selected, and it carries no ChoiceRole data.
    if (choices_.empty()) {
        auto *item = new QListWidgetItem(texts.none.text().arg(mimeType_), lstPrograms);
        item->setFlags(Qt::NoItemFlags);
    }
    // With no row kept, the first program is proposed, unless there is none or a command is
    // already typed, which would win anyway.
    lstPrograms->setCurrentRow(current >= 0 ? current : (choices_.empty() || !edCommand->text().trimmed().isEmpty() ? -1 : 0));
    SetUpStandardButton(btnOk, ButtonRole::Confirm, bgOk, QStringLiteral("OK"), texts.okHint.text());
    const ButtonTexts &close = KavoLanguageEx().closeButton;
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort, close.caption.text(), close.hint.text());
    UpdateOk();
}

// OK needs either a program from the list or a non-blank command.
void TfrmOpenWith::UpdateOk() { btnOk->setEnabled(ChosenApplication() || !TypedCommand().isEmpty()); }

const OpenWithApplication *TfrmOpenWith::ChosenApplication() const
{
    const QListWidgetItem *item = lstPrograms->currentItem();
    // A typed command takes precedence even while a row is still current. A row without ChoiceRole
    // data is the placeholder row.
    if (!item || !TypedCommand().isEmpty() || !item->data(ChoiceRole).isValid())
        return nullptr;
    return &choices_[std::size_t(item->data(ChoiceRole).toInt())];
}

QString TfrmOpenWith::TypedCommand() const { return edCommand->text().trimmed(); }

bool OpenWithDialog(QWidget *owner, const std::string &path)
{
    // The window is modal and lives on the stack. The candidate programs and the MIME type are
    // looked up once, before it opens.
    TfrmOpenWith window(OwnerFrameOf(owner), path, ApplicationsForFile(path), MimeTypeOfFile(path), owner);
    if (window.exec() != QDialog::Accepted)
        return false;
    const OpenWithApplication *chosen = window.ChosenApplication();
    // ChosenApplication and TypedCommand are read after exec returns, while window is still in
    // scope. The result is false both for a cancelled dialog and for a failed start; only a failed
    // start shows an error over owner.
    const bool started = chosen ? StartApplication(chosen->Id, path) : StartCustomCommand(window.TypedCommand(), path);
    if (!started)
        ShowMessageOver(owner, Texts().notStarted.text(), mkError);
    return started;
}

void OpenWith(QWidget *owner, const std::string &path)
{
    // The dialog opens only when SelectedFileFound accepts path; otherwise nothing happens.
    if (SelectedFileFound(path))
        OpenWithDialog(owner, path);
}

}  // namespace quillet
