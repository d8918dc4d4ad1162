#include "core/command/CustomCommand.h"

namespace quillet {

std::optional<std::vector<QString>> SplitCommandLine(const QString &command)
{
    std::vector<QString> arguments;
    QString current;
    bool inArgument = false, quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (c == u'\\' && i + 1 < command.size()) {
            current += command[++i];
            inArgument = true;
        } else if (c == u'"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c.isSpace() && !quoted) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

std::optional<std::vector<std::string>> ExpandCustomCommand(const QString &command, const std::string &filePath,
                                                            const std::string &fileUrl)
{
    const std::optional<std::vector<QString>> words = SplitCommandLine(command.trimmed());
    if (!words || words->empty() || words->front().isEmpty())
        return std::nullopt;
    std::vector<std::string> argv{words->front().toStdString()};
    bool usedFile = false;
    for (std::size_t w = 1; w < words->size(); ++w) {
        const QString &word = (*words)[w];
        std::string argument;
        QString text;  // typed text is converted in runs, never half a character at a time
        const auto flush = [&] {
            argument += text.toStdString();
            text.clear();
        };
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != u'%' || i + 1 == word.size()) {
                text += word[i];
                continue;
            }
            switch (word[++i].unicode()) {
            case 'f': case 'F': flush(); argument += filePath; usedFile = true; break;
            case 'u': case 'U': flush(); argument += fileUrl; usedFile = true; break;
            case '%': text += u'%'; break;
            default: break;
            }
        }
        flush();
        argv.push_back(std::move(argument));
    }
    if (!usedFile)
        argv.push_back(filePath);
    return argv;
}

}  // namespace quillet
