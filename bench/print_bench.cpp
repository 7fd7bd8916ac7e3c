// One 80 mm receipt of 20 lines with a logo and a QR code, stage by stage and as a whole print
// job, against a plain QPainter + QImage pipeline doing the same work in the same run.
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
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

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

void BM_Stage3_PngEncode(benchmark::State& state)
{
    const DrawnCanvas drawn = drawReceiptCanvas(receipt());
    const PackedBitmap packed = thresholdToPacked(drawn.pixels, drawn.height);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePackedPng(packed));
    state.SetLabel(std::to_string(encodePackedPng(packed).size()) + " B");
}
BENCHMARK(BM_Stage3_PngEncode)->Unit(benchmark::kMillisecond);

void BM_Stage4_PngDecode(benchmark::State& state)
{
    // The whole picture; the encoders below read the same rows one at a time instead.
    const QByteArray png = buildReceiptBitmap(receipt());
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePicture(png));
}
BENCHMARK(BM_Stage4_PngDecode)->Unit(benchmark::kMillisecond);

void BM_Stage5_EscposEncode(benchmark::State& state)
{
    const QImage image = QImage::fromData(buildReceiptBitmap(receipt()));
    for (auto _ : state)
        benchmark::DoNotOptimize(imageToEscposRaster(image));
}
BENCHMARK(BM_Stage5_EscposEncode)->Unit(benchmark::kMillisecond);

void BM_Stage6_TsplEncode(benchmark::State& state)
{
    const QImage image = QImage::fromData(buildReceiptBitmap(receipt()));
    for (auto _ : state)
        benchmark::DoNotOptimize(imageToTsplBytes(image, 80));
}
BENCHMARK(BM_Stage6_TsplEncode)->Unit(benchmark::kMillisecond);

void BM_WholeChain_Escpos(benchmark::State& state)
{
    // What one print job does: draw, threshold, PNG, decode, ESC/POS.
    for (auto _ : state)
        benchmark::DoNotOptimize(pngToEscposRaster(buildReceiptBitmap(receipt())));
}
BENCHMARK(BM_WholeChain_Escpos)->Unit(benchmark::kMillisecond);

void BM_WholeChain_Escpos_FirstReceipt(benchmark::State& state)
{
    // The first receipt after start or after the shop changed its pictures: logo and QR decoded.
    for (auto _ : state) {
        PictureCache::clear();
        benchmark::DoNotOptimize(pngToEscposRaster(buildReceiptBitmap(receipt())));
    }
}
BENCHMARK(BM_WholeChain_Escpos_FirstReceipt)->Unit(benchmark::kMillisecond);

void BM_WholeChain_Tspl(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pngToTsplBytes(buildReceiptBitmap(receipt()), 80));
}
BENCHMARK(BM_WholeChain_Tspl)->Unit(benchmark::kMillisecond);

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
