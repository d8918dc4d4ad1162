/*
 * Splits a millisecond count into units by successive division and remainder. It then writes only
 * the units that are not zero, in the chosen language, joined by single blanks.
 */
#include "core/stats/ElapsedTime.h"

#include <QStringList>

#include "core/text/BilingualText.h"

namespace quillet {

tMyTimeData SplitElapsed(std::uint64_t ms, int languageIndex)
{
    // The texts are static, so they are built once and shared by every call.
    static const BilingualText days("%1 days", "%1 дн");
    static const BilingualText hours("%1 hour", "%1 час");
    static const BilingualText minutes("%1 min", "%1 мин");
    static const BilingualText seconds("sec", "сек");

    tMyTimeData time;
    // For example, 3,725,040 ms gives 40 ms, 3725 s (5 s), 62 min (2 min) and 1 hour, written as
    // "1 hour 2 min 5.040 sec".
    time.Milliseconds = std::uint16_t(ms % 1000);
    const std::uint64_t s = ms / 1000;
    time.Seconds = std::uint8_t(s % 60);
    const std::uint64_t m = s / 60;
    time.Minutes = std::uint8_t(m % 60);
    const std::uint64_t h = m / 60;
    time.Hours = std::uint8_t(h % 24);
    time.Days = h / 24;

    // Without this case, no part would be added and the text would be empty.
    if (ms == 0) {
        time.Text = QStringLiteral("0");
        return time;
    }
    QStringList parts;
    if (time.Days)
        parts << days[languageIndex].arg(time.Days);
    if (time.Hours)
        parts << hours[languageIndex].arg(time.Hours);
    if (time.Minutes)
        parts << minutes[languageIndex].arg(time.Minutes);
    if (time.Seconds || time.Milliseconds)
        parts << QStringLiteral("%1.%2 ").arg(time.Seconds).arg(time.Milliseconds, 3, 10, QLatin1Char('0')) +
                     seconds[languageIndex];
    time.Text = parts.join(QLatin1Char(' '));
    return time;
}

QString FormatElapsed(std::uint64_t ms, int languageIndex) { return SplitElapsed(ms, languageIndex).Text; }

}  // namespace quillet
