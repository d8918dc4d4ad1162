#include "ui/MenuBarJustify.h"

#include <QMenuBar>

namespace quillet {

namespace {
// The right part is a second bar in the main bar's right corner.
QMenuBar *RightPart(QMenuBar *menuBar, bool create)
{
    auto *part = qobject_cast<QMenuBar *>(menuBar->cornerWidget(Qt::TopRightCorner));
    if (!part && create) {
        part = new QMenuBar(menuBar);
        part->setObjectName(QStringLiteral("rightJustifiedItems"));
        part->setFont(menuBar->font());
        menuBar->setCornerWidget(part, Qt::TopRightCorner);
    }
    return part;
}
}  // namespace

void RightJustifyMenuItem(QMenuBar *menuBar, QAction *item, bool on)
{
    if (!menuBar || !item)
        return;
    if (on) {
        const QList<QAction *> items = menuBar->actions();
        const qsizetype from = items.indexOf(item);
        if (from < 0)
            return;
        QMenuBar *right = RightPart(menuBar, true);
        QAction *before = right->actions().isEmpty() ? nullptr : right->actions().first();
        for (qsizetype index = from; index < items.size(); ++index) {
            menuBar->removeAction(items[index]);
            right->insertAction(before, items[index]);
        }
        right->adjustSize();
        right->show();
    } else {
        QMenuBar *right = RightPart(menuBar, false);
        if (!right || !right->actions().contains(item))
            return;
        const QList<QAction *> items = right->actions();
        for (qsizetype index = items.indexOf(item); index < items.size(); ++index) {
            right->removeAction(items[index]);
            menuBar->addAction(items[index]);
        }
        if (right->actions().isEmpty())
            right->hide();
    }
    menuBar->adjustSize();
}

}  // namespace quillet
