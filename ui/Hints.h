#pragma once
// Tooltips and status hints. A hint has a short part (the tooltip) and a long part (the
// status text) separated by a bar: " click here to close |" is a tooltip only, a hint
// without a bar is both. A "\r" inside the short part breaks the tooltip into lines.

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace quillet {

QString TooltipOfHint(const QString &hint);
QString StatusTextOfHint(const QString &hint);

// Gives `widget` (or `action`) the hint: its tooltip, and its status text for the main
// window's status line. An empty hint removes both.
void SetHint(QWidget *widget, const QString &hint);
void SetHint(QAction *action, const QString &hint);
QString HintOf(const QObject *object);

// Tooltips in Times New Roman 10, navy on yellow, for the whole application.
void InstallTooltipStyle();

// Tells the main window which status text belongs under the mouse: the status text of
// the widget the mouse entered or of the menu item it rests on (or that the keyboard
// highlights), the menu bar's item while its menu is open and nothing in it is
// highlighted; an empty text when there is none (the status line then shows its own
// information).
class HintWatcher : public QObject {
    Q_OBJECT

public:
    static HintWatcher &Instance();
    void watchAction(QAction *action);

signals:
    void statusHintChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HintWatcher();
    void actionHovered();
    void menuShown(QMenu *menu);
};

}  // namespace quillet
