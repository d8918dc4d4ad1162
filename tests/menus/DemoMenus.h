#pragma once
// The main window's menus as far as the menu tests and the gallery need them: shortcuts,
// pictures and texts from the command table, drawn by the program's menu painter.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "core/commands/CommandTable.h"
#include "ui/menus/ImageMenu.h"
#include "ui/menus/KavoMenus.h"

namespace quillet::test {

// The command of the main window's table with this object name, or nullptr.
inline const CommandEntry *EntryNamed(const QString &name)
{
    for (const CommandEntry &command : Commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

// The main window's menus, as far as these pictures need them; shortcuts, pictures and
// texts from the command table.
struct DemoMenus {
    QMenuBar bar;
    QMenu *file = nullptr;
    QMenu *images = nullptr;
    QList<QAction *> commands;

    DemoMenus()
    {
        auto add = [this](QMenu *menu, const char *name, const QKeySequence & = {}) {
            QAction *action = menu->addAction(QString());
            action->setObjectName(QString::fromLatin1(name));
            if (const CommandEntry *entry = EntryNamed(action->objectName()); entry && !entry->shortcuts.isEmpty())
                action->setShortcut(QKeySequence(entry->shortcuts.first()));
            commands.append(action);
            return action;
        };
        file = bar.addMenu(QString());
        file->menuAction()->setObjectName(QStringLiteral("mnFile"));
        commands.append(file->menuAction());
        add(file, "mnCopyFile", QKeySequence(Qt::CTRL | Qt::Key_C));
        add(file, "mnProperties", QKeySequence(Qt::ALT | Qt::Key_Return))->setEnabled(false);
        file->addSeparator();
        add(file, "mnExit", QKeySequence(Qt::ALT | Qt::Key_F4));
        images = bar.addMenu(QString());
        images->menuAction()->setObjectName(QStringLiteral("mnImages"));
        commands.append(images->menuAction());
        add(images, "mnViewing", QKeySequence(Qt::CTRL | Qt::Key_V));
        add(images, "mnViewingWith", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
        images->addSeparator();
        add(images, "mnStatistics", QKeySequence(Qt::CTRL | Qt::Key_F));
        add(images, "mnStatisticsDirs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F))->setEnabled(false);
        images->addSeparator();
        add(images, "mnSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A));
        add(images, "mnReload", QKeySequence(Qt::Key_F5));
        QMenu *language = images->addMenu(QString());
        language->menuAction()->setObjectName(QStringLiteral("mnLanguage"));
        commands.append(language->menuAction());
        add(language, "mnEnglish");
        add(language, "mnRussian");
        ApplyTexts();
        for (QAction *action : commands) {
            if (const CommandEntry *entry = EntryNamed(action->objectName()))
                action->setIcon(MenuImage(entry->picture));
        }
        AttachMenuPainter(&bar);
    }
    QAction *Find(const QString &name) const
    {
        for (QAction *action : commands)
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    void ApplyTexts()
    {
        for (QAction *action : commands)
            if (const CommandEntry *entry = EntryNamed(action->objectName()))
                action->setText(entry->caption.text());
    }
};

}  // namespace quillet::test
