#pragma once

#include <QCoreApplication>
#include <QString>

namespace zolvo {

/// Turns the technical text of a failure (SQLite's messages, the system's English file errors,
/// "Exception: " prefixes) into a Lao sentence a cashier or owner can act on: what happened and
/// what to do. Our own Lao messages pass through unchanged. Whenever a text is replaced, the
/// original goes to the log (category "zolvo.errors"), so nothing is lost for whoever debugs it.
/// The sentences are Lao and marked for translation: the screens show them through
/// ScreenTexts::translated, which also keeps the comparisons here (and callers') on the Lao texts.
class ReadableErrors
{
public:
    static inline const QString kDuplicateTableNumber =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເລກໂຕະນີ້ມີແລ້ວ ກະລຸນາໃຊ້ເລກອື່ນ"));
    static inline const QString kDuplicateUsername =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຊື່ຜູ້ໃຊ້ນີ້ມີແລ້ວ ກະລຸນາໃຊ້ຊື່ອື່ນ"));
    static inline const QString kDuplicateValue =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຂໍ້ມູນນີ້ມີແລ້ວ ກະລຸນາໃຊ້ຄ່າອື່ນ"));
    static inline const QString kMissingValue =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຂໍ້ມູນບໍ່ຄົບ ກະລຸນາກວດຊ່ອງທີ່ຕ້ອງໃສ່"));
    static inline const QString kStillInUse =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ລາຍການນີ້ຍັງຖືກໃຊ້ຢູ່ໃນອໍເດີ ຈຶ່ງລຶບບໍ່ໄດ້ ກະລຸນາປິດໃຊ້ງານແທນ"));
    static inline const QString kDatabaseBusy =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຖານຂໍ້ມູນກຳລັງຫຍຸ້ງ ກະລຸນາລອງໃໝ່ອີກຄັ້ງ"));
    static inline const QString kDiskFull = QStringLiteral(QT_TRANSLATE_NOOP(
        "zolvo::Core",
        "ບ່ອນເກັບຂໍ້ມູນໃນເຄື່ອງເຕັມ ຈຶ່ງບັນທຶກບໍ່ໄດ້ (ລາຍການນີ້ຍັງບໍ່ໄດ້ບັນທຶກ). ກະລຸນາແຈ້ງເຈົ້າຂອງຮ້ານ ໃຫ້ລຶບໄຟລ໌ທີ່ບໍ່ໃຊ້ອອກຈາກເຄື່ອງ ແລ້ວລອງໃໝ່"));
    static inline const QString kCannotWrite = QStringLiteral(
        QT_TRANSLATE_NOOP("zolvo::Core", "ບັນທຶກລົງເຄື່ອງບໍ່ໄດ້ ກະລຸນາປິດແລ້ວເປີດໂປຣແກຣມຄືນ ຖ້າຍັງບໍ່ໄດ້ ໃຫ້ຕິດຕໍ່ຜູ້ດູແລ"));
    static inline const QString kPictureNotCopied =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ບັນທຶກຮູບບໍ່ໄດ້ ກະລຸນາເລືອກຮູບອື່ນ ຫຼື ກວດເບິ່ງບ່ອນເກັບຂໍ້ມູນ"));
    static inline const QString kFolderProblem = QStringLiteral(
        QT_TRANSLATE_NOOP("zolvo::Core", "ສ້າງໂຟນເດີເກັບໄຟລ໌ບໍ່ໄດ້ ກະລຸນາກວດເບິ່ງບ່ອນເກັບຂໍ້ມູນຂອງເຄື່ອງ ແລ້ວລອງໃໝ່"));
    static inline const QString kFileProblem =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ກະລຸນາກວດເບິ່ງໄຟລ໌ ຫຼື ໂຟນເດີ ແລ້ວລອງໃໝ່"));
    static inline const QString kPrintFailed = QStringLiteral(
        QT_TRANSLATE_NOOP("zolvo::Core", "ພິມບໍ່ອອກ ກະລຸນາກວດວ່າເຄື່ອງພິມເປີດຢູ່ ມີເຈ້ຍ ແລະ ຕໍ່ສາຍແລ້ວ ແລ້ວລອງໃໝ່"));
    static inline const QString kServerLost = QStringLiteral(
        QT_TRANSLATE_NOOP("zolvo::Core", "ຂາດການເຊື່ອມຕໍ່ກັບເຊີບເວີຖານຂໍ້ມູນ ກະລຸນາລໍຖ້າໃຫ້ເຊື່ອມຕໍ່ຄືນ ແລ້ວລອງໃໝ່"));
    static inline const QString kUnexpected =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ເກີດຂໍ້ຜິດພາດ ກະລຸນາລອງໃໝ່ອີກຄັ້ງ"));

    /// The sentence to show for `technical`; logs `technical` when the two differ.
    static QString forScreen(const QString& technical);
    /// The same for whatever exception was caught.
    static QString forScreen(const std::exception& error);
    /// The error's own text, for the screens that show the engine's reason as it is — except a lost
    /// server link, which is said in words (kServerLost): the library's text means nothing there.
    static QString ownTextOrLostLink(const std::exception& error);
};

} // namespace zolvo
