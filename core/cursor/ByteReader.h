#pragma once
// Little-endian reads that are checked against the end of the data: a read that does
// not fit returns false and leaves the value alone. The range check and the byte order
// are the header readers' own.

#include <QByteArrayView>
#include <QtGlobal>

#include "core/probe/ProbeBytes.h"

namespace quillet::cursor_detail {

inline probe::Bytes AsBytes(QByteArrayView data)
{
    return probe::Bytes(reinterpret_cast<const unsigned char *>(data.data()), std::size_t(data.size()));
}

// Whether length bytes at offset lie within data; a negative offset or length never does.
inline bool Fits(QByteArrayView data, qint64 offset, qint64 length)
{
    return offset >= 0 && length >= 0 && probe::Fits(AsBytes(data), quint64(offset), quint64(length));
}

inline bool ReadU16(QByteArrayView data, qint64 offset, quint32 &value)
{
    if (!Fits(data, offset, 2))
        return false;
    value = probe::Le16(AsBytes(data).data() + offset);
    return true;
}

inline bool ReadU32(QByteArrayView data, qint64 offset, quint32 &value)
{
    if (!Fits(data, offset, 4))
        return false;
    value = probe::Le32(AsBytes(data).data() + offset);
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
