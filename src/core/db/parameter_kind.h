#pragma once

#include <QMetaType>
#include <QVariant>

namespace zolvo {

/// How a statement parameter goes to either engine: the one reading of a value's type that the
/// file and the server share, so a number never goes as text on one of them only.
enum class ParameterKind
{
    Integer,
    Real,
    Bytes,
    Text ///< and anything else, as its text
};

inline ParameterKind parameterKind(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ParameterKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ParameterKind::Real;
    case QMetaType::QByteArray:
        return ParameterKind::Bytes;
    default:
        return ParameterKind::Text;
    }
}

} // namespace zolvo
