#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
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

/// Pictures with more pixels than this are refused before decoding: far above any receipt or
/// logo (a 576-dot-wide printout 110 metres long), far below what would take seconds and
/// gigabytes to decode.
constexpr qint64 kMaxPicturePixels = 64'000'000;

/// Any picture: simple PNGs through PngRowReader (RGB888 or RGBA8888), the rest through Qt.
/// A null image when the bytes are not a picture or have more than kMaxPicturePixels.
QImage decodePicture(const QByteArray& bytes);
/// The size a picture's header announces (invalid when the bytes are no picture); reads no pixels.
QSize pictureSize(const QByteArray& bytes);
/// Why the file at path is not read as a picture, or "" when it is: only regular files (a FIFO
/// or a device would block or never end), a readable header, at most kMaxPicturePixels.
QString pictureFileProblem(const QString& path);

} // namespace zolvo
