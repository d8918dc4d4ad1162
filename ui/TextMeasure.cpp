/*
 * Measures text widths on one shared 1 by 1 image whose resolution matches the primary screen.
 * ShortenPath uses those widths to shorten a path one step at a time until it fits.
 */
#include "ui/TextMeasure.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStringList>

namespace quillet {

QPaintDevice &MeasureCanvas()
{
    static QImage canvas = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // Converts dots per inch to dots per metre: 96 / 0.0254 rounds to 3780. The lambda
            // runs once, at the first call, and without a primary screen the image keeps its
            // default resolution.
            const int dotsPerMetre = qRound(screen->logicalDotsPerInch() / 0.0254);
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
        return image;
    }();
    return canvas;
}

int TextWidthInFont(const QString &text, const QFont &font)
{
    return QFontMetrics(font, &MeasureCanvas()).horizontalAdvance(text);
}

QString ShortenPath(const QString &path, const QFont &font, int width)
{
    const auto fits = [&](const QString &text) { return TextWidthInFont(text, font) <= width; };
    if (fits(path))
        return path;

    // The lead plays the part of a drive: the root "/" or the home mark "~/".
    QString lead;
    QString rest = path;
    if (rest.startsWith(QLatin1String("~/"))) {
        lead = QStringLiteral("~/");
        rest.remove(0, 2);
    } else if (rest.startsWith(QLatin1Char('/'))) {
        lead = QStringLiteral("/");
        rest.remove(0, 1);
    }
    const bool trailingSlash = rest.endsWith(QLatin1Char('/'));
    QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // An empty path, "/" or "~/" has nothing to shorten and is returned whole. For "~/pics/", the
    // only part becomes the name "pics/", so the loop and the lead test are skipped and "pics/" is
    // returned.
    if (parts.isEmpty())
        return path;
    QString name = parts.takeLast();
    if (trailingSlash)
        name += QLatin1Char('/');
    const QString ellipsis = QStringLiteral(".../");

    for (int dropped = 1; dropped <= parts.size(); ++dropped) {
        const QString candidate = lead + ellipsis + parts.mid(dropped).join(QLatin1Char('/'))
                                  + (dropped < parts.size() ? QStringLiteral("/") : QString()) + name;
        if (fits(candidate))
            return candidate;
    }
    // Reached only when even the lead-plus-ellipsis form failed. Without a lead, ".../name" was
    // already the loop's last candidate, so it is not tried again.
    if (!parts.isEmpty() && !lead.isEmpty() && fits(ellipsis + name))
        return ellipsis + name;
    return name;
}

}  // namespace quillet
