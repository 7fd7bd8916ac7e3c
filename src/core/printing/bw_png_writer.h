#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

namespace zolvo {

/// Writes a black-and-white printout as an 8-bit RGB PNG, row by row. Rows come in packed, one
/// bit a dot, leftmost dot in the top bit of the first byte, set = black (as printers take them).
/// Rows are filtered "Up" and coded as runs of dots with the fixed Huffman codes, so the cost
/// follows the number of black-white changes, not the megabytes of RGB the PNG stands for.
class BwPngWriter
{
public:
    BwPngWriter(int width, int height);
    ~BwPngWriter();
    BwPngWriter(const BwPngWriter&) = delete;
    BwPngWriter& operator=(const BwPngWriter&) = delete;

    /// Adds the next row: (width + 7) / 8 bytes; bits past the right edge are ignored.
    void addRow(const uchar* packed);
    /// The finished PNG; call once, after all rows.
    QByteArray finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace zolvo
