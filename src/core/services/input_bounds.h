#pragma once

#include <QString>

namespace zolvo {

/// The limits every stored price, name and note keeps, whichever screen or tool it came from:
/// an amount the receipt and the reports can show, a name that fits on a line of paper, and no
/// characters that turn the text after them around. Failures are ArgumentErrors in Lao.
class InputBounds
{
public:
    /// The highest price, discount or line amount in kip.
    static constexpr double kMaxAmount = 1'000'000'000;
    /// Names, numbers and other one-line fields, in characters.
    static constexpr qsizetype kMaxNameChars = 200;
    /// Notes, addresses and the receipt footer, in characters.
    static constexpr qsizetype kMaxNoteChars = 500;
    /// The most of one item on one order line.
    static constexpr qint64 kMaxQuantity = 10'000;
    /// The most lines one send of an order takes (a phone's send, a receipt the printer tool draws).
    static constexpr qsizetype kMaxOrderLines = 100;
    /// The largest figure a stored order, shift or day may hold: one line at the highest price
    /// and quantity. A stored number past it came from outside the program and is not used.
    static constexpr double kMaxStoredAmount = kMaxAmount * double(kMaxQuantity);

    /// `value` when it is a finite amount from 0 to kMaxAmount; throws otherwise.
    static double amount(double value,
                         const QString& what = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ລາຄາ")));
    /// One line: each run of line breaks becomes one space and direction overrides are removed
    /// (nothing else changes: callers trim where they always did); throws when longer than
    /// kMaxNameChars.
    static QString singleLine(const QString& text,
                              const QString& what = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຊື່")));
    /// Several lines: every line break becomes "\n" and direction overrides are removed; throws
    /// when longer than kMaxNoteChars.
    static QString
    multiLine(const QString& text,
              const QString& what = QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ໝາຍເຫດ")));
    /// The text without the characters that override or isolate the direction of what follows.
    static QString withoutDirectionOverrides(const QString& text);
};

} // namespace zolvo
