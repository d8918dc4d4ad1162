#pragma once
// The viewer's texts in both languages, and the texts of its status line.

#include <QString>

#include "core/ImageProbe.h"
#include "core/text/BilingualText.h"

namespace quillet {

struct ViewerTextTable {
    BilingualText caption;      // "View image file"
    BilingualText imageWord;    // the words of the size hint
    BilingualText widthWord;
    BilingualText heightWord;
    BilingualText sourceFileNotFound;  // the viewing command's message for a file that has gone
};

const ViewerTextTable &ViewerTexts();

// The tooltip of the size text: " Image:  Width  x  Height |" in the given language.
QString ViewerSizeHint(int languageIndex);

// The size text of the status line, "640x480"; "0x0" when nothing is shown.
QString ViewerSizeText(const ImageSize &size);

// The hint of the path label: the whole path as a tooltip when the label shows it
// shortened, nothing when the whole path is shown.
QString ViewerPathHint(const QString &path, const QString &shownText);

}  // namespace quillet
