#include "core/settings/FailureLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/io/AtomicFile.h"
#include "core/settings/ProgramFiles.h"
#include "core/text/AuthorContact.h"

namespace quillet {

namespace {

constexpr qsizetype MessageLimit = 260;

QString logPath;

QString OneLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

// The message as the log shows it: a full stop added when its last character sorts
// after ".", then at most 260 characters (the added full stop counts).
QString MessageField(const QString &message)
{
    QString field = OneLine(message);
    if (!field.isEmpty() && field.back() > u'.')
        field += u'.';
    if (field.size() > MessageLimit) {
        qsizetype cut = MessageLimit;
        // Characters, not UTF-16 halves: never split a surrogate pair.
        if (field.at(cut - 1).isHighSurrogate())
            --cut;
        field.truncate(cut);
    }
    return field;
}

}  // namespace

QString FailureLogFile()
{
    if (logPath.isEmpty())
        logPath = FailureLogLocation();
    return logPath;
}

void SetFailureLogFile(const QString &path) { logPath = path; }

QString FailureLogLine(const QString &className, const QString &message, const QDateTime &when,
                       const QLocale &locale)
{
    const QString dateTime = locale.toString(when.date(), QLocale::ShortFormat) + u' '
                             + locale.toString(when.time(), QLocale::LongFormat);
    return QFileInfo(ExecutablePath()).fileName() + u'\t' + OneLine(dateTime) + u'\t' + OneLine(className)
           + u'\t' + MessageField(message) + u'\r';
}

bool AppendFailureLine(const QString &line, const QString &logFile)
{
    QDir().mkpath(QFileInfo(logFile).absolutePath());
    // Appended, never replaced: the earlier lines stay whatever happens to this one.
    const QByteArray bytes = line.toUtf8();
    return AppendToFile(QFile::encodeName(logFile).toStdString(),
                        std::string_view(bytes.constData(), std::size_t(bytes.size())))
           == 0;
}

QString FailureMessage(const QString &className)
{
    return QStringLiteral("Exception condition: ") + className + QStringLiteral("\r\n\r\nPlease call me up: ")
           + QString::fromLatin1(AuthorTelephoneNumber).replace(u' ', u'-');
}

}  // namespace quillet
