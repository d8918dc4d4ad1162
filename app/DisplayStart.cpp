/*
 * Holds back Qt's log messages while the application object is made. A fatal message ends the
 * process at once with one plain line, and every other message is stored and replayed through the
 * earlier handler when Done() runs. The installed handler, the holding flag and the held list are
 * file-wide state shared by the constructor, the handler and Done().
 */
#include "app/DisplayStart.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QtGlobal>

#include "core/startup/StartArguments.h"

namespace quillet {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

bool holding = false;
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

void HoldOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const QString line = UnreachableDisplayMessage(qEnvironmentVariable("DISPLAY"),
                                                       qEnvironmentVariable("WAYLAND_DISPLAY")) + u'\n';
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // Half-made Qt objects must not be torn down: end here, as Qt would have, but
        // without the core dump.
        ::_exit(1);
    }
    // The context's strings are copied because its pointers need not outlive this call; null ones
    // are stored as empty strings.
    held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
}

}  // namespace

DisplayStart::DisplayStart()
{
    previousHandler = qInstallMessageHandler(HoldOrEnd);
    holding = true;
}

void DisplayStart::Done()
{
    // The exchange makes Done() act once, so the destructor's call after an explicit Done()
    // returns here.
    if (!std::exchange(holding, false))
        return;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::exchange(held, {})) {
        // Empty strings become null pointers again, as the context first had them.
        const QMessageLogContext context(message.file.empty() ? nullptr : message.file.c_str(), message.line,
                                         message.function.empty() ? nullptr : message.function.c_str(),
                                         message.category.empty() ? nullptr : message.category.c_str());
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(message.type, context, message.text)));
    }
    previousHandler = nullptr;
}

}  // namespace quillet
