/*
 * Turns orders, table moves and shift summaries into printouts and sends them to a printer. A
 * print job first gathers its input, then wraps the drawing in a closure that owns copies of that
 * input and passes it to deliver(). There the settings are read, the road is chosen and checked,
 * the bitmap is drawn and encoded on a worker thread, and the bytes are sent. A std::exception
 * thrown along that path is caught in the job's own method and comes back as a failed PrintResult.
 * Listing the installed printers has no such catch, so its errors reach the caller.
 */
#include "services/print_service.h"

#include "models/codes.h"
#include "platform/spooler.h"
#include "printing/print_console.h"
#include "printing/print_errors.h"
#include "printing/print_samples.h"
#include "printing/raster_encoder.h"
#include "printing/receipt_renderer.h"
#include "printing/shift_report_renderer.h"
#include "printing/ticket_renderer.h"
#include "services/screen_texts.h"
#include "utils/off_thread.h"
#include "utils/time_util.h"

#include <QCoroFuture>
#include <cmath>

namespace zolvo {

namespace {

// Used by the jobs that receive no shop row (kitchen, counter and move notes), so these do not
// follow the shop's paper width.
constexpr int kTicketPaperWidth = 80;

PrintResult succeeded(const QString& message)
{
    return PrintResult{true, message, std::nullopt};
}

// The prefix depends on the dynamic type, so callers must catch by reference: a sliced copy would
// no longer be recognised as a PrintError.
PrintResult failed(const std::exception& e)
{
    // The printing subsystem's own refusals read "Exception: ..."; the machine's failures (files,
    // processes, sockets, pictures) keep their own description.
    const QString text = dynamic_cast<const PrintError*>(&e)
                             ? QStringLiteral("Exception: ") + exceptionMessage(e)
                             : exceptionMessage(e);
    ZOLVO_PRINT_LOG(lcPrint) << "Failed: " << text;
    return PrintResult{false, text, std::nullopt};
}

// An empty name counts as missing: "" followed by "A" gives "A", and two missing names give an
// empty string.
QString nonEmptyOr(const std::optional<QString>& first, const std::optional<QString>& second)
{
    if (first && !first->isEmpty())
        return *first;
    if (second && !second->isEmpty())
        return *second;
    return {};
}

// The shop's own values on a receipt; without a shop row, the program's name on 80 mm paper.
void applyShop(ReceiptInput& input, const std::optional<ShopSettings>& shop)
{
    // These assignments also replace what a prefilled input brought along, as with the test
    // sample. The address and footer are not touched here and keep the caller's values.
    if (!shop) {
        input.shopName = PrintService::kDefaultShopName;
        input.paperWidth = 80;
        input.vatEnabled = false;
        input.usdRate = 0;
        input.thbRate = 0;
        input.phone.clear();
        input.whatsapp.clear();
        input.logoPath.clear();
        input.qrPath.clear();
        return;
    }
    input.shopName = shop->shopName;
    input.phone = shop->phone.value_or(QString());
    input.whatsapp = shop->whatsapp.value_or(QString());
    input.address = shop->address.value_or(QString());
    input.footer = shop->receiptFooter.value_or(QString());
    input.logoPath = shop->logoUrl.value_or(QString());
    input.qrPath = shop->qrUrl.value_or(QString());
    input.paperWidth = int(shop->paperWidth);
    input.vatEnabled = shop->vatEnabled;
    input.usdRate = shop->usdRate;
    input.thbRate = shop->thbRate;
}

// Draws and encodes a printout on the shared worker pool. A failure there (a picture that cannot
// be read, memory) travels back with the result and is thrown on the caller's side.
struct Drawn
{
    QByteArray stream;
    std::exception_ptr error;
};

// The closure owns everything it uses, because the job runs after this function has returned.
QFuture<Drawn> drawOffThread(std::function<PackedBitmap()> draw, QString protocol, int paperWidth)
{
    return runOffThread([draw = std::move(draw), protocol = std::move(protocol), paperWidth] {
        Drawn drawn;
        try {
            const PackedBitmap bitmap = draw();
            // The test is for ESC/POS alone, so every other protocol value is encoded as TSPL.
            // Only the TSPL encoder needs the paper width.
            if (protocol == PrinterSettings::kEscpos) {
                drawn.stream = bitmapToEscposRaster(bitmap);
                ZOLVO_PRINT_LOG(lcEscpos)
                    << bitmap.bits.size() << "B bitmap → " << drawn.stream.size() << "B raster (GS v 0)";
            } else {
                drawn.stream = bitmapToTsplBytes(bitmap, paperWidth);
                ZOLVO_PRINT_LOG(lcTspl) << "Total command buffer: " << drawn.stream.size() << " bytes";
            }
        } catch (...) {
            // Keeps the exception with its original type, so that after the rethrow in deliver()
            // failed() can still tell a PrintError from other failures.
            drawn.error = std::current_exception();
        }
        return drawn;
    });
}

} // namespace

PrintDrawing PrintDrawing::standard()
{
    // The order must match the struct's members: the two ticket functions share a signature, so
    // swapping them would still compile.
    return {&receiptBitmap, &kitchenTicketBitmap, &counterTicketBitmap};
}

PrintService::PrintService(std::shared_ptr<const platform::Spooler> spooler,
                           std::shared_ptr<const PrinterPreferences> preferences, PrintLimits limits,
                           PrintDrawing drawing)
    : m_roads{std::move(spooler), limits}, m_preferences(std::move(preferences)),
      m_drawing(std::move(drawing))
{
}

QCoro::Task<PrintResult> PrintService::printReceipt(Order order, std::optional<ShopSettings> shop,
                                                    ReceiptOptions options) const
{
    try {
        ReceiptInput input;
        // Must run before the grand total is worked out, since it sets vatEnabled.
        applyShop(input, shop);
        // Fractions of a kip are cut off, not rounded: 45000.9 becomes 45000.
        const auto total = static_cast<qint64>(std::trunc(order.total));
        const qint64 grandTotal = receiptGrandTotal(total, input.vatEnabled);
        const std::optional<double> cash = options.cashReceived;
        // A guest paying a share hands over cash for that share, not for the whole bill.
        const double charged = options.shareAmount ? std::round(*options.shareAmount) : double(grandTotal);
        // With a share of 33333.4 the charge is 33333, so 50000 in cash gives 16667 change. Cash
        // below the charge gives 0, never a negative amount.
        const qint64 change = cash ? static_cast<qint64>(std::trunc(std::max(0.0, *cash - charged))) : 0;
        input.shareLabel = options.shareLabel;
        // Rounded like the charge above, so the printed share and the change agree.
        input.shareAmount = options.shareAmount ? std::llround(*options.shareAmount) : 0;

        // Zero also stands for "no cash given"; showCashLines is what tells the two apart.
        input.cashReceived = cash ? static_cast<qint64>(std::trunc(*cash)) : 0;
        input.change = change;
        input.showCashLines = cash.has_value();
        // The person who took the payment comes first; an order without that name shows who
        // created it.
        input.cashierName = nonEmptyOr(order.paidByName, order.createdByName);
        input.dateText = order.createdAt.toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
        input.testMark = false;
        // Cancelled lines are left off the list only. The total still comes from order.total and
        // is not summed from the lines kept here.
        for (const OrderItem& line : order.items) {
            if (!line.isCancelled)
                input.lines << line;
        }
        input.orderNumber = order.orderNumber;
        // An order with no payment method recorded yet is drawn as cash.
        input.paymentMethod = order.paymentMethod.value_or(payment_method::kCash);
        input.tableNumber = order.tableNumber;
        input.total = total;
        input.isPrecheck = options.notYetPaid;
        input.isReprint = options.reprint;

        // Named, not temporaries of the co_await: g++ 12 destroys such temporaries twice when the
        // awaited job throws.
        std::function<PackedBitmap()> draw = [receipt = m_drawing.receipt, input] { return receipt(input); };
        co_await deliver(std::move(draw), input.paperWidth, QStringLiteral("Receipt-") + order.orderNumber,
                         PrinterTarget::Station::Receipt);

        PrintResult result = succeeded(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ພິມໃບບິນສຳເລັດ")));
        // The amount is already whole, so this leaves the optional empty exactly when the change
        // is 0.
        if (change >= 1)
            result.change = double(change);
        co_return result;
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QCoro::Task<PrintResult> PrintService::printKitchenTicket(Order order) const
{
    try {
        const QList<OrderItem> lines = stationLines(order, station::kKitchen);
        // Nothing to print counts as success, and it returns before any printer is chosen, so an
        // order without kitchen lines succeeds even with no printer set up.
        if (lines.isEmpty())
            co_return succeeded(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ບໍ່ມີລາຍການຄົວ")));
        std::function<PackedBitmap()> draw = [ticket = m_drawing.kitchenTicket, lines, order] {
            return ticket(lines, order);
        };
        const bool onReceiptPrinter =
            co_await deliver(std::move(draw), kTicketPaperWidth,
                             QStringLiteral("Kitchen-") + order.orderNumber, PrinterTarget::Station::Kitchen);
        // The flag from deliver() tells where the ticket came out; the second text lets staff know
        // to fetch it from the receipt printer.
        if (!onReceiptPrinter)
            co_return succeeded(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ພິມໃບສ່ົງຄົວສຳເລັດ")));
        co_return succeeded(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ພິມໃບສ່ົງຄົວສຳເລັດ (ໃຊ້ເຄື່ອງໜ້າຮ້ານ)")));
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

// Follows the same steps as the kitchen ticket but asks for the receipt station, so the flag from
// deliver() is not needed and one success text is enough.
QCoro::Task<PrintResult> PrintService::printCounterTicket(Order order) const
{
    try {
        const QList<OrderItem> lines = stationLines(order, station::kCounter);
        if (lines.isEmpty())
            co_return succeeded(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ບໍ່ມີລາຍການໜ້າຮ້ານ")));
        std::function<PackedBitmap()> draw = [ticket = m_drawing.counterTicket, lines, order] {
            return ticket(lines, order);
        };
        co_await deliver(std::move(draw), kTicketPaperWidth, QStringLiteral("Counter-") + order.orderNumber,
                         PrinterTarget::Station::Receipt);
        co_return succeeded(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ພິມໃບສັ່ງໜ້າຮ້ານສຳເລັດ")));
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QCoro::Task<PrintResult> PrintService::printMoveNote(MoveNote note) const
{
    try {
        // Calls its renderer directly instead of going through m_drawing, so a swapped
        // PrintDrawing does not change this note.
        std::function<PackedBitmap()> draw = [note] { return moveNoteBitmap(note); };
        co_await deliver(std::move(draw), kTicketPaperWidth, QStringLiteral("TableMove-") + note.toTable,
                         PrinterTarget::Station::Receipt);
        co_return succeeded(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ພິມໃບແຈ້ງຍ້າຍໂຕະສຳເລັດ")));
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QStringList TicketResults::failures() const
{
    // A default PrintResult has success false, so a result that was never filled in is listed too,
    // with an empty message.
    QStringList out;
    if (!counter.success)
        out << QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ໜ້າຮ້ານ: ")) + counter.message;
    if (!kitchen.success)
        out << QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຄົວ: ")) + kitchen.message;
    return out;
}

QCoro::Task<TicketResults> PrintService::printTickets(Order order) const
{
    TicketResults results;
    // Awaited to its end before the kitchen ticket starts. A failed print is returned as a value,
    // so it does not stop the second ticket.
    results.counter = co_await printCounterTicket(order);
    // A kitchen that reads its tickets on the kitchen screen may have switched the printing off.
    if (m_preferences->current().printsKitchenTickets())
        results.kitchen = co_await printKitchenTicket(order);
    else
        results.kitchen =
            PrintResult{true, QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ສະແດງຢູ່ຈໍຄົວແລ້ວ")), std::nullopt};
    co_return results;
}

QCoro::Task<PrintResult> PrintService::printShiftReport(ShiftSummary summary,
                                                        std::optional<ShopSettings> shop, bool closing) const
{
    try {
        ShiftReportInput input;
        // The summary is moved away here; from this point on it must be read through input.
        input.summary = std::move(summary);
        input.closing = closing;
        input.shopName = shop ? shop->shopName : kDefaultShopName;
        input.paperWidth = shop ? int(shop->paperWidth) : 80;
        input.printedAt = localNow();
        // Shift 12 gives "Shift-12-Z" when closing and "Shift-12-X" in the middle of the shift.
        const QString jobName = QStringLiteral("Shift-%1-%2")
                                    .arg(input.summary.shift.id)
                                    .arg(closing ? QStringLiteral("Z") : QStringLiteral("X"));
        std::function<PackedBitmap()> draw = [input] { return shiftReportBitmap(input); };
        co_await deliver(std::move(draw), input.paperWidth, jobName, PrinterTarget::Station::Receipt);
        co_return succeeded(QString::fromUtf8(ScreenTexts::kPrinted).arg(shiftReportTitle(closing)));
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QCoro::Task<PrintResult> PrintService::printTestReceipt(std::optional<ShopSettings> shop) const
{
    try {
        ReceiptInput input = testReceiptSample();
        // Applied after the sample is loaded so that the shop's values win, while the sample keeps
        // its order lines and amounts.
        applyShop(input, shop);
        std::function<PackedBitmap()> draw = [receipt = m_drawing.receipt, input] { return receipt(input); };
        co_await deliver(std::move(draw), input.paperWidth, QStringLiteral("TestReceipt"),
                         PrinterTarget::Station::Receipt);
        co_return succeeded(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ພິມທົດສອບສຳເລັດ")));
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

QCoro::Task<QStringList> PrintService::installedPrinters() const
{
    // The local copy keeps the spooler alive while the coroutine is suspended, even if the service
    // is destroyed meanwhile.
    const std::shared_ptr<const platform::Spooler> spooler = m_roads.spooler;
    co_return co_await spooler->installedPrinters();
}

QCoro::Task<bool> PrintService::deliver(std::function<PackedBitmap()> draw, int paperWidth, QString jobName,
                                        PrinterTarget::Station station) const
{
    // One snapshot of the settings serves the whole delivery, so a change saved while it is
    // drawing cannot mix two printers' settings.
    const PrinterTarget target{station, m_preferences->current()};
    const std::unique_ptr<PrinterTransport> road = choosePrinterRoad(target, m_roads);
    // Checked before drawing, so a job that cannot be sent fails without spending worker time.
    road->checkReady();
    const Drawn drawn = co_await drawOffThread(std::move(draw), road->protocol(), paperWidth);
    // Must come before the send: after a failure the stream is not a complete printout.
    if (drawn.error)
        std::rethrow_exception(drawn.error);
    // The road and the bytes live in this coroutine's frame, so both outlast the wait for the
    // send.
    co_await road->send(drawn.stream, std::move(jobName));
    co_return road->isReceiptPrinter();
}

} // namespace zolvo
