/*
 * Translates a finished Lao text by trying one kind of match after another: the whole text, a
 * sentence with values filled in, texts joined by a separator, and a text behind a short leading
 * sign. Captured values and split parts go through translated() again, so nested texts are handled
 * as well. The patterns for sentences with values are built from kWithValues on first use and then
 * shared by later calls.
 */
#include "services/screen_texts.h"

#include <QList>
#include <QRegularExpression>
#include <array>

namespace zolvo {

namespace {

// A sentence with placeholders is recognised after filling only if it is listed here. translated()
// takes the first pattern that matches, so the order counts when two could fit.
constexpr std::array kWithValues = {
    ScreenTexts::kQuantityLimit,
    ScreenTexts::kSplitQuantity,
    ScreenTexts::kNothingToMove,
    ScreenTexts::kNotPending,
    ScreenTexts::kDeleteTableRefused,
    ScreenTexts::kCloseTableRefused,
    ScreenTexts::kTooLong,
    ScreenTexts::kAmountRange,
    ScreenTexts::kPasswordTooLong,
    ScreenTexts::kPrinted,
    ScreenTexts::kTable,
    ScreenTexts::kBy,
};

// Longest first, so "  ·  " is not cut as " · ".
const std::array<QString, 6> kSeparators = {QStringLiteral("\n"),  QStringLiteral("  ·  "),
                                            QStringLiteral(" — "), QStringLiteral(" / "),
                                            QStringLiteral(" · "), QStringLiteral(": ")};

// Keeps the marked sentence, which is the key in the catalogue, beside the expression that
// recognises its filled-in form.
struct Pattern
{
    const char* source;
    QRegularExpression match;
};

const QList<Pattern>& patterns()
{
    static const QList<Pattern> all = [] {
        QList<Pattern> out;
        static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
        for (const char* source : kWithValues) {
            const QString text = QString::fromUtf8(source);
            QString expression = QStringLiteral("^");
            qsizetype at = 0;
            for (auto it = placeholder.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // Fixed text is escaped so that signs such as parentheses match literally. Groups
                // are numbered by position but filled in by placeholder number, so a source
                // sentence must name %1 before %2.
                expression += QRegularExpression::escape(text.mid(at, m.capturedStart() - at)) +
                              QStringLiteral("(.+?)");
                at = m.capturedEnd();
            }
            expression += QRegularExpression::escape(text.mid(at)) + u'$';
            out.append(
                {source, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption)});
        }
        return out;
    }();
    return all;
}

// Qt returns the source text when the catalogue has no entry, so callers take an unchanged result
// as not found.
QString lookUp(const QString& text)
{
    return QCoreApplication::translate(ScreenTexts::kContext, text.toUtf8().constData());
}

} // namespace

QString ScreenTexts::translated(const QString& text)
{
    if (text.trimmed().isEmpty())
        return text;
    QString whole = lookUp(text);
    if (whole != text)
        return whole;
    for (const Pattern& pattern : patterns()) {
        const QRegularExpressionMatch m = pattern.match.match(text);
        if (!m.hasMatch())
            continue;
        // Values are put in by number, so a translation may place %2 before %1.
        QString out = QCoreApplication::translate(kContext, pattern.source);
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            out = out.replace(QStringLiteral("%") + QString::number(i), translated(m.captured(i)));
        return out;
    }
    for (const QString& separator : kSeparators) {
        if (!text.contains(separator))
            continue;
        // The parts no longer contain this separator, so the recursion ends; a part may still be
        // split at another one.
        QStringList parts = text.split(separator);
        for (QString& part : parts)
            part = translated(part);
        return parts.join(separator);
    }
    // "✓ text", "⚠ text": the sign stays, the text is looked up.
    const qsizetype space = text.indexOf(u' ');
    // A space at index 1 or 2 leaves room for a sign of one or two UTF-16 units.
    if (space > 0 && space <= 2) {
        const QString rest = lookUp(text.mid(space + 1));
        if (rest != text.mid(space + 1))
            return text.left(space + 1) + rest;
    }
    return text;
}

} // namespace zolvo
