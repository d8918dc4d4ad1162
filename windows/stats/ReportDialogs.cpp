#include "windows/stats/ReportDialogs.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPushButton>
#include <QTranslator>

#include "core/report/ReportDocument.h"
#include "core/text/BilingualText.h"
#include "core/text/Language.h"
#include "ui/TextMeasure.h"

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

void BuildReportFilters()
{
    const QFont font = MessageFont();
    // The widest name decides, so that every mask lines up whatever the font.
    int width = 0;
    for (const BilingualText *name : {&richTextName, &plainTextName}) {
        for (int language : {0, 1})
            width = std::max(width, TextWidthInFont((*name)[language], font));
    }
    width += 3;
    for (int language : {0, 1}) {
        filters[language] = {PadToWidth(richTextName[language], width, font, 0) + QStringLiteral(" (*.rtf)"),
                             PadToWidth(plainTextName[language], width, font, 0) + QStringLiteral(" (*.txt)")};
    }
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

QFileDialog *CreateReportSaveDialog(QWidget *parent, const QString &fileName, int filterIndex)
{
    const int language = DialogLanguageIndex();
    auto *dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);  // our labels and the type signal
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QStringList &filters = ReportFilters(language);
    dialog->setNameFilters(filters);
    // QFileDialog folds runs of blanks in its filters; the type box shows them padded.
    if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < types->count() && i < filters.size(); ++i)
            types->setItemText(i, filters[i]);
    }
    const int index = filterIndex == 2 ? 2 : 1;
    dialog->selectNameFilter(filters[index - 1].simplified());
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

DialogTranslation::DialogTranslation()
{
    if (DialogLanguageIndex() != 1)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        translator_ = std::move(translator);
}

DialogTranslation::~DialogTranslation()
{
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

}  // namespace quillet
