// One 80 mm receipt of 20 lines with a logo and a QR code, stage by stage and as a whole print
// job: the job's chain (draw, threshold, encode from the packed bitmap) against the chain that went
// through PNG bytes and back, and against a plain QPainter + QImage pipeline, all in the same run.
#include "printing/bw_bitmap.h"
#include "printing/bw_png_writer.h"
#include "printing/picture_cache.h"
#include "printing/png_reader.h"
#include "printing/print_samples.h"
#include "printing/raster_encoder.h"
#include "printing/receipt_renderer.h"
#include "utils/fonts.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <zlib.h>

using namespace zolvo;

namespace {

QTemporaryDir* g_dir = nullptr;

QString writeLogo()
{
    QImage logo(640, 160, QImage::Format_RGB32);
    logo.fill(QColor(0xF0, 0xE8, 0xD8));
    QPainter p(&logo);
    p.fillRect(QRect(0, 0, 640, 10), QColor(0x3E, 0x27, 0x23));
    p.setBrush(QColor(0xD0, 0x30, 0x30));
    p.drawEllipse(QPoint(120, 80), 55, 55);
    p.fillRect(QRect(220, 60, 380, 40), QColor(0x20, 0x60, 0xC0));
    p.end();
    const QString path = g_dir->filePath(QStringLiteral("logo.png"));
    logo.save(path);
    return path;
}

QString writeQr()
{
    // 37 modules of 10 dots, a pseudo-random pattern like a payment QR.
    QImage qr(370, 370, QImage::Format_RGB32);
    qr.fill(Qt::white);
    quint32 state = 12345;
    for (int my = 0; my < 37; ++my)
        for (int mx = 0; mx < 37; ++mx) {
            state = state * 1103515245u + 12345u;
            if ((state >> 16) & 1)
                for (int y = 0; y < 10; ++y)
                    std::memset(qr.scanLine(my * 10 + y) + mx * 40, 0, 40);
        }
    const QString path = g_dir->filePath(QStringLiteral("qr.png"));
    qr.save(path);
    return path;
}

const ReceiptInput& receipt()
{
    static const ReceiptInput input = [] {
        ReceiptInput in = testReceiptSample();
        in.paperWidth = 80;
        in.vatEnabled = true;
        in.usdRate = 21000;
        in.thbRate = 600;
        in.shopName = QStringLiteral("ຮ້ານກາເຟ ສະບາຍດີ");
        in.phone = QStringLiteral("020 5555 1234");
        in.logoPath = writeLogo();
        in.qrPath = writeQr();
        const QList<OrderItem> sample = in.lines;
        in.lines.clear();
        for (int i = 0; in.lines.size() < 20; ++i) {
            OrderItem line = sample[i % sample.size()];
            line.quantity = 1 + i % 3;
            in.lines.append(line);
        }
        return in;
    }();
    return input;
}

// The plain pipeline: QPainter text per call with a fresh QFont, Qt's own mono conversion, a PNG
// round trip, and a pixel() loop to pack the raster.
QByteArray referencePipeline(const ReceiptInput& in)
{
    QImage canvas(576, 1500, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRectF(128, 24, 320, 80), QImage(in.logoPath));
    int y = 120;
    auto text = [&](const QString& s, qreal x, int size, bool bold, int flags = Qt::AlignLeft) {
        QFont font(kUiFontFamily);
        font.setPixelSize(size);
        font.setBold(bold);
        p.setFont(font);
        p.drawText(QRectF(x, y, 576 - 40, 200), flags | Qt::TextWordWrap, s);
    };
    text(in.shopName, 20, 48, true, Qt::AlignHCenter);
    y += 60;
    for (const OrderItem& line : in.lines) {
        text(QString::number(1), 20, 28, false);
        text(line.nameLaoSnapshot, 52, 28, false);
        text(QString::number(line.quantity), 276, 28, false);
        text(QString::number(line.priceSnapshot), 356, 28, false);
        text(QString::number(line.priceSnapshot * line.quantity), 20, 28, false, Qt::AlignRight);
        y += 50;
    }
    for (int i = 0; i < 10; ++i, y += 40)
        text(QStringLiteral("ລວມທັງໝົດ: 165,000 ກີບ"), 20, 30, i % 2);
    p.drawImage(QRectF(90, y, 396, 396), QImage(in.qrPath));
    p.end();
    const QImage mono = canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    mono.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG");
    const QImage decoded = QImage::fromData(png);
    QByteArray raster;
    raster.reserve(72 * decoded.height());
    for (int yy = 0; yy < decoded.height(); ++yy)
        for (int k = 0; k < 72; ++k) {
            uchar byte = 0;
            for (int i = 0; i < 8; ++i)
                byte = uchar(byte << 1) | (qRed(decoded.pixel(8 * k + i, yy)) < 128 ? 1 : 0);
            raster.append(char(byte));
        }
    return raster;
}

void BM_Reference_MemcpyCanvas(benchmark::State& state)
{
    // Machine speed anchor: copying one 576 × 1500 ARGB canvas.
    QByteArray from(576 * 1500 * 4, '\x7f');
    QByteArray to(from.size(), '\0');
    for (auto _ : state) {
        std::memcpy(to.data(), from.constData(), size_t(from.size()));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Reference_MemcpyCanvas)->Unit(benchmark::kMicrosecond);

void BM_Reference_PlainPipeline(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(referencePipeline(receipt()));
}
BENCHMARK(BM_Reference_PlainPipeline)->Unit(benchmark::kMillisecond);

// ---- Today's chain, kept as the reference: the printout goes through PNG bytes and back ----------

QByteArray todaysChainEscpos(const ReceiptInput& in)
{
    return pngToEscposRaster(buildReceiptBitmap(in));
}

QByteArray todaysChainTspl(const ReceiptInput& in)
{
    return pngToTsplBytes(buildReceiptBitmap(in), in.paperWidth);
}

// ---- The print job's chain: draw, threshold to the packed bitmap, encode from it ----------------

QByteArray jobChainEscpos(const ReceiptInput& in)
{
    return bitmapToEscposRaster(receiptBitmap(in));
}

QByteArray jobChainTspl(const ReceiptInput& in)
{
    return bitmapToTsplBytes(receiptBitmap(in), in.paperWidth);
}

void BM_WholeChain_Escpos_Reference(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(todaysChainEscpos(receipt()));
}
BENCHMARK(BM_WholeChain_Escpos_Reference)->Unit(benchmark::kMillisecond);

void BM_WholeChain_Escpos(benchmark::State& state)
{
    if (jobChainEscpos(receipt()) != todaysChainEscpos(receipt()))
        state.SkipWithError("the two chains print different bytes");
    for (auto _ : state)
        benchmark::DoNotOptimize(jobChainEscpos(receipt()));
}
BENCHMARK(BM_WholeChain_Escpos)->Unit(benchmark::kMillisecond);

void BM_WholeChain_Tspl_Reference(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(todaysChainTspl(receipt()));
}
BENCHMARK(BM_WholeChain_Tspl_Reference)->Unit(benchmark::kMillisecond);

void BM_WholeChain_Tspl(benchmark::State& state)
{
    if (jobChainTspl(receipt()) != todaysChainTspl(receipt()))
        state.SkipWithError("the two chains print different bytes");
    for (auto _ : state)
        benchmark::DoNotOptimize(jobChainTspl(receipt()));
}
BENCHMARK(BM_WholeChain_Tspl)->Unit(benchmark::kMillisecond);

void BM_WholeChain_Escpos_FirstReceipt(benchmark::State& state)
{
    // The first receipt after start or after the shop changed its pictures: logo and QR decoded.
    for (auto _ : state) {
        PictureCache::clear();
        benchmark::DoNotOptimize(jobChainEscpos(receipt()));
    }
}
BENCHMARK(BM_WholeChain_Escpos_FirstReceipt)->Unit(benchmark::kMillisecond);

// ---- Stage by stage ---------------------------------------------------------------------------

void BM_Stage1_Draw(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(drawReceiptCanvas(receipt()));
}
BENCHMARK(BM_Stage1_Draw)->Unit(benchmark::kMillisecond);

void BM_Stage2_Threshold(benchmark::State& state)
{
    const DrawnCanvas drawn = drawReceiptCanvas(receipt());
    state.SetLabel(QStringLiteral("%1x%2").arg(drawn.pixels.width()).arg(drawn.height).toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(thresholdToPacked(drawn.pixels, drawn.height));
}
BENCHMARK(BM_Stage2_Threshold)->Unit(benchmark::kMillisecond);

const PackedBitmap& packedReceipt()
{
    static const PackedBitmap bitmap = receiptBitmap(receipt());
    return bitmap;
}

void BM_Stage3_EscposFromBitmap(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bitmapToEscposRaster(packedReceipt()));
}
BENCHMARK(BM_Stage3_EscposFromBitmap)->Unit(benchmark::kMillisecond);

void BM_Stage3_TsplFromBitmap(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bitmapToTsplBytes(packedReceipt(), 80));
}
BENCHMARK(BM_Stage3_TsplFromBitmap)->Unit(benchmark::kMillisecond);

// ---- The PNG edge (files and the tool only): our writer and row reader against the libraries ----

void BM_Edge_PngWrite_Own(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePackedPng(packedReceipt()));
    state.SetLabel(std::to_string(encodePackedPng(packedReceipt()).size()) + " B");
}
BENCHMARK(BM_Edge_PngWrite_Own)->Unit(benchmark::kMillisecond);

QImage rgbPicture(const PackedBitmap& bitmap)
{
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB888);
    for (int y = 0; y < bitmap.height; ++y) {
        const uchar* bits = bitmap.row(y);
        uchar* dst = image.scanLine(y);
        for (int x = 0; x < bitmap.width; ++x, dst += 3)
            dst[0] = dst[1] = dst[2] = ((bits[x >> 3] >> (7 - (x & 7))) & 1) ? 0x00 : 0xff;
    }
    return image;
}

QByteArray qtPng(const QImage& image, int quality)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    writer.write(image);
    return png;
}

void BM_Edge_PngWrite_Qt(benchmark::State& state)
{
    // libpng through Qt, from the same packed bitmap (expanding it to RGB included).
    const int quality = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(qtPng(rgbPicture(packedReceipt()), quality));
    state.SetLabel(std::to_string(qtPng(rgbPicture(packedReceipt()), quality).size()) + " B");
}
BENCHMARK(BM_Edge_PngWrite_Qt)->Arg(-1)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_Edge_PngWrite_Zlib(benchmark::State& state)
{
    // zlib's own deflate (fastest level, run-length strategy) over the filtered RGB rows; the chunk
    // framing is left out, it costs nothing.
    const PackedBitmap& bitmap = packedReceipt();
    const QImage image = rgbPicture(bitmap);
    const qsizetype stride = qsizetype(bitmap.width) * 3;
    for (auto _ : state) {
        QByteArray raw;
        raw.reserve((stride + 1) * bitmap.height);
        for (int y = 0; y < bitmap.height; ++y) {
            raw.append(char(0));
            raw.append(reinterpret_cast<const char*>(image.constScanLine(y)), stride);
        }
        z_stream zs{};
        deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_RLE);
        QByteArray out(qsizetype(deflateBound(&zs, uLong(raw.size()))), Qt::Uninitialized);
        zs.next_in = reinterpret_cast<Bytef*>(raw.data());
        zs.avail_in = uInt(raw.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, Z_FINISH);
        out.resize(qsizetype(zs.total_out));
        deflateEnd(&zs);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Edge_PngWrite_Zlib)->Unit(benchmark::kMillisecond);

void BM_Edge_PngRead_Own(benchmark::State& state)
{
    // The tool's road: PNG bytes in, ESC/POS out, through our row reader.
    const QByteArray png = encodePackedPng(packedReceipt());
    for (auto _ : state)
        benchmark::DoNotOptimize(pngToEscposRaster(png));
}
BENCHMARK(BM_Edge_PngRead_Own)->Unit(benchmark::kMillisecond);

void BM_Edge_PngRead_Qt(benchmark::State& state)
{
    // The same through libpng in Qt: decode the whole picture, then pack it.
    const QByteArray png = encodePackedPng(packedReceipt());
    for (auto _ : state)
        benchmark::DoNotOptimize(imageToEscposRaster(QImage::fromData(png, "png")));
}
BENCHMARK(BM_Edge_PngRead_Qt)->Unit(benchmark::kMillisecond);

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The per-job console lines would drown the table; keep warnings.
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(quietMessages);
    QTemporaryDir dir;
    g_dir = &dir;
    if (!registerEmbeddedFonts())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
