/*
 * Splits a hint into its tooltip and status parts at the first bar.
 */
#include "core/text/HintParts.h"

namespace quillet {

HintParts SplitHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    HintParts parts;
    if (bar < 0) {
        parts.tooltip = hint;
        parts.statusText = hint;
    } else {
        parts.tooltip = hint.left(bar);
        // Only the first bar splits, so " close |" gives the tooltip " close " and empty status
        // text.
        parts.statusText = hint.mid(bar + 1);
    }
    // Only the tooltip has "\r" turned into "\n"; the status text keeps it.
    parts.tooltip.replace(u'\r', u'\n');
    return parts;
}

}  // namespace quillet
