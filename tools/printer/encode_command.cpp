// encode: turn a black-and-white printout PNG into the bytes a printer executes.
#include "command.h"
#include "printing/raster_encoder.h"
#include "utils/errors.h"

namespace zolvo::tool {

// Checks the arguments fully before reading the input, and writes only once the whole stream is in
// memory, so a failed conversion leaves the output path untouched.
int runEncode(const QStringList& args)
{
    const ParsedArgs parsed(args, {QStringLiteral("-o"), QStringLiteral("--paper")});
    parsed.expectPositionals(2, QStringLiteral("escpos|tspl IN.png"));
    const QString protocol = parsed.positionals().at(0);
    const QString in = parsed.positionals().at(1);
    const QString out = parsed.required(QStringLiteral("-o"));

    if (protocol != u"escpos" && protocol != u"tspl")
        throw UsageError(QStringLiteral("unknown protocol \"%1\"; use escpos or tspl").arg(protocol));
    if (protocol == u"escpos" && parsed.has(QStringLiteral("--paper")))
        throw UsageError(QStringLiteral("--paper is for tspl only"));
    // The fallback -1 lies outside the accepted 1 to 1000, so a negative paper below can only mean
    // that the option was absent; a typed -1 already fails inside integer().
    const int paper = protocol == u"tspl" ? int(parsed.integer(QStringLiteral("--paper"), -1, 1, 1000)) : 0;
    if (protocol == u"tspl" && paper < 0)
        throw UsageError(QStringLiteral("--paper is required for tspl"));

    // The same road a print job takes: picture bytes straight into the encoder.
    const QByteArray picture = readInputFile(in);
    QByteArray stream;
    try {
        stream = protocol == u"escpos" ? pngToEscposRaster(picture) : pngToTsplBytes(picture, paper);
    } catch (const ArgumentError& e) {
        // Only ArgumentError is blamed on the input and ends with exit code 2; other exceptions
        // pass through to main, which returns 1.
        throw UsageError(QStringLiteral("%1 is not a picture: %2").arg(in, e.message()));
    }
    writeOutputFile(out, stream);
    return kExitOk;
}

} // namespace zolvo::tool
