#pragma once
// The application-wide failure handler: an exception that leaves an event handler is
// written to the failure log and shown in an error message, and the program goes on.

#include <QObject>
#include <QString>
#include <exception>

namespace quillet {

// What the log and the user are told about a failure.
struct FailureDescription {
    QString className;  // the demangled type of the exception
    QString message;    // what() of a std::exception; empty for other exceptions
};

// Describes the exception being handled; call it only inside a catch block.
FailureDescription DescribeCurrentException();

class tExceptClass : public QObject {
    Q_OBJECT

public:
    explicit tExceptClass(QObject *parent = nullptr);

    // Logs and reports the exception being handled; call it only inside a catch block.
    // `sender` is the object whose event handler failed. Never throws: a log that
    // cannot be written loses the line, and the message still shows.
    void ApplicationException(QObject *sender);

signals:
    // After the line was written (or lost) and before the message shows.
    void failureLogged(const QString &line, bool written);
};

}  // namespace quillet
