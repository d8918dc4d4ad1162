#include "ui/Hints.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "core/text/HintParts.h"
#include "ui/Look.h"

namespace quillet {

namespace {
const char *const hintProperty = "quilletHint";
}

QString TooltipOfHint(const QString &hint) { return SplitHint(hint).tooltip; }

QString StatusTextOfHint(const QString &hint)
{
    // The status line has one line only.
    QString text = SplitHint(hint).statusText;
    text.replace(u'\r', u' ');
    return text;
}

void SetHint(QWidget *widget, const QString &hint)
{
    widget->setProperty(hintProperty, hint);
    widget->setToolTip(TooltipOfHint(hint));
    HintWatcher::Instance();  // the watcher must be listening before the mouse comes
}

void SetHint(QAction *action, const QString &hint)
{
    action->setProperty(hintProperty, hint);
    action->setToolTip(TooltipOfHint(hint));
    action->setStatusTip(StatusTextOfHint(hint));
    HintWatcher::Instance().watchAction(action);
}

QString HintOf(const QObject *object)
{
    return object ? object->property(hintProperty).toString() : QString();
}

void InstallTooltipStyle()
{
    QFont font(family::TimesNewRoman, 10);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    QToolTip::setFont(font);
    QPalette palette = QToolTip::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::ToolTipBase, colours::TooltipBack);
        palette.setColor(group, QPalette::ToolTipText, colours::TooltipText);
    }
    QToolTip::setPalette(palette);
}

HintWatcher &HintWatcher::Instance()
{
    static HintWatcher *watcher = new HintWatcher;  // lives as long as the application
    return *watcher;
}

HintWatcher::HintWatcher()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

void HintWatcher::watchAction(QAction *action)
{
    connect(action, &QAction::hovered, this, &HintWatcher::actionHovered, Qt::UniqueConnection);
}

void HintWatcher::actionHovered()
{
    emit statusHintChanged(StatusTextOfHint(HintOf(sender())));
}

void HintWatcher::menuShown(QMenu *menu)
{
    // A menu opened by the keyboard highlights its first item without hovering it; one
    // opened by the mouse highlights nothing, and the item of the menu bar (or the parent
    // menu) that opened it keeps showing its hint.
    if (!menu->isVisible())
        return;
    const QString active = StatusTextOfHint(HintOf(menu->activeAction()));
    const QString text = active.isEmpty() ? StatusTextOfHint(HintOf(menu->menuAction())) : active;
    if (!text.isEmpty())
        emit statusHintChanged(text);
}

bool HintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide) {
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            if (type == QEvent::Show)
                QTimer::singleShot(0, menu, [this, menu] { menuShown(menu); });
            else if (!qobject_cast<QMenu *>(menu->parentWidget()))
                emit statusHintChanged(QString());  // the last menu closed
        }
        return false;
    }
    if (type != QEvent::Enter && type != QEvent::Leave)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // While a menu is open its items tell their hints; the mouse crossing into it or out
    // of the menu bar says nothing.
    if (qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return false;
    // Entering a widget shows its own hint; leaving it falls back to the nearest
    // enclosing widget that has one, since the mouse is still over that widget.
    const QWidget *source = event->type() == QEvent::Enter ? widget : widget->parentWidget();
    while (source && !source->property(hintProperty).isValid() && !source->isWindow())
        source = source->parentWidget();
    emit statusHintChanged(StatusTextOfHint(HintOf(source)));
    return false;
}

}  // namespace quillet
