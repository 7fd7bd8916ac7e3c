// render: draw the test receipt or a sample ticket to a PNG file, exactly as it would print.
#include "command.h"
#include "printing/png_reader.h"
#include "printing/print_samples.h"
#include "printing/receipt_renderer.h"
#include "printing/ticket_renderer.h"
#include "services/input_bounds.h"
#include "utils/fonts.h"

#include <QImageReader>
#include <cmath>

namespace zolvo::tool {

namespace {

// The pictures a receipt prints are optional there, but a name given here must be a picture.
QString checkedPicture(const ParsedArgs& parsed, const QString& option)
{
    const QString path = parsed.value(option);
    if (path.isEmpty())
        return path;
    if (const QString problem = pictureFileProblem(path); !problem.isEmpty())
        throw UsageError(QStringLiteral("cannot read picture %1").arg(problem));
    // Decodes the whole picture just to prove that it can be read, then drops the result; the
    // receipt input gets only the path.
    QImageReader reader(path);
    if (reader.read().isNull())
        throw UsageError(QStringLiteral("cannot read picture %1: %2").arg(path, reader.errorString()));
    return path;
}

// "NAME;QTY;PRICE", split from the right so the name may hold ";".
OrderItem parseItem(const QString& text)
{
    // "Tea; iced;2;15000" splits into four parts: the last is the price, the one before it the
    // quantity, and the first two are joined again as the name "Tea; iced".
    const QStringList parts = text.split(u';');
    bool qtyOk = false;
    bool priceOk = false;
    OrderItem line;
    // With fewer than three parts both flags stay false, so the check below rejects the text
    // without a separate case.
    if (parts.size() >= 3) {
        line.quantity = parts[parts.size() - 2].trimmed().toLongLong(&qtyOk);
        line.priceSnapshot = parts.last().trimmed().toDouble(&priceOk);
        line.nameLaoSnapshot = parts.mid(0, parts.size() - 2).join(u';');
    }
    // The bounds the program keeps for what it sells: no nan, infinity or 1e300 as a price, no
    // receipt metres long.
    if (!qtyOk || !priceOk || line.quantity < 1 || line.quantity > InputBounds::kMaxQuantity ||
        !std::isfinite(line.priceSnapshot) || line.priceSnapshot < 0 ||
        line.priceSnapshot > InputBounds::kMaxAmount || line.nameLaoSnapshot.isEmpty() ||
        line.nameLaoSnapshot.size() > InputBounds::kMaxNameChars)
        throw UsageError(QStringLiteral("--item wants \"NAME;QTY;PRICE\" (a name of at most %1 characters, a "
                                        "quantity from 1 to %2, a price from 0 to %3), got \"%4\"")
                             .arg(InputBounds::kMaxNameChars)
                             .arg(InputBounds::kMaxQuantity)
                             .arg(qint64(InputBounds::kMaxAmount))
                             .arg(text.left(80)));
    // The length limit was applied to the name as typed, before this step. Both name fields then
    // hold the same text, as the option has room for one name only.
    line.nameLaoSnapshot = InputBounds::singleLine(line.nameLaoSnapshot);
    line.nameSnapshot = line.nameLaoSnapshot;
    return line;
}

// Starts from the built-in sample and overwrites or extends it with the options, so a call without
// any still gives a full receipt. Every bad value throws UsageError before the drawing in the last
// line.
QByteArray renderTestReceipt(const ParsedArgs& parsed)
{
    ReceiptInput in = testReceiptSample();
    // Counted before anything is parsed or drawn: thousands of lines make a receipt metres long
    // and take a gigabyte to draw.
    const QStringList items = parsed.values(QStringLiteral("--item"));
    // The sample's own lines count towards the limit, because the items are appended to them and
    // do not replace them.
    if (in.lines.size() + items.size() > InputBounds::kMaxOrderLines)
        throw UsageError(
            QStringLiteral("a receipt takes at most %1 lines: the sample's %2 and %3 --item make %4")
                .arg(InputBounds::kMaxOrderLines)
                .arg(in.lines.size())
                .arg(items.size())
                .arg(in.lines.size() + items.size()));
    // The wide range only turns away text and absurd numbers; the next line holds the real rule.
    // Without the option the width is 80.
    in.paperWidth = int(parsed.integer(QStringLiteral("--paper"), 80, 0, 1000));
    if (in.paperWidth != 58 && in.paperWidth != 76 && in.paperWidth != 80)
        throw UsageError(QStringLiteral("--paper must be 58, 76 or 80"));
    in.vatEnabled = parsed.has(QStringLiteral("--vat"));
    // Both rates are 0 when their option is absent, whatever the sample holds.
    in.usdRate = parsed.integer(QStringLiteral("--usd"), 0, 0, 1'000'000'000);
    in.thbRate = parsed.integer(QStringLiteral("--thb"), 0, 0, 1'000'000'000);
    in.logoPath = checkedPicture(parsed, QStringLiteral("--logo"));
    in.qrPath = checkedPicture(parsed, QStringLiteral("--qr"));
    // Shared by the three text options: checks the length first, then passes the text through
    // singleLine. The fallback takes the same path as a typed value.
    const auto oneLine = [&parsed](const QString& option, const QString& fallback) {
        const QString text = parsed.value(option, fallback);
        if (text.size() > InputBounds::kMaxNameChars)
            throw UsageError(
                QStringLiteral("%1 takes at most %2 characters").arg(option).arg(InputBounds::kMaxNameChars));
        return InputBounds::singleLine(text);
    };
    in.shopName = oneLine(QStringLiteral("--shop"), in.shopName);
    // Unlike the shop name, phone and WhatsApp fall back to empty text, so these fields are filled
    // only when the caller gives them.
    in.phone = oneLine(QStringLiteral("--phone"), QString());
    in.whatsapp = oneLine(QStringLiteral("--whatsapp"), QString());
    for (const QString& item : items)
        in.lines.append(parseItem(item));
    if (parsed.has(QStringLiteral("--share"))) {
        // "INDEX/COUNT;AMOUNT": one guest's share of a split bill under the total.
        const QString share = parsed.value(QStringLiteral("--share"), QString());
        const QStringList parts = share.split(u';');
        // value(i) returns an empty string for a missing part, so short input fails the number
        // conversions below instead of reading past the list. "2/3;36666" gives index 2, count 3
        // and amount 36666.
        const QStringList place = parts.value(0).split(u'/');
        bool amountOk = false;
        bool indexOk = false;
        bool countOk = false;
        const qint64 amount = parts.value(1).toLongLong(&amountOk);
        const int index = place.value(0).toInt(&indexOk);
        const int count = place.value(1).toInt(&countOk);
        // The size tests catch surplus parts, which the conversions would miss: in "2/3;100;5" the
        // first two parts are valid by themselves. The rest keeps 1 <= index <= count <= 99.
        if (parts.size() != 2 || place.size() != 2 || !amountOk || !indexOk || !countOk || index < 1 ||
            count < index || count > 99 || amount < 0 || amount > 1'000'000'000'000)
            throw UsageError(QStringLiteral("--share wants \"INDEX/COUNT;AMOUNT\", e.g. \"2/3;36666\""));
        in.shareLabel = QStringLiteral("ສ່ວນທີ %1/%2").arg(index).arg(count);
        in.shareAmount = amount;
    }
    return buildReceiptBitmap(in);
}

} // namespace

// Settles which printout is wanted and which options fit it, loads the fonts, draws into memory
// and writes the file last, so an error on the way leaves no new output.
int runRender(const QStringList& args)
{
    const ParsedArgs parsed(args,
                            {QStringLiteral("-o"), QStringLiteral("--paper"), QStringLiteral("--usd"),
                             QStringLiteral("--thb"), QStringLiteral("--logo"), QStringLiteral("--qr"),
                             QStringLiteral("--shop"), QStringLiteral("--phone"),
                             QStringLiteral("--whatsapp"), QStringLiteral("--item"),
                             QStringLiteral("--share")},
                            {QStringLiteral("--vat")});
    parsed.expectPositionals(
        1, QStringLiteral("one of test-receipt, kitchen-sample, counter-sample, move-note-sample"));
    const QString what = parsed.positionals().first();
    const QString out = parsed.required(QStringLiteral("-o"));

    const bool receipt = what == u"test-receipt";
    if (!receipt && what != u"kitchen-sample" && what != u"counter-sample" && what != u"move-note-sample")
        throw UsageError(QStringLiteral("unknown printout \"%1\"").arg(what));
    // The parser accepts the receipt options for every printout, so they are refused here rather
    // than silently ignored. The list repeats all options given to the parser except -o; a new
    // receipt option belongs in both.
    for (const char* option : {"--paper", "--vat", "--usd", "--thb", "--logo", "--qr", "--shop", "--phone",
                               "--whatsapp", "--item", "--share"}) {
        if (!receipt && parsed.has(QLatin1String(option)))
            throw UsageError(QStringLiteral("%1 is for test-receipt only").arg(QLatin1String(option)));
    }
    // Has to come before any of the drawing calls below. A failure here is not the caller's
    // mistake, hence CommandFailed and exit code 1.
    if (!registerEmbeddedFonts())
        throw CommandFailed(QStringLiteral("the embedded Lao font could not be loaded"));

    QByteArray png;
    if (receipt) {
        png = renderTestReceipt(parsed);
    } else if (what == u"move-note-sample") {
        // The note takes only the number and creation time from the sample order; its other two
        // values are fixed here.
        const Order order = ticketSampleOrder();
        png = buildMoveNoteBitmap(
            {QStringLiteral("2"), QStringLiteral("5"), {order.orderNumber}, order.createdAt});
    } else {
        const Order order = ticketSampleOrder();
        // The station name and the ticket builder are chosen together, so each ticket is built
        // from the lines picked for its own station. The earlier check of the printout name leaves
        // only counter-sample for the second branch.
        png = what == u"kitchen-sample"
                  ? buildKitchenTicketBitmap(stationLines(order, QStringLiteral("kitchen")), order)
                  : buildCounterTicketBitmap(stationLines(order, QStringLiteral("counter")), order);
    }
    writeOutputFile(out, png);
    return kExitOk;
}

} // namespace zolvo::tool
