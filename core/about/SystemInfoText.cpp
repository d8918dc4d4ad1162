/*
 * Turns what the system reports about itself into the pieces of the About window's line about the
 * computer. os-release lines are searched for a key and the value is unquoted. The kernel release
 * is split by a regular expression into three numbers and a suffix. /proc/cpuinfo is read only up
 * to its first blank line, so only the first processor counts. The machine name, with the cpuinfo
 * family, picks a ProcessorType code, and the text functions return fragments that carry their own
 * commas and spaces, so the caller can join them one after another.
 */
#include "core/about/SystemInfoText.h"

#include <QList>
#include <QRegularExpression>

namespace quillet {

namespace {

// Single quotes are only stripped. Inside double quotes each backslash is dropped and the
// character after it kept as it is, so a double-quoted a\"b gives a"b, and a backslash that is the
// last character stays. A value of one character, or one without matching quotes at both ends,
// comes back trimmed and otherwise unchanged.
QString UnquoteOsReleaseValue(QByteArrayView raw)
{
    const QString value = QString::fromUtf8(raw).trimmed();
    if (value.size() >= 2 && value.front() == u'\'' && value.back() == u'\'')
        return value.mid(1, value.size() - 2);
    if (value.size() < 2 || value.front() != u'"' || value.back() != u'"')
        return value;
    QString result;
    const QString inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'\\' && i + 1 < inner.size())
            ++i;
        result += inner[i];
    }
    return result;
}

// "key<tab>: value" lines of the first processor block.
QByteArray CpuInfoValue(const QByteArray &content, QByteArrayView key)
{
    // A blank line ends the scan, so content that begins with a blank line yields nothing. Lines
    // without a colon are skipped, and the first line whose key matches wins.
    for (const QByteArray &line : content.split('\n')) {
        if (line.trimmed().isEmpty())
            break;  // the end of the first processor
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        if (line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

}  // namespace

QString OsReleaseValue(const QByteArray &content, QByteArrayView key)
{
    for (const QByteArray &rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        // equals > 0 skips lines that begin with "=". The key must equal the whole text before
        // "=", so FOO does not match FOO_BAR=1, and the first matching line wins.
        if (equals > 0 && QByteArrayView(line).first(equals) == key)
            return UnquoteOsReleaseValue(QByteArrayView(line).sliced(equals + 1));
    }
    return QString();
}

QString OsReleasePrettyName(const QByteArray &content)
{
    const QString name = OsReleaseValue(content, "PRETTY_NAME");
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}

KernelVersion ParseKernelRelease(const QString &release)
{
    // Compiled once. Only the leading numbers count: "6.1.0-18-amd64" gives 6, 1, 0 and the suffix
    // "-18-amd64", while "5.10" gives 5 and 10, and its missing third group reads as 0.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    KernelVersion version;
    const QRegularExpressionMatch match = numbers.match(release.trimmed());
    // Without a leading digit every number stays 0 and the whole trimmed text becomes the suffix.
    if (!match.hasMatch()) {
        version.suffix = release.trimmed();
        return version;
    }
    version.major = match.captured(1).toInt();
    version.minor = match.captured(2).toInt();
    version.build = match.captured(3).toInt();
    version.suffix = release.trimmed().mid(match.capturedLength());
    return version;
}

QString VersionLineText(const KernelVersion &version)
{
    // All three numbers are always written, so a release of "6.1" reads ",  6.1.0  " followed by
    // its suffix.
    return QStringLiteral(",  %1.%2.%3  ").arg(version.major).arg(version.minor).arg(version.build)
           + version.suffix.trimmed();
}

CpuInfoFields ParseCpuInfo(const QByteArray &content)
{
    CpuInfoFields fields;
    // A missing key gives an empty value, which converts to 0. Each field scans the content again
    // from the top.
    fields.x86Family = CpuInfoValue(content, "cpu family").toInt();
    fields.mhz = CpuInfoValue(content, "cpu MHz").toDouble();
    // Flags are compared whole, so a flag such as "constant_tsc" does not set hasTsc on its own.
    const QList<QByteArray> flags = CpuInfoValue(content, "flags").split(' ');
    fields.hasTsc = flags.contains("tsc");
    return fields;
}

int ProcessorTypeOfMachine(const QString &machine, int x86Family)
{
    static const QRegularExpression x86Machine(QStringLiteral("^i([3-6])86$"));
    const QRegularExpressionMatch x86 = x86Machine.match(machine);
    if (x86.hasMatch()) {
        // A family from cpuinfo overrides the digit in the name. i686 with no family counts as 6
        // and so as Pentium, and i386 with family 4 gives a 486.
        const int family = x86Family > 0 ? x86Family : x86.captured(1).toInt();
        if (family <= 3)
            return ptIntel386;
        return family == 4 ? ptIntel486 : ptIntelPentium;
    }
    // The remaining names must match exactly, case included. Anything else, aarch64 among them, is
    // ptUnknown.
    if (machine == u"x86_64" || machine == u"amd64")
        return ptAmdX8664;
    if (machine == u"ia64")
        return ptIntelIA64;
    if (machine == u"ppc")
        return ptMotorola821;
    if (machine == u"mips" || machine == u"mipsel")
        return ptMipsR4000;
    if (machine == u"sh3")
        return ptHitachiSH3;
    if (machine == u"sh3e")
        return ptHitachiSH3E;
    if (machine == u"sh4")
        return ptHitachiSH4;
    if (machine == u"alpha")
        return ptAlpha21064;
    return ptUnknown;
}

QString ProcessorTypeText(int processorType)
{
    // Each text ends in ", " for the fragment that follows. Any code not listed, ptUnknown
    // included, gives an empty text.
    switch (processorType) {
    case ptIntel386: return QStringLiteral("Intel 386, ");
    case ptIntel486: return QStringLiteral("Intel 486, ");
    case ptIntelPentium: return QStringLiteral("Intel Pentium, ");
    case ptMotorola821: return QStringLiteral("Motorola 821, ");
    case ptIntelIA64: return QStringLiteral("INTEL_IA64, ");
    case ptMipsR4000: return QStringLiteral("Mips R4000, ");
    case ptAmdX8664: return QStringLiteral("AMD_X8664, ");
    case ptHitachiSH3: return QStringLiteral("Hitach SH 3, ");
    case ptHitachiSH3E: return QStringLiteral("Hitach SH 3E, ");
    case ptHitachiSH4: return QStringLiteral("Hitach SH 4, ");
    case ptAlpha21064: return QStringLiteral("Alpfa 21064, ");
    default: return QString();
    }
}

bool IsMachine64Bit(const QString &machine)
{
    // Membership is exact and case-sensitive, so any name not in the list counts as 32-bit.
    static const QStringList machines{
        QStringLiteral("x86_64"), QStringLiteral("amd64"),   QStringLiteral("aarch64"),
        QStringLiteral("arm64"),  QStringLiteral("ia64"),    QStringLiteral("ppc64"),
        QStringLiteral("ppc64le"), QStringLiteral("s390x"),  QStringLiteral("riscv64"),
        QStringLiteral("mips64"), QStringLiteral("sparc64"), QStringLiteral("alpha"),
        QStringLiteral("loongarch64")};
    return machines.contains(machine);
}

QString BitnessText(bool is64Bit)
{
    return is64Bit ? QStringLiteral("64 bit, ") : QStringLiteral("32 bit, ");
}

QString ProcessorCountText(int count)
{
    // Any count but 1, 0 included, is written out.
    return count == 1 ? QString() : QStringLiteral("%1 CPU,").arg(count);
}

QString ClockText(double kiloHertz, const QLocale &locale)
{
    // The function works on a copy, so the caller's locale keeps its options. Clearing
    // OmitGroupSeparator makes the thousands separator appear: 2600000 kHz gives "2,600.00" under
    // an English locale.
    QLocale shown = locale;
    shown.setNumberOptions(shown.numberOptions() & ~QLocale::OmitGroupSeparator);
    return QStringLiteral("   ") + shown.toString(kiloHertz / 1000.0, 'f', 2) + QStringLiteral(" MHz");
}

}  // namespace quillet
