#include "ui/ListEscape.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace quillet {

namespace {

// The list closes itself on Esc, yet only after the window's shortcuts had their turn:
// accepting the shortcut override keeps the key with the list.
class EscapeClaim : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                event->accept();
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void KeepEscapeInOpenList(QComboBox *box)
{
    // Installed after the box's own popup filter, so it runs first.
    box->view()->installEventFilter(new EscapeClaim(box));
}

}  // namespace quillet
