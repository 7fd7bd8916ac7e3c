#include "printing/line_breaks.h"

#include <QList>
#include <QTextLayout>
#include <QTextOption>
#include <memory>
#include <unicode/ubrk.h>

namespace zolvo {

namespace {

constexpr char16_t kLaoRepeat = u'\u0EC6';  // ໆ belongs to the word before it
constexpr char16_t kThaiRepeat = u'\u0E46'; // ๆ likewise

struct BreakIteratorDeleter
{
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// One line-break iterator per thread: opening one loads rules and dictionaries.
UBreakIterator* lineIterator()
{
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorDeleter> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* it = ubrk_open(UBRK_LINE, "lo", nullptr, 0, &status);
        return std::unique_ptr<UBreakIterator, BreakIteratorDeleter>(U_SUCCESS(status) ? it : nullptr);
    }();
    return iterator.get();
}

QList<int> boundaries(const QString& text)
{
    QList<int> out;
    UBreakIterator* it = lineIterator();
    if (!it)
        return out;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(it, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return out;
    for (int32_t pos = ubrk_following(it, 0); pos != UBRK_DONE; pos = ubrk_next(it)) {
        if (pos < text.size() && (text[pos] == kLaoRepeat || text[pos] == kThaiRepeat))
            continue;
        out.append(int(pos));
    }
    // Nothing must be left pointing at the caller's text once it is gone.
    ubrk_setText(it, nullptr, 0, &status);
    return out;
}

} // namespace

bool needsDictionaryBreaks(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0E00 && u <= 0x0E7F) || (u >= 0x0E80 && u <= 0x0EFF))
            return true;
    }
    return false;
}

QString withDictionaryLineBreaks(const QString& text, const QFont& font, qreal maxWidth, QPaintDevice* device)
{
    const QList<int> breaks = boundaries(text);
    if (breaks.isEmpty())
        return text;

    // Widths from one unbroken line, so shaping across the candidate breaks is as printed.
    QTextLayout measure(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    measure.setTextOption(option);
    measure.beginLayout();
    QTextLine line = measure.createLine();
    line.setLineWidth(1e9);
    measure.endLayout();
    const auto widthOf = [&](int from, int to) {
        while (to > from && text[to - 1].isSpace())
            --to; // trailing blanks may hang past the edge
        return line.cursorToX(to) - line.cursorToX(from);
    };
    // Keep a little slack so the final layout never finds a chosen line a fraction too wide.
    const qreal room = maxWidth - 0.5;

    QList<int> chosen;
    int lineStart = 0;
    int lastFit = -1;
    for (qsizetype i = 0; i < breaks.size();) {
        const int candidate = breaks[i];
        if (widthOf(lineStart, candidate) <= room) {
            lastFit = candidate;
            ++i;
            continue;
        }
        if (lastFit <= lineStart)
            return text; // one word wider than the line: leave it to the layout to cut
        chosen.append(lastFit);
        lineStart = lastFit;
    }
    if (chosen.isEmpty())
        return text;

    QString out;
    out.reserve(text.size() + chosen.size());
    int from = 0;
    for (const int at : chosen) {
        int end = at;
        while (end > from && text[end - 1].isSpace())
            --end;
        out += QStringView(text).mid(from, end - from);
        out += QChar(QChar::LineSeparator);
        from = at;
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace zolvo
