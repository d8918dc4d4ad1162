// The settings reader: any bytes as an INI file, its values read as the options read
// them, a value changed and the file given back.
#include <cstdint>
#include <cstdlib>

#include "core/settings/IniFile.h"

using namespace quillet;

namespace {

// The decimal reading of text by the C library, where text is plainly decimal.
void CheckDecimal(QByteArrayView text)
{
    const QByteArray trimmed = text.trimmed().toByteArray();
    qsizetype digitsAt = !trimmed.isEmpty() && (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
    if (trimmed.size() == digitsAt || trimmed.size() > 18)
        return;
    for (qsizetype i = digitsAt; i < trimmed.size(); ++i) {
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return;
    }
    const long long expected = std::strtoll(trimmed.constData(), nullptr, 10);
    const std::optional<qint32> parsed = ParseIniInteger(text);
    const bool fits = expected >= INT32_MIN && expected <= INT32_MAX;
    if (parsed.has_value() != fits || (parsed && *parsed != expected))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)ParseIniInteger(bytes);
    CheckDecimal(bytes);

    IniFile ini = IniFile::FromBytes(bytes);
    // A file that is only read comes back byte for byte.
    if (!bytes.contains('\r') && ini.bytes() != bytes)
        __builtin_trap();
    for (const char *key : {"Language", "RunOne", "Beep", "Line"}) {
        if (const std::optional<QByteArray> value = ini.value("Parameters", key)) {
            (void)ParseIniInteger(*value);
            CheckDecimal(*value);
        }
    }
    ini.setValue("Parameters", "Line", "1");
    const std::optional<QByteArray> written = ini.value("Parameters", "Line");
    if (!written || *written != "1")
        __builtin_trap();
    (void)IniFile::FromBytes(ini.bytes());
    return 0;
}
