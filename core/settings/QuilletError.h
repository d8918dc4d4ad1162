#pragma once
// The program's own failures. They are not caught where they arise: the application's
// failure handler logs the class name and the message and tells the user.

#include <stdexcept>

#include <QString>

namespace quillet {

class QuilletError : public std::runtime_error {
public:
    explicit QuilletError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The settings file could not be written.
class IniFileError : public QuilletError {
public:
    using QuilletError::QuilletError;
};

}  // namespace quillet
