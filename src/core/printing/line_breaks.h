#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace zolvo {

/// Lao (and Thai) write words without spaces, and Qt alone can only break such text between
/// any two letters, cutting syllables apart. This finds word boundaries with ICU's dictionary
/// and returns the text with line separators (U+2028) at the last boundaries that fit
/// `maxWidth`; the text is returned unchanged when it has no such script or a single word is
/// wider than the line.
QString withDictionaryLineBreaks(const QString& text, const QFont& font, qreal maxWidth,
                                 QPaintDevice* device);

/// Whether text holds Lao or Thai letters.
bool needsDictionaryBreaks(const QString& text);

} // namespace zolvo
