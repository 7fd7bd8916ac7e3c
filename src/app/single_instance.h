#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace zolvo {

namespace platform {
class ProcessLock;
}

/// One program per data folder: a lock beside the database, taken before the start-up log or
/// the database is touched and held until the process ends (zolvo-db restore refuses while it
/// is held). The operating system holds it for the live process only, so a program that crashed
/// or was killed never keeps the next start out.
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

    /// Once the lock is ours: listens, on this machine only, for a second start on the same data
    /// folder, and brings this program's window forward when one asks (by default
    /// bringWindowsForward()). False when the channel cannot be opened (the program goes on).
    bool listenForOtherStarts(std::function<void()> bringForward = &SingleInstance::bringWindowsForward);
    /// Asks the program holding the data folder to bring its window forward; true when it got the
    /// request.
    bool askTheOtherToShow() const;
    /// Shows, raises and activates every visible top-level window (a minimised one is restored).
    static void bringWindowsForward();
    /// The local channel's name: one per data folder (its lock file), for this user only.
    static QString channelName(const QString& lockPath);

    // Said before the data folder, and so the chosen language, is known: Lao, the shop's language.
    static inline const QString kAlreadyRunningMessage = QStringLiteral( // i18n: lao-only
        "Zolvo Lite ເປີດຢູ່ແລ້ວໃນເຄື່ອງນີ້ (ຫຼື ກຳລັງປິດ). ໃຊ້ໜ້າຕ່າງທີ່ເປີດຢູ່ແລ້ວ; ຖ້າມັນກຳລັງປິດ, "
        "ໂປຣແກຣມຈະເປີດເອງເມື່ອມັນປິດແລ້ວ. ກົດ \"ຕົກລົງ\" ເພື່ອປິດອັນນີ້ໂດຍບໍ່ບັນທຶກຫຍັງ."); // i18n: lao-only
    /// How long a second start waits for the first to take its request.
    static constexpr int kAskMs = 1000;
    /// How often the lock is tried again while the other program closes.
    static constexpr int kRetryMs = 250;
    /// The exit code of a refused second start.
    static constexpr int kAlreadyRunningExitCode = 3;

private:
    std::unique_ptr<platform::ProcessLock> m_lock;
    QString m_lockPath;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace zolvo
