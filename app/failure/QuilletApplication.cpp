/*
 * Wraps event delivery so that an installed failure handler receives exceptions that escape it.
 */
#include "app/failure/QuilletApplication.h"

#include "app/failure/tExceptClass.h"

namespace quillet {

QuilletApplication::QuilletApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool QuilletApplication::notify(QObject *receiver, QEvent *event)
{
    if (!failureHandler_)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // This is called inside the catch block, where the handler can rethrow to inspect the
        // exception. Returning false reports the event as unhandled.
        failureHandler_->ApplicationException(receiver);
        return false;
    }
}

}  // namespace quillet
