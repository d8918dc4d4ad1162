/*
 * Builds a program's argument list from words split beforehand. Codes inside each word are
 * replaced by the file path or URL, and the number of words never changes.
 */
#include "core/command/CustomCommand.h"

namespace quillet {

std::optional<std::vector<std::string>> ExpandCustomCommand(const std::vector<QString> &words,
                                                            const std::string &filePath, const std::string &fileUrl)
{
    if (words.empty() || words.front().isEmpty())
        return std::nullopt;
    std::vector<std::string> argv{words.front().toStdString()};
    bool usedFile = false;
    for (std::size_t w = 1; w < words.size(); ++w) {
        const QString &word = words[w];
        std::string argument;
        QString text;  // typed text is converted in runs, never half a character at a time
        const auto flush = [&] {
            argument += text.toStdString();
            text.clear();
        };
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A "%" that is the last character stays literal, so "50%" passes through unchanged.
            if (word[i] != u'%' || i + 1 == word.size()) {
                text += word[i];
                continue;
            }
            // An unknown code drops both characters, so "a%xb" gives "ab".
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
    // The check covers all words: "display -resize 50%" has no file code, so the path becomes a
    // fourth argument.
    if (!usedFile)
        argv.push_back(filePath);
    return argv;
}

}  // namespace quillet
