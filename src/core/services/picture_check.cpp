#include "services/picture_check.h"

#include "utils/errors.h"

#include <QFile>
#include <QImageReader>
#include <filesystem>

namespace zolvo {

namespace {
const QString kUnreadable = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ອ່ານໄຟລ໌ຮູບບໍ່ໄດ້: "));
const QString kNotAPicture = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ໄຟລ໌ນີ້ບໍ່ແມ່ນຮູບ PNG ຫຼື JPEG"));
const QString kTooLarge = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ໄຟລ໌ຮູບໃຫຍ່ເກີນໄປ (ບໍ່ເກີນ 20 MB)"));
const QString kTooManyPixels =
    QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຮູບໃຫຍ່ເກີນໄປ (ບໍ່ເກີນ 8000 × 8000 ພິກເຊວ)"));

bool startsWith(const QByteArray& head, const QByteArray& magic)
{
    return head.size() >= magic.size() && head.startsWith(magic);
}
} // namespace

void checkPictureFile(const QString& path)
{
    std::error_code error;
    const std::filesystem::path fsPath(path.toStdU16String());
    // A folder, a pipe or a device is never a picture, and reading a pipe could wait for ever.
    if (!std::filesystem::is_regular_file(fsPath, error))
        throw ArgumentError(kUnreadable + (error ? QString::fromStdString(error.message()) : path));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ArgumentError(kUnreadable + file.errorString());
    if (file.size() > kMaxPictureBytes)
        throw ArgumentError(kTooLarge);

    // The content decides, not the name: a text file called "logo.png" is refused.
    const QByteArray head = file.peek(8);
    const bool png = startsWith(head, QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
    const bool jpeg = startsWith(head, QByteArrayLiteral("\xff\xd8\xff"));
    if (!png && !jpeg)
        throw ArgumentError(kNotAPicture);

    QImageReader reader(&file, png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    const QSize size = reader.size(); // from the header; no pixel is unpacked
    if (!size.isValid() || size.isEmpty())
        throw ArgumentError(kNotAPicture);
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        throw ArgumentError(kTooManyPixels);
}

} // namespace zolvo
