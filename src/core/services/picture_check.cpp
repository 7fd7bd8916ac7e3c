#include "services/picture_check.h"

#include "utils/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace zolvo {

namespace {
constexpr qint64 kMaxBytes = 20LL * 1024 * 1024;
constexpr int kMaxSide = 8000;
} // namespace

void checkPictureFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw ArgumentError(QStringLiteral("ບໍ່ພົບໄຟລ໌ຮູບ: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ArgumentError(QStringLiteral("ອ່ານໄຟລ໌ຮູບບໍ່ໄດ້: %1").arg(path));
    if (file.size() > kMaxBytes)
        throw ArgumentError(QStringLiteral("ໄຟລ໌ຮູບໃຫຍ່ເກີນ 20 MB"));

    // The format comes from the bytes, not the name: a text file called .png is no picture.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        throw ArgumentError(QStringLiteral("ຮອງຮັບສະເພາະຮູບ PNG ຫຼື JPEG"));
    const QSize size = reader.size(); // from the header alone
    if (!size.isValid() || size.isEmpty())
        throw ArgumentError(QStringLiteral("ຮອງຮັບສະເພາະຮູບ PNG ຫຼື JPEG"));
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        throw ArgumentError(QStringLiteral("ຮູບໃຫຍ່ເກີນ 8000 × 8000 ພິກເຊວ"));
}

} // namespace zolvo
