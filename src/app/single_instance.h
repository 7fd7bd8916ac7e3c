#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace zolvo {

/// One program per data folder: a lock beside the database, taken before the start-up log or
/// the database is touched and held until the process ends (zolvo-db restore refuses while it
/// is held).
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// False only when another running Zolvo Lite holds the data folder. A folder that cannot
    /// be found or written is left to the start-up steps, which explain it.
    bool acquire();
    /// Tells the person in Lao that the program is already open (or still closing), on the
    /// console and in a small window, and waits: true once the other program has ended and the
    /// lock is ours (the start goes on), false when the person closed the window (nothing was
    /// written).
    bool waitForTheOther();

    static inline const QString kAlreadyRunningMessage =
        QStringLiteral("Zolvo Lite ເປີດຢູ່ແລ້ວໃນເຄື່ອງນີ້ (ຫຼື ກຳລັງປິດ). ໃຊ້ໜ້າຕ່າງທີ່ເປີດຢູ່ແລ້ວ; ຖ້າມັນກຳລັງປິດ, "
                       "ໂປຣແກຣມຈະເປີດເອງເມື່ອມັນປິດແລ້ວ. ກົດ \"ຕົກລົງ\" ເພື່ອປິດອັນນີ້ໂດຍບໍ່ບັນທຶກຫຍັງ.");
    /// How often the lock is tried again while the other program closes.
    static constexpr int kRetryMs = 250;
    /// The exit code of a refused second start.
    static constexpr int kAlreadyRunningExitCode = 3;

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace zolvo
