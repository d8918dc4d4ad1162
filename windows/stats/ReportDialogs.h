#pragma once
// The save and print dialogs of the report: the file types offered, the extension that
// follows the chosen type, and the dialogs' texts in the dialog language (Qt's own
// translation of its dialogs is loaded for Russian).

#include <memory>
#include <string>

#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;
class QFileDialog;
class QWidget;
class QPrintDialog;
class QTranslator;

namespace quillet {

// "Report (Quillet)": the report's first file name.
const QString &ReportTitle();

// text with blanks added as far as whole blanks fit into width minus the text's own
// width in font: mode 0 after it, 1 in front, 2 alternately, starting in front.
QString PadToWidth(const QString &text, int width, const QFont &font, int mode);

// The two file types of the save dialog in a dialog language, rich text first: their
// names padded so that the bracketed masks line up, as Qt name filters.
const QStringList &ReportFilters(int dialogLanguageIndex);
// Builds both languages' filters in the font of the system's messages (done on first use).
void BuildReportFilters();

// "rtf" for type 1, "txt" for type 2 (1-based, as the dialog counts its types).
QString ReportSuffix(int filterIndex);

// path with the extension of its file name (if any) replaced by extension (with its dot).
std::string ReplaceExtension(const std::string &path, const std::string &extension);

// The save dialog of the report: Qt's own (not the desktop's), asking before it
// overwrites, with fileName and filterIndex chosen, its default suffix following the
// chosen type, its labels and title in the dialog language.
QFileDialog *CreateReportSaveDialog(QWidget *parent, const QString &fileName, int filterIndex);
// The 1-based type the user chose.
int ChosenFilterIndex(const QFileDialog *dialog);

void ApplySaveDialogTexts(QFileDialog *dialog, int dialogLanguageIndex);
void ApplyPrintDialogTexts(QPrintDialog *dialog, int dialogLanguageIndex);
// Places a save or print dialog as the program's own windows: centred over its owner,
// pulled back into the work area where that would run off it.
void PlaceReportDialog(QDialog *dialog, const QWidget *owner);

// Holds Qt's Russian translation of its own dialogs for its lifetime while the dialog
// language is Russian; does nothing otherwise.
class DialogTranslation {
public:
    DialogTranslation();
    ~DialogTranslation();
    DialogTranslation(const DialogTranslation &) = delete;
    DialogTranslation &operator=(const DialogTranslation &) = delete;
    bool loaded() const { return translator_ != nullptr; }

private:
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace quillet
