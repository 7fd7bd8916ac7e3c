#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace zolvo {

/// How much room the disk under the shop's file has left, against what the file needs to go on:
/// its log growing up to the next fold into the file, the fold itself, the day's backup copy.
/// Below the reserve the owner is warned while there is still time to act; below the floor no
/// new sale is taken, so SQLite never meets a full disk in the middle of service.
class StorageRoom
{
public:
    enum class Level
    {
        Enough,
        Low,     ///< below the reserve: the owner is told
        Critical ///< below the floor: new sales are refused
    };
    struct Reading
    {
        Level level = Level::Enough;
        qint64 available = -1; ///< bytes this user may still write there; -1 when unknown
        qint64 reserve = 0;
        qint64 floor = 0;
    };

    /// The disk under `dbPath` now. An unknown size (the folder is gone) reads as Enough: the
    /// writes themselves then say what is wrong.
    static Reading read(const QString& dbPath);
    /// The level for `available` bytes beside a file (and its log) of `databaseBytes`.
    static Reading levelFor(qint64 available, qint64 databaseBytes);
    /// The room a file of this size keeps for itself: its log up to the next fold (a few MB),
    /// with the fold's growth of the file.
    static qint64 floorFor(qint64 databaseBytes);
    /// A few times the file: a backup copy, the log, and days of sales still to come.
    static qint64 reserveFor(qint64 databaseBytes);
    /// A fixed floor in place of the computed one (nothing: computed again), for a test that
    /// must meet a disk that is really full.
    static void overrideFloor(std::optional<qint64> bytes);

    static inline const QString kNoRoomForSales = QStringLiteral(QT_TRANSLATE_NOOP(
        "zolvo::Core", "ບ່ອນເກັບຂໍ້ມູນໃນເຄື່ອງເກືອບເຕັມ ຈຶ່ງຮັບການຂາຍໃໝ່ບໍ່ໄດ້ (ການຂາຍທີ່ບັນທຶກແລ້ວຍັງຢູ່ຄົບ). ກະລຸນາແຈ້ງເຈົ້າຂອງຮ້ານ "
                       "ໃຫ້ລຶບໄຟລ໌ທີ່ບໍ່ໃຊ້ອອກຈາກເຄື່ອງ ແລ້ວລອງໃໝ່"));
    static inline const QString kRoomLow = QStringLiteral(QT_TRANSLATE_NOOP(
        "zolvo::Core", "ບ່ອນເກັບຂໍ້ມູນໃນເຄື່ອງເຫຼືອໜ້ອຍ (ຫວ່າງ %1 MB). ກະລຸນາລຶບໄຟລ໌ທີ່ບໍ່ໃຊ້ອອກ ກ່ອນທີ່ການຂາຍຈະບັນທຶກບໍ່ໄດ້"));
};

} // namespace zolvo
