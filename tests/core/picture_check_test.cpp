/*
 * Writes small files into a temporary folder and checks which of them checkPictureFile accepts and
 * which it refuses with an ArgumentError. Most cases are table rows holding a file name, its bytes
 * and a piece of the expected message, where an empty piece means the file is accepted. Forged PNG
 * headers test the size limits without large pictures, and a separate slot covers paths that are
 * not readable regular files.
 */
#include "png_fixture.h"
#include "services/picture_check.h"
#include "utils/errors.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>
#include <zlib.h>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// A tiny file whose header claims a huge picture: what a decompression bomb looks like up front.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // The PNG header chunk holds 13 bytes: width and height of four bytes each, then five single
    // bytes. The last three stay 0, the standard compression, filter and no interlacing.
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // RGB
    // Sixteen zero bytes are no valid zlib stream, so these pixels can't be unpacked. The accepted
    // 8000 × 8000 row thus shows that the check doesn't depend on decoding them.
    return QByteArrayLiteral("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", ihdr) +
           pngChunk("IDAT", QByteArray(16, '\0')) + pngChunk("IEND", {});
}

QByteArray jpeg(const QSize& size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

class PictureCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void files_data();
    void files();
    void specialFilesAreRefused();
    void bombIsRefusedFromItsHeader();

private:
    // One folder serves all the slots and goes away with the test object, so each file needs a
    // name of its own.
    QTemporaryDir m_dir;
    // The local QFile closes on return, so the bytes are flushed before the caller hands the path
    // to the check.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

void PictureCheckTest::files_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty: accepted

    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::black);
    QTest::addRow("png") << "a.png" << testing::qtPng(small) << "";
    QTest::addRow("jpeg named .jpg") << "b.jpg" << jpeg({20, 20}) << "";
    // The content decides, not the suffix: PNG bytes under a .jpg name are accepted.
    QTest::addRow("png named .jpg") << "c.jpg" << testing::qtPng(small) << "";
    QTest::addRow("largest side allowed") << "d.png" << pngClaiming(8000, 8000) << "";
    QTest::addRow("text named .png") << "e.png" << QByteArray("hello, not a picture") << "ບໍ່ແມ່ນຮູບ";
    QTest::addRow("empty file") << "f.png" << QByteArray() << "ບໍ່ແມ່ນຮູບ";
    QTest::addRow("gif") << "g.gif" << QByteArray("GIF89a\x01\x00\x01\x00") << "ບໍ່ແມ່ນຮູບ";
    // The explicit length of 10 keeps the two zero bytes after the 8-byte signature; without it
    // the text would end at the first zero.
    QTest::addRow("png header cut off") << "h.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << "ບໍ່ແມ່ນຮູບ";
    QTest::addRow("too wide") << "i.png" << pngClaiming(8001, 10) << "8000 × 8000";
    QTest::addRow("too tall") << "j.png" << pngClaiming(10, 8001) << "8000 × 8000";
    // The picture is only 40 × 30, so the padding alone takes the file past 20 × 1,048,576 bytes.
    QTest::addRow("over 20 MB") << "k.png" << testing::qtPng(small) + QByteArray(20 * 1024 * 1024, '\0')
                                << "20 MB";
}

void PictureCheckTest::files()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const QString path = write(name, bytes);
    try {
        checkPictureFile(path);
        QVERIFY2(error.isEmpty(), "accepted a file it should refuse");
    } catch (const ArgumentError& e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
    }
}

void PictureCheckTest::specialFilesAreRefused()
{
    QVERIFY_THROWS_EXCEPTION(ArgumentError, checkPictureFile(m_dir.filePath(QStringLiteral("missing.png"))));
    QVERIFY_THROWS_EXCEPTION(ArgumentError, checkPictureFile(m_dir.path()));
    // A pipe with no writer would block a plain read for ever.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.png"));
    // Mode 0600 lets the owner read the pipe, so missing permission can't be the reason for the
    // refusal.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY_THROWS_EXCEPTION(ArgumentError, checkPictureFile(fifo));
    // An unreadable file.
    const QString locked =
        write(QStringLiteral("locked.png"), testing::qtPng(QImage(4, 4, QImage::Format_RGB32)));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // Root can open a file without any permissions, which would make the last check meaningless,
    // so the slot is skipped there.
    if (QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("running as a user who reads every file");
    QVERIFY_THROWS_EXCEPTION(ArgumentError, checkPictureFile(locked));
}

void PictureCheckTest::bombIsRefusedFromItsHeader()
{
    // 60,000 × 60,000 RGB would unpack to about 10 GB; the check must not try.
    const QString path = write(QStringLiteral("bomb.png"), pngClaiming(60000, 60000));
    QVERIFY_THROWS_EXCEPTION(ArgumentError, checkPictureFile(path));
}

QTEST_MAIN(PictureCheckTest)
#include "picture_check_test.moc"
