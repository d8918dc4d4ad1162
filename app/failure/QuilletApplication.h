#pragma once
// The program's application object. Once a failure handler is installed, an exception
// that leaves any event handler goes to it and the event loop goes on; before that,
// such an exception ends the program as usual.

#include <QApplication>

namespace quillet {

class tExceptClass;

class QuilletApplication : public QApplication {
    Q_OBJECT

public:
    QuilletApplication(int &argc, char **argv);

    // The handler is not owned; null uninstalls it.
    void InstallFailureHandler(tExceptClass *handler) { failureHandler_ = handler; }
    tExceptClass *failureHandler() const { return failureHandler_; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    tExceptClass *failureHandler_ = nullptr;
};

}  // namespace quillet
