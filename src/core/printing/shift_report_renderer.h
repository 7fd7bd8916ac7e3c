#pragma once

#include "models/shift.h"
#include "printing/bw_bitmap.h"
#include "printing/print_canvas.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zolvo {

/// Everything the X or Z report of a shift prints.
struct ShiftReportInput
{
    ShiftSummary summary;
    bool closing = false; // Z (at the close, with the count) rather than X (mid-shift)
    QString shopName;
    int paperWidth = 80; // mm
    QDateTime printedAt;
};

/// The names of a shift's cash lines, the same on paper and on screen.
namespace ShiftReportLabels {
inline const QString kStarting = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນເລີ່ມຕົ້ນ"));
inline const QString kCashReceived = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນສົດທີ່ຮັບ"));
inline const QString kChange = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນທອນ"));
inline const QString kPaidIn = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເອົາເງິນເຂົ້າ"));
inline const QString kPaidOut = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເອົາເງິນອອກ"));
inline const QString kExpected = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນທີ່ຄວນມີ"));
inline const QString kCounted = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເງິນທີ່ນັບໄດ້"));
inline const QString kDifference = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ສ່ວນຕ່າງ"));
} // namespace ShiftReportLabels

/// "ລາຍງານ X" or "ລາຍງານ Z".
QString shiftReportTitle(bool closing);
/// An amount with its sign, as differences and the drawer's ins and outs show: "+2,000 ກີບ",
/// "-5,000 ກີບ", and "0 ກີບ" without one.
QString signedCurrency(double amount);

/// The report drawn on its canvas, before thresholding.
DrawnCanvas drawShiftReportCanvas(const ShiftReportInput& input);
/// The report packed one bit a dot, as the encoders take it.
PackedBitmap shiftReportBitmap(const ShiftReportInput& input);
/// The report as PNG bytes (pure black and white), for a file.
QByteArray buildShiftReportBitmap(const ShiftReportInput& input);

} // namespace zolvo
