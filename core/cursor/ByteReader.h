#pragma once
// Little-endian reads that are checked against the end of the data: a read that does
// not fit returns false and leaves the value alone.

#include <QByteArrayView>
#include <QtGlobal>

namespace quillet::cursor_detail {

inline bool Fits(QByteArrayView data, qint64 offset, qint64 length)
{
    return offset >= 0 && length >= 0 && offset <= data.size() && length <= data.size() - offset;
}

inline bool ReadU16(QByteArrayView data, qint64 offset, quint32 &value)
{
    if (!Fits(data, offset, 2))
        return false;
    const auto *p = reinterpret_cast<const uchar *>(data.data() + offset);
    value = quint32(p[0]) | quint32(p[1]) << 8;
    return true;
}

inline bool ReadU32(QByteArrayView data, qint64 offset, quint32 &value)
{
    if (!Fits(data, offset, 4))
        return false;
    const auto *p = reinterpret_cast<const uchar *>(data.data() + offset);
    value = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    return true;
}

inline bool ReadI32(QByteArrayView data, qint64 offset, qint32 &value)
{
    quint32 raw = 0;
    if (!ReadU32(data, offset, raw))
        return false;
    value = qint32(raw);
    return true;
}

inline bool HasTag(QByteArrayView data, qint64 offset, const char (&tag)[5])
{
    return Fits(data, offset, 4) && data.sliced(offset, 4) == QByteArrayView(tag, 4);
}

}  // namespace quillet::cursor_detail
