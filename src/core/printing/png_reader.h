#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

namespace zolvo {

/// Reads the rows of an 8-bit RGB or RGBA PNG without interlace one at a time, without holding
/// the whole picture. Other PNGs (and other bytes) are not valid() here; decode them with Qt.
class PngRowReader
{
public:
    explicit PngRowReader(const QByteArray& png);
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    bool valid() const;
    int width() const;
    int height() const;
    /// 3 for RGB, 4 for RGBA; red is the first byte of each pixel.
    int bytesPerPixel() const;
    /// The next row, unfiltered; nullptr when the data ends early or is damaged.
    const uchar* nextRow();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// Any picture: simple PNGs through PngRowReader (RGB888 or RGBA8888), the rest through Qt.
/// A null image when the bytes are not a picture.
QImage decodePicture(const QByteArray& bytes);

} // namespace zolvo
