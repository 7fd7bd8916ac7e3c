#include "services/input_bounds.h"

#include "services/screen_texts.h"
#include "utils/errors.h"

#include <QLocale>
#include <cmath>

namespace zolvo {

namespace {
bool isDirectionOverride(char16_t c)
{
    // Embeddings and overrides (LRE, RLE, PDF, LRO, RLO) and isolates (LRI, RLI, FSI, PDI).
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Every kind of line break (a CR LF pair counting as one) becomes `into`; a space is not doubled.
QString foldLineBreaks(const QString& text, char16_t into)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isLineBreak(c)) {
            out.append(text.at(i));
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        if (into != u' ' || !out.endsWith(u' '))
            out.append(QChar(into));
    }
    return out;
}

QString tooLong(const QString& what, qsizetype limit)
{
    return QString::fromUtf8(ScreenTexts::kTooLong).arg(what).arg(limit);
}
} // namespace

double InputBounds::amount(double value, const QString& what)
{
    if (!std::isfinite(value) || value < 0 || value > kMaxAmount)
        throw ArgumentError(QString::fromUtf8(ScreenTexts::kAmountRange)
                                .arg(what, QLocale(QLocale::English).toString(qint64(kMaxAmount))));
    return value;
}

QString InputBounds::withoutDirectionOverrides(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isDirectionOverride(c.unicode()))
            out.append(c);
    return out;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the text, then the field's name for the message
QString InputBounds::singleLine(const QString& text, const QString& what)
{
    QString out = foldLineBreaks(withoutDirectionOverrides(text), u' ');
    if (out.size() > kMaxNameChars)
        throw ArgumentError(tooLong(what, kMaxNameChars));
    return out;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the text, then the field's name for the message
QString InputBounds::multiLine(const QString& text, const QString& what)
{
    QString out = foldLineBreaks(withoutDirectionOverrides(text), u'\n');
    if (out.size() > kMaxNoteChars)
        throw ArgumentError(tooLong(what, kMaxNoteChars));
    return out;
}

} // namespace zolvo
