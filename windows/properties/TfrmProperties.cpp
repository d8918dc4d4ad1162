#include "windows/properties/TfrmProperties.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include "core/FileListing.h"
#include "core/ImageProbe.h"
#include "core/chooser/ChooserRules.h"
#include "core/text/BilingualText.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/shell/FileManagerBus.h"
#include "ui/FontSampleLabel.h"
#include "ui/Glyphs.h"
#include "ui/KavoBitBtn.h"
#include "ui/SystemMenu.h"
#include "ui/messages/KavoMessages.h"

namespace quillet {

namespace {

struct PropertiesTexts {
    BilingualText caption{"Properties", "Свойства"};
    BilingualText name{"Name:", "Имя:"};
    BilingualText folder{"Folder:", "Папка:"};
    BilingualText kind{"Kind:", "Тип:"};
    BilingualText size{"Size:", "Размер:"};
    BilingualText imageSize{"Image size:", "Размер рисунка:"};
    BilingualText modified{"Modified:", "Изменён:"};
    BilingualText accessed{"Accessed:", "Открыт:"};
    BilingualText changed{"Attributes changed:", "Атрибуты изменены:"};
    BilingualText permissions{"Permissions:", "Права доступа:"};
    BilingualText owner{"Owner:", "Владелец:"};
    BilingualText folderKind{"Folder", "Папка"};
    BilingualText bytes{"%1 bytes", "%1 байт"};
    BilingualText items{"%1 items", "объектов: %1"};
    BilingualText pixels{"%1 × %2 pixels", "%1 × %2 пикселей"};
    BilingualText sourceNotFound{"Source file not found", "Исходный файл не найден"};
};

const PropertiesTexts &Texts()
{
    static const PropertiesTexts texts;
    return texts;
}

const QColor maroon(0x80, 0x00, 0x00);
const QColor navy(0x00, 0x00, 0x80);

QString Display(const std::string &bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

QString Number(std::uint64_t value) { return QLocale().toString(qulonglong(value)); }

QString Moment(const struct timespec &time)
{
    return QDateTime::fromSecsSinceEpoch(time.tv_sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString PermissionText(mode_t mode)
{
    QString text = S_ISDIR(mode) ? QStringLiteral("d") : S_ISLNK(mode) ? QStringLiteral("l") : QStringLiteral("-");
    const char letters[] = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400 >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    return text + QStringLiteral(" (%1)").arg(mode & 07777, 3, 8, QLatin1Char('0'));
}

QString OwnerText(uid_t uid, gid_t gid)
{
    const passwd *user = ::getpwuid(uid);
    const group *grp = ::getgrgid(gid);
    return (user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid)) + QLatin1Char(':') +
           (grp ? QString::fromLocal8Bit(grp->gr_name) : QString::number(gid));
}

std::uint64_t EntriesOf(const std::string &folder)
{
    std::uint64_t count = 0;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                ++count;
        }
        ::closedir(dir);
    }
    return count;
}

}  // namespace

QString SourceFileNotFoundText(int languageIndex) { return Texts().sourceNotFound[languageIndex]; }

bool SelectedFileFound(const std::string &path)
{
    if (path.empty())
        return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        ShowMessageBox(SourceFileNotFoundText(LanguageIndex()), mkError);
        return false;
    }
    return true;
}

QList<QPair<QString, QString>> ItemProperties(const std::string &path, int languageIndex)
{
    QList<QPair<QString, QString>> rows;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return rows;
    const PropertiesTexts &texts = Texts();
    const int l = languageIndex;
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);

    rows << qMakePair(texts.name[l], Display(name.empty() ? trimmed : name));
    rows << qMakePair(texts.folder[l], Display(folder));
    if (S_ISDIR(info.st_mode)) {
        rows << qMakePair(texts.kind[l], texts.folderKind[l]);
        rows << qMakePair(texts.size[l], texts.items[l].arg(Number(EntriesOf(path))));
    } else {
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(Display(name), QMimeDatabase::MatchExtension);
        rows << qMakePair(texts.kind[l], mime.comment() + QStringLiteral(" (") + mime.name() + QLatin1Char(')'));
        rows << qMakePair(texts.size[l], texts.bytes[l].arg(Number(std::uint64_t(info.st_size))));
        ImageSize size;
        if (ProbeImageSize(path, size) != ikNone && size.Width != 0 && size.Height != 0)
            rows << qMakePair(texts.imageSize[l], texts.pixels[l].arg(Number(size.Width), Number(size.Height)));
    }
    rows << qMakePair(texts.modified[l], Moment(info.st_mtim));
    rows << qMakePair(texts.accessed[l], Moment(info.st_atim));
    rows << qMakePair(texts.changed[l], Moment(info.st_ctim));
    rows << qMakePair(texts.permissions[l], PermissionText(info.st_mode));
    rows << qMakePair(texts.owner[l], OwnerText(info.st_uid, info.st_gid));
    return rows;
}

TfrmProperties::TfrmProperties(const OwnerFrame &owner, const std::string &path, QWidget *parent)
    : KavoWindow(CaptionLooks::Statistics(), parent), path_(path)
{
    setObjectName(QStringLiteral("frmProperties"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(10, 8, 10, 6);
    layout->setSpacing(6);

    lblTitle = ColouredLabel(clientArea(), PixelFont(QStringLiteral("Times New Roman"), 17, true), maroon);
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
    btnClose->setFixedSize(80, 25);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    SetWidgetCursor(this, csArrow3D);
    SetWidgetCursor(clientArea(), csArrow3D);
    PrepareSystemMenu(this, false);
    FillRows();
    placeOverOwner(owner, qMax(360, sizeHint().width()), sizeHint().height());
}

void TfrmProperties::FillRows()
{
    while (rows_->rowCount() > 0)
        rows_->removeRow(0);
    filledLanguage_ = LanguageIndex();
    const QList<QPair<QString, QString>> rows = ItemProperties(path_, filledLanguage_);
    if (!rows.isEmpty())
        lblTitle->setText(rows.front().second);
    for (const auto &[caption, value] : rows) {
        auto *captionLabel = new QLabel(caption, pnlRows);
        captionLabel->setFont(PixelFont(QStringLiteral("Tahoma"), 13, true));
        QLabel *valueLabel = ColouredLabel(pnlRows, PixelFont(QStringLiteral("Tahoma"), 13), navy);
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
    setCaptionText(Texts().caption.text());
    const ButtonTexts &close = KavoLanguageEx().closeButton;
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort, close.caption.text(), close.hint.text());
    if (filledLanguage_ != LanguageIndex())
        FillRows();
}

bool ShowProperties(QWidget *owner, const std::string &path)
{
    const std::string trimmed = TrimBlanks(path);
    if (trimmed.empty())
        return false;
    struct stat info {};
    if (::stat(trimmed.c_str(), &info) != 0)
        return false;
    const bool wantsFolder = trimmed.back() == '/';
    if (wantsFolder != S_ISDIR(info.st_mode))
        return false;
    QCoreApplication::processEvents();
    if (ShowItemPropertiesOverBus(trimmed))
        return true;
    TfrmProperties window(OwnerFrameOf(owner), trimmed, owner);
    window.exec();
    return true;
}

void ShowFileProperties(QWidget *owner, const std::string &path)
{
    if (SelectedFileFound(path))
        ShowProperties(owner, path);
}

void ShowFolderProperties(QWidget *owner, const std::string &folder)
{
    ShowProperties(owner, WithTrailingSlash(folder));
}

}  // namespace quillet
