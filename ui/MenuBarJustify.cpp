/*
 * Moves a tail of menu-bar items to the bar's right end by putting one marked separator before the
 * first of them and making sure the bar's style turns on menu-bar separators. Once its arguments
 * pass the check, RightJustifyMenuItem removes any marked separator first, so calling it with on
 * set to false just undoes the split.
 */
#include "ui/MenuBarJustify.h"

#include <QMenuBar>
#include <QProxyStyle>

namespace quillet {

namespace {

// A menu bar lays the items after a separator out at its right end when its style says
// so; this is the marker of that separator.
constexpr char RightPartMarker[] = "rightJustifiedItems";

class SplitMenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Forcing this hint on makes QMenuBar treat a separator as the split between its left and
        // right parts.
        if (hint == SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QAction *RightPartSeparator(QMenuBar *menuBar)
{
    for (QAction *action : menuBar->actions()) {
        if (action->isSeparator() && action->objectName() == QLatin1String(RightPartMarker))
            return action;
    }
    return nullptr;
}

}  // namespace

void RightJustifyMenuItem(QMenuBar *menuBar, QAction *item, bool on)
{
    // Null arguments or an item that is not in the bar leave the bar unchanged.
    if (!menuBar || !item || !menuBar->actions().contains(item))
        return;
    if (QAction *separator = RightPartSeparator(menuBar)) {
        menuBar->removeAction(separator);
        delete separator;
    }
    if (on) {
        // The style is replaced only when the current one lacks the hint; the proxy is parented to
        // the bar so it is deleted with the bar.
        if (!menuBar->style()->styleHint(QStyle::SH_DrawMenuBarSeparator, nullptr, menuBar)) {
            auto *style = new SplitMenuBarStyle;
            style->setParent(menuBar);
            menuBar->setStyle(style);
        }
        auto *separator = new QAction(menuBar);
        separator->setSeparator(true);
        separator->setObjectName(QString::fromLatin1(RightPartMarker));
        // The separator goes just before item, so item and everything after it move to the right.
        menuBar->insertAction(item, separator);
    }
    // Lays the bar out again for the changed items.
    menuBar->adjustSize();
}

}  // namespace quillet
