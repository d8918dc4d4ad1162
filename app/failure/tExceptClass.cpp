/*
 * Describes the exception in flight by its demangled type and, for a std::exception, its what()
 * text. It then writes the description as one log line, emits failureLogged and shows an error
 * message.
 */
#include "app/failure/tExceptClass.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include <QDateTime>

#include "core/settings/FailureLog.h"
#include "ui/messages/KavoMessages.h"

namespace quillet {

namespace {

QString DemangledName(const std::type_info *type)
{
    if (!type)
        return QStringLiteral("unknown exception");
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, which is freed here with std::free. On a nonzero
    // status, the mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                     &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type->name());
}

}  // namespace

FailureDescription DescribeCurrentException()
{
    FailureDescription failure{DemangledName(abi::__cxa_current_exception_type()), QString()};
    try {
        // Rethrowing the current exception is the way to reach what(). Outside a catch block this
        // would call std::terminate.
        throw;
    } catch (const std::exception &error) {
        failure.message = QString::fromUtf8(error.what());
    } catch (...) {
        // Not a std::exception: its type is all there is to tell.
    }
    return failure;
}

tExceptClass::tExceptClass(QObject *parent) : QObject(parent) {}

void tExceptClass::ApplicationException(QObject *)
{
    FailureDescription failure;
    try {
        failure = DescribeCurrentException();
        const QString line = FailureLogLine(failure.className, failure.message, QDateTime::currentDateTime());
        const bool written = AppendFailureLine(line);
        emit failureLogged(line, written);
    } catch (...) {
        // Writing down a failure must not become a failure of its own.
    }
    // The message is shown outside the try, so it appears even when logging fails. If describing
    // the exception failed, the class name is empty.
    ShowMessageBox(FailureMessage(failure.className), mkError, false);
}

}  // namespace quillet
