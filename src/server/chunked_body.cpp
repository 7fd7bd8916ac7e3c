/*
 * Decodes a chunked body piece by piece, keeping its place between calls. feed() loops over the
 * parts in turn: a size line, that many data bytes, the line end after them, and after a zero size
 * the trailer lines up to an empty one. takeLine() gathers lines that may be split across calls,
 * and sizeLine() chooses the next part. Once the state leaves Reading, feed() takes nothing more.
 */
#include "chunked_body.h"

#include <algorithm>

namespace zolvo {

qsizetype ChunkedBody::feed(QByteArrayView data)
{
    qsizetype pos = 0;
    while (m_state == State::Reading && pos < data.size()) {
        if (m_part == Part::Data) {
            const qsizetype take = std::min(m_remaining, data.size() - pos);
            m_body.append(data.sliced(pos, take));
            pos += take;
            m_remaining -= take;
            if (m_remaining == 0)
                m_part = Part::DataEnd;
            // Data is counted, not searched for line ends, so a newline inside a chunk is kept as
            // content.
            continue;
        }
        const std::optional<QByteArray> line = takeLine(data, pos);
        // Either the line is still incomplete and its bytes wait in m_line, or it was too long and
        // the state is already Malformed.
        if (!line)
            break;
        switch (m_part) {
        case Part::Size:
            sizeLine(*line);
            break;
        case Part::DataEnd:
            if (!line->isEmpty())
                m_state = State::Malformed;
            m_part = Part::Size;
            break;
        case Part::Trailer:
            // Trailer fields are allowed and ignored; their bytes count against one line's bound.
            m_trailerBytes += line->size();
            if (m_trailerBytes > m_maxLine)
                m_state = State::Malformed;
            else if (line->isEmpty())
                m_state = State::Done;
            break;
        case Part::Data:
            break;
        }
    }
    return pos;
}

std::optional<QByteArray> ChunkedBody::takeLine(QByteArrayView data, qsizetype& pos)
{
    const qsizetype end = data.indexOf('\n', pos);
    const qsizetype upTo = end < 0 ? data.size() : end;
    // Checked before the append, so m_line stays within m_maxLine even when a line trickles in
    // over many calls.
    if (m_line.size() + (upTo - pos) > m_maxLine) {
        m_state = State::Malformed;
        pos = upTo;
        return std::nullopt;
    }
    m_line.append(data.sliced(pos, upTo - pos));
    if (end < 0) {
        pos = data.size();
        return std::nullopt;
    }
    pos = end + 1;
    QByteArray line = std::exchange(m_line, {});
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void ChunkedBody::sizeLine(const QByteArray& line)
{
    // "1a;name=value": the extensions after ';' mean nothing here.
    const QByteArray digits = line.left(line.indexOf(';') < 0 ? line.size() : line.indexOf(';')).trimmed();
    bool ok = false;
    // Fifteen hex digits are at most 60 bits and fit; for longer text ok stays false and the
    // branch below decides.
    const qulonglong size = digits.size() <= 15 ? digits.toULongLong(&ok, 16) : 0;
    if (digits.isEmpty() || digits.startsWith('+') || digits.startsWith('-')) {
        m_state = State::Malformed;
        return;
    }
    if (!ok) {
        // Sixteen hex digits or more announce more than any bound; anything else is not a size.
        const bool hex = std::all_of(digits.cbegin(), digits.cend(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
        m_state = hex ? State::TooLarge : State::Malformed;
        return;
    }
    if (size == 0) {
        m_part = Part::Trailer;
        return;
    }
    // With a bound of 100 and 90 bytes held, "a" (10) fits and "b" (11) is refused. Subtracting
    // instead of adding the sizes leaves no sum to overflow.
    if (size > qulonglong(m_maxBody - m_body.size())) {
        m_state = State::TooLarge;
        return;
    }
    m_remaining = qsizetype(size);
    m_part = Part::Data;
}

} // namespace zolvo
