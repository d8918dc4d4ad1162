#pragma once
// One line per failure that reaches the application's failure handler, appended to the
// failure log, and the message that tells the user about it.
//
// A line holds four fields and three tabs and ends in a lone carriage return:
//   program name <TAB> local date and time <TAB> failure class <TAB> message
// The message gets a full stop unless it ends in one (or in a character that sorts
// before it) and is cut to 260 characters.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quillet {

// "<executable>.log" beside the executable when its folder is writable, otherwise
// ~/.local/state/Quillet/Quillet.log. Worked out on first use and kept.
QString FailureLogFile();
// Puts the log elsewhere (tests); an empty path works it out again.
void SetFailureLogFile(const QString &path);

// The log line of a failure: the executable's file name, `when` in the locale's short
// date and long time formats, the failure's class name, the message. Tabs and line
// breaks inside the class name or message become blanks, so that one failure is always
// one line of four fields.
QString FailureLogLine(const QString &className, const QString &message, const QDateTime &when,
                       const QLocale &locale = QLocale::system());

// Appends the line to the log (UTF-8), opening and closing the file for this line only,
// so that the log can be read, moved or deleted between failures. Makes the log's folder
// when missing. False when the line could not be written; the line is then lost.
bool AppendFailureLine(const QString &line, const QString &logFile = FailureLogFile());

// What the user is told: "Exception condition: <class>\r\n\r\nPlease call me up: <number>".
QString FailureMessage(const QString &className);

}  // namespace quillet
