#pragma once
// How long a scan took, split into days, hours, minutes, seconds and milliseconds, and
// written the way the statistics window shows it: "1 hour 2 min 5.040 sec".

#include <cstdint>

#include <QString>

namespace quillet {

struct tMyTimeData {
    std::uint64_t Days = 0;  // not limited to the 49 days of a 32-bit tick count
    std::uint8_t Hours = 0;
    std::uint8_t Minutes = 0;
    std::uint8_t Seconds = 0;
    std::uint16_t Milliseconds = 0;
    QString Text;
};

// The parts of ms, with Text as FormatElapsed writes it.
tMyTimeData SplitElapsed(std::uint64_t ms, int languageIndex);

// "0" for 0 ms; otherwise the parts that are not zero, one blank between them:
// "%d days", "%d hour", "%d min", then "S.mmm sec" when seconds or milliseconds are not
// zero (Russian: "дн", "час", "мин", "сек").
QString FormatElapsed(std::uint64_t ms, int languageIndex);

}  // namespace quillet
