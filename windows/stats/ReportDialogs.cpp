#include "windows/stats/ReportDialogs.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTranslator>

#include "core/report/ReportDocument.h"
#include "core/text/BilingualText.h"
#include "core/text/Language.h"
#include "core/window/WindowPlacement.h"
#include "ui/TextMeasure.h"
#include "ui/WindowKit.h"

namespace quillet {

namespace {

const BilingualText richTextName("Rich Text Format Document", "Rich Text Format документ");
const BilingualText plainTextName("Text Document", "Текстовый документ");

struct SaveDialogTexts {
    BilingualText save{"Save", "Сохранить"};
    BilingualText cancel{"Cancel", "Отменить"};
    BilingualText fileType{"Files of type:", "Тип файлов:"};
    BilingualText fileName{"File name:", "Имя файла:"};
    BilingualText folder{"Save in folder:", "Сохранить в:"};
};

struct PrintDialogTexts {
    BilingualText print{"Print", "Печать"};
    BilingualText close{"Close", "Закрыть"};
};

QStringList filters[2];
bool filtersBuilt = false;

// The 1-based type of a filter text, padded or not.
int FilterIndexOf(const QString &filter) { return filter.contains(QLatin1String("*.txt")) ? 2 : 1; }

// The font of the system's messages, in which the dialog shows its types.
QFont MessageFont() { return QApplication::font("QMessageBox"); }

}  // namespace

const QString &ReportTitle()
{
    static const QString title = QStringLiteral("Report (Quillet)");
    return title;
}

QString PadToWidth(const QString &text, int width, const QFont &font, int mode)
{
    const int blanks = PaddingBlanks(width, TextWidthInFont(text, font), TextWidthInFont(QStringLiteral(" "), font));
    return PadWithBlanks(text, blanks, mode);
}

namespace {

// The two types with their names padded by the widths that widthOf measures, so that
// the masks line up.
QStringList PaddedFilters(int language, const std::function<int(const QString &)> &widthOf)
{
    // The widest name decides, so that every mask lines up whatever the font.
    int width = 0;
    for (const BilingualText *name : {&richTextName, &plainTextName}) {
        for (int each : {0, 1})
            width = std::max(width, widthOf((*name)[each]));
    }
    width += 3;
    const int space = widthOf(QStringLiteral(" "));
    const auto padded = [&](const QString &name) {
        return PadWithBlanks(name, PaddingBlanks(width, widthOf(name), space), 0);
    };
    return {padded(richTextName[language]) + QStringLiteral(" (*.rtf)"),
            padded(plainTextName[language]) + QStringLiteral(" (*.txt)")};
}

}  // namespace

void BuildReportFilters()
{
    const QFont font = MessageFont();
    for (int language : {0, 1})
        filters[language] = PaddedFilters(language, [&font](const QString &text) { return TextWidthInFont(text, font); });
    filtersBuilt = true;
}

const QStringList &ReportFilters(int dialogLanguageIndex)
{
    if (!filtersBuilt)
        BuildReportFilters();
    return filters[dialogLanguageIndex == 1 ? 1 : 0];
}

QString ReportSuffix(int filterIndex) { return filterIndex == 2 ? QStringLiteral("txt") : QStringLiteral("rtf"); }

std::string ReplaceExtension(const std::string &path, const std::string &extension)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A leading dot begins a hidden name, not an extension.
    if (dot != std::string::npos && dot > nameStart)
        return path.substr(0, dot) + extension;
    return path + extension;
}

namespace {

// The report is written under the typed name with the extension of the chosen type. The
// name box is given that name before the dialog accepts, so that the question about
// replacing a file is asked about the file that is then written.
class ReportSaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            const QString typed = name->text().trimmed();
            // A folder typed into the box opens it, as the dialog does by itself.
            if (!typed.isEmpty() && !QFileInfo(directory().absoluteFilePath(typed)).isDir()) {
                const std::string extension = "." + ReportSuffix(ChosenFilterIndex(this)).toStdString();
                name->setText(QString::fromStdString(ReplaceExtension(typed.toStdString(), extension)));
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

QFileDialog *CreateReportSaveDialog(QWidget *parent, const QString &fileName, int filterIndex)
{
    const int language = DialogLanguageIndex();
    auto *dialog = new ReportSaveDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);  // our labels and the type signal
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QStringList &filters = ReportFilters(language);
    dialog->setNameFilters(filters);
    // Chosen while the type box still holds the filters as given: the dialog finds the
    // type by its text.
    const int index = filterIndex == 2 ? 2 : 1;
    dialog->selectNameFilter(filters[index - 1].simplified());
    // QFileDialog folds runs of blanks in its filters; the type box shows them padded,
    // measured as the box draws them (its font on its screen, not the measuring canvas).
    if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        const QFontMetrics metrics = types->fontMetrics();
        const QStringList shown =
            PaddedFilters(language, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
        for (int i = 0; i < types->count() && i < shown.size(); ++i)
            types->setItemText(i, shown[i]);
    }
    dialog->setDefaultSuffix(ReportSuffix(index));
    dialog->selectFile(fileName);
    dialog->setSizeGripEnabled(true);
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString &filter) { dialog->setDefaultSuffix(ReportSuffix(FilterIndexOf(filter))); });
    ApplySaveDialogTexts(dialog, language);
    return dialog;
}

int ChosenFilterIndex(const QFileDialog *dialog) { return FilterIndexOf(dialog->selectedNameFilter()); }

void ApplySaveDialogTexts(QFileDialog *dialog, int language)
{
    static const SaveDialogTexts texts;
    dialog->setLabelText(QFileDialog::Accept, texts.save[language]);
    dialog->setLabelText(QFileDialog::Reject, texts.cancel[language]);
    dialog->setLabelText(QFileDialog::FileType, texts.fileType[language]);
    dialog->setLabelText(QFileDialog::FileName, texts.fileName[language]);
    dialog->setLabelText(QFileDialog::LookIn, texts.folder[language]);
}

void ApplyPrintDialogTexts(QPrintDialog *dialog, int language)
{
    // The rest of Qt's print dialog speaks through Qt's own translation.
    static const PrintDialogTexts texts;
    for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>()) {
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
            ok->setText(texts.print[language]);
        if (QPushButton *cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(texts.close[language]);
    }
}

namespace {

// Qt's print dialog grows in place when its options are shown ("Options >>"); pulled
// back into the work area after every change of size, it never runs off the screen.
class WorkAreaKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *dialog = static_cast<QWidget *>(watched);
            const QRect frame = dialog->frameGeometry();
            const QPoint kept = KeepInsideWorkArea(WorkAreaOf(dialog), frame.x(), frame.y(), frame.width(), frame.height());
            if (kept != frame.topLeft())
                dialog->move(kept);
        }
        return false;
    }
};

}  // namespace

void PlaceReportDialog(QDialog *dialog, const QWidget *owner)
{
    static const char *const kept = "quilletKeptInWorkArea";
    if (!dialog->property(kept).toBool()) {
        dialog->installEventFilter(new WorkAreaKeeper(dialog));
        dialog->setProperty(kept, true);
    }
    dialog->adjustSize();
    const QRect area = WorkAreaOf(owner);
    const QSize size = dialog->size();
    const QPoint centred = CentreOverOwner(area, OwnerFrameOf(owner ? owner->window() : nullptr), size.width(), size.height());
    // Moved before it shows, the dialog keeps this place instead of Qt's own centring.
    dialog->move(KeepInsideWorkArea(area, centred.x(), centred.y(), size.width(), size.height()));
}

DialogTranslation::DialogTranslation()
{
    if (DialogLanguageIndex() != 1)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        translator_ = std::move(translator);
    // Installing posts a language change to every window; delivered later, it would reach
    // the dialog through its parent and put Qt's button texts over ours.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

DialogTranslation::~DialogTranslation()
{
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

}  // namespace quillet
