#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace zolvo {

/// A chunked request body decoded as its bytes arrive, refused as soon as it grows past its bound:
/// the size of each chunk is known before its bytes are taken.
class ChunkedBody
{
public:
    enum class State
    {
        Reading,
        Done,
        TooLarge,
        Malformed,
    };

    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): named as the limits name them
    ChunkedBody(qsizetype maxBodyBytes, qsizetype maxLineBytes)
        : m_maxBody(maxBodyBytes), m_maxLine(maxLineBytes)
    {
    }

    /// Takes what it can of `data` (the bytes waiting on the line) and returns how many it used. It
    /// stops at the end of the body, so the bytes of a next request stay where they are.
    qsizetype feed(QByteArrayView data);
    State state() const { return m_state; }
    const QByteArray& body() const { return m_body; }

private:
    enum class Part
    {
        Size,
        Data,
        DataEnd,
        Trailer,
    };

    std::optional<QByteArray> takeLine(QByteArrayView data, qsizetype& pos);
    void sizeLine(const QByteArray& line);

    qsizetype m_maxBody;
    qsizetype m_maxLine;
    State m_state = State::Reading;
    Part m_part = Part::Size;
    QByteArray m_body;
    QByteArray m_line; // a line not ended yet
    qsizetype m_remaining = 0;
    qsizetype m_trailerBytes = 0;
};

} // namespace zolvo
