#pragma once

#include <QCoreApplication>
#include <QString>

namespace zolvo {

/// The core's texts in the screens' language. The core speaks Lao everywhere: printouts, the
/// waiter page, CSV files and tests see its texts as written. Its sentences that reach a screen
/// are marked for translation in the "zolvo::Core" context, and the screens pass what they show
/// through translated(), which finds them in the installed catalogue (none for Lao: unchanged).
class ScreenTexts
{
public:
    static constexpr const char* kContext = "zolvo::Core";

    // The sentences that carry a value: a screen finds them again by their fixed parts.
    static constexpr const char* kQuantityLimit = QT_TRANSLATE_NOOP("zolvo::Core", "ຈຳນວນຕໍ່ລາຍການບໍ່ເກີນ %1");
    static constexpr const char* kSplitQuantity =
        QT_TRANSLATE_NOOP("zolvo::Core", "ຈຳນວນທີ່ແຍກຕ້ອງຢູ່ລະຫວ່າງ 1 ຫາ %1");
    static constexpr const char* kNothingToMove = QT_TRANSLATE_NOOP("zolvo::Core", "ໂຕະ %1 ບໍ່ມີອໍເດີທີ່ຍັງບໍ່ຊຳລະ");
    static constexpr const char* kNotPending =
        QT_TRANSLATE_NOOP("zolvo::Core", "ອໍເດີນີ້ບໍ່ໄດ້ຢູ່ໃນສະຖານະລໍຖ້າ (%1), ຍົກເລີກລາຍການບໍ່ໄດ້");
    static constexpr const char* kDeleteTableRefused =
        QT_TRANSLATE_NOOP("zolvo::Core", "ລົບໂຕະ %1 ບໍ່ໄດ້: ຍັງມີອໍເດີ %2 ທີ່ລໍຖ້າຊຳລະ");
    static constexpr const char* kCloseTableRefused =
        QT_TRANSLATE_NOOP("zolvo::Core", "ປິດໂຕະ %1 ບໍ່ໄດ້: ຍັງມີອໍເດີ %2 ທີ່ລໍຖ້າຊຳລະ");
    static constexpr const char* kTooLong = QT_TRANSLATE_NOOP("zolvo::Core", "%1 ຍາວເກີນໄປ: ບໍ່ເກີນ %2 ຕົວອັກສອນ");
    static constexpr const char* kAmountRange = QT_TRANSLATE_NOOP("zolvo::Core", "%1 ຕ້ອງຢູ່ລະຫວ່າງ 0 ຫາ %2 ກີບ");
    static constexpr const char* kPasswordTooLong =
        QT_TRANSLATE_NOOP("zolvo::Core", "ລະຫັດຜ່ານຍາວເກີນ %1 ຕົວອັກສອນ");
    static constexpr const char* kPrinted = QT_TRANSLATE_NOOP("zolvo::Core", "ພິມ%1 ສຳເລັດ");
    static constexpr const char* kTable = QT_TRANSLATE_NOOP("zolvo::Core", "ໂຕະ %1");
    static constexpr const char* kBy = QT_TRANSLATE_NOOP("zolvo::Core", "ໂດຍ %1");

    /// `text` in the screens' language: a marked sentence as a whole, a sentence with values by
    /// its fixed parts (the values translated when they are marked texts themselves), and joined
    /// texts ("A — B", "A: B", "A / B", "A · B", lines) part by part. Anything else is unchanged.
    static QString translated(const QString& text);
};

} // namespace zolvo
