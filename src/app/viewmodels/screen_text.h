#pragma once

#include <QMetaObject>
#include <QString>

namespace zolvo {

/// The chosen language's text for a constant marked with QT_TR_NOOP inside `Class`. The constants
/// stay the Lao source texts (what tests, logs and comparisons see); the screen shows this.
template <typename Class> QString translated(const QString& source)
{
    return Class::staticMetaObject.tr(qUtf8Printable(source), nullptr);
}

} // namespace zolvo
