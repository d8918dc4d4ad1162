#pragma once
// The hint convention: "tooltip|status text". A hint without a bar is both; a hint
// ending in " |" is a tooltip only (its status part is empty). A "\r" breaks a tooltip
// into lines.

#include <QString>

namespace quillet {

struct HintParts {
    QString tooltip;     // lines separated by "\n", ready for QWidget::setToolTip
    QString statusText;  // empty: the status line keeps showing what it shows
};

HintParts SplitHint(const QString &hint);

}  // namespace quillet
