/*
 * Puts a SQLite VFS in front of the default one and simulates losing power in the middle of a
 * chosen write, truncation or sync. Changes to the database, its log and journals wait in a
 * per-file list, which reads and size queries overlay on the real file. A sync or close applies
 * the list; a cut drops it, or part of it when tearing is on. One process-wide state drives all
 * files. Those open at the cut stay dead even after powerOn(), so databases must be reopened.
 */
#include "power_cut_disk.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace zolvo::testing {

namespace {

// One write or truncation not yet synced.
struct PendingOp
{
    sqlite3_int64 offset = 0; // a truncation's new size
    std::vector<unsigned char> data;
    bool truncate = false;
};

struct FileState
{
    bool buffered = false; // the database, its log and journals; temporary files go straight through
    bool dead = false;
    std::vector<PendingOp> pending;
};

// base must stay first, because C() casts SQLite's pointer straight to this type. The real layer's
// file object follows in the same allocation, which install() sizes through szOsFile.
struct CutFile
{
    sqlite3_file base;
    FileState* state;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

struct Disk
{
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    int countdown = 0;
    bool tear = false;
    bool cut = false;
    std::function<void()> onCut;
    std::mt19937 random{1};
    long long dropped = 0;
};

Disk& disk()
{
    static Disk d;
    return d;
}

CutFile* C(sqlite3_file* f)
{
    return reinterpret_cast<CutFile*>(f);
}

int applyOp(sqlite3_file* real, const PendingOp& op, size_t bytes)
{
    if (op.truncate)
        return real->pMethods->xTruncate(real, op.offset);
    return real->pMethods->xWrite(real, op.data.data(), int(bytes), op.offset);
}

int flush(CutFile* f)
{
    for (const PendingOp& op : f->state->pending)
        if (const int rc = applyOp(f->real(), op, op.data.size()); rc != SQLITE_OK)
            return rc;
    f->state->pending.clear();
    return SQLITE_OK;
}

std::set<CutFile*>& openFiles()
{
    static std::set<CutFile*> files;
    return files;
}

void cutNow()
{
    Disk& d = disk();
    // Set before the callback runs, so tick() cannot trigger a second cut from inside it.
    d.cut = true;
    // Files written outside SQLite are frozen first: nothing of the dying process runs after this.
    if (d.onCut)
        d.onCut();
    for (CutFile* f : openFiles()) {
        FileState& s = *f->state;
        s.dead = true;
        if (!s.buffered)
            continue;
        // With tearing off nothing is applied. With it on and 5 operations pending, a draw of 2
        // applies operations 0 and 1 whole, may apply part of operation 2, and adds 3 to dropped,
        // so a torn write counts as dropped too.
        size_t through = 0;
        if (d.tear && !s.pending.empty()) {
            // The cache wrote back in order and stopped somewhere inside the last write it began.
            through = std::uniform_int_distribution<size_t>(0, s.pending.size() - 1)(d.random);
            for (size_t i = 0; i < through; ++i)
                applyOp(f->real(), s.pending[i], s.pending[i].data.size());
            const PendingOp& last = s.pending[through];
            // A 4096-byte write has 8 sectors, so between 512 and 3584 of its bytes survive. A
            // truncation, or a write of 512 bytes or fewer, is lost whole.
            if (!last.truncate && last.data.size() > 512) {
                const size_t sectors = last.data.size() / 512;
                const size_t kept = 512 * std::uniform_int_distribution<size_t>(1, sectors - 1)(d.random);
                applyOp(f->real(), last, kept);
            }
        }
        d.dropped += static_cast<long long>(s.pending.size() - through);
        s.pending.clear();
    }
}

// True when this call is the one the power goes off in.
bool tick()
{
    Disk& d = disk();
    // A countdown of 3 lets two calls pass and cuts in the third. After a cut, or with nothing
    // armed, it stands still.
    if (d.cut || d.countdown <= 0 || --d.countdown > 0)
        return false;
    cutNow();
    return true;
}

int xClose(sqlite3_file* f)
{
    CutFile* file = C(f);
    if (!file->state->dead)
        flush(file); // closed with the power on: the cache reaches the disk later anyway
    // Taken out of the set before the state is freed, since cutNow() dereferences the state of
    // every entry.
    openFiles().erase(file);
    delete file->state;
    file->state = nullptr;
    return file->real()->pMethods->xClose(file->real());
}

int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    CutFile* file = C(f);
    FileState& s = *file->state;
    if (s.dead)
        return SQLITE_IOERR_READ;
    int rc = file->real()->pMethods->xRead(file->real(), buffer, amount, offset);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return rc;
    if (s.pending.empty())
        return rc;
    sqlite3_int64 size = 0;
    file->real()->pMethods->xFileSize(file->real(), &size);
    auto* out = static_cast<unsigned char*>(buffer);
    const sqlite3_int64 end = offset + amount;
    // Replays the held operations in order over what the real file returned, tracking the logical
    // size. Reading 4096 bytes at 0 with a truncation to 1000 held zeroes bytes 1000 to 4095 and
    // sets size to 1000; a later held write may fill them again.
    for (const PendingOp& op : s.pending) {
        if (op.truncate) {
            if (op.offset < end)
                std::memset(out + std::max<sqlite3_int64>(0, op.offset - offset), 0,
                            size_t(end - std::max(offset, op.offset)));
            size = op.offset;
            continue;
        }
        const sqlite3_int64 opEnd = op.offset + sqlite3_int64(op.data.size());
        const sqlite3_int64 from = std::max(offset, op.offset);
        const sqlite3_int64 to = std::min(end, opEnd);
        if (from < to)
            std::memcpy(out + (from - offset), op.data.data() + (from - op.offset), size_t(to - from));
        size = std::max(size, opEnd);
    }
    // The logical size decides, not the real layer's result. With 4096 real bytes and a held write
    // at 8192 to 12287, reading 4096 bytes at 4096 returns zeros and SQLITE_OK, as the gap lies
    // inside the file.
    if (size >= end)
        return SQLITE_OK;
    std::memset(out + std::max<sqlite3_int64>(0, size - offset), 0, size_t(end - std::max(offset, size)));
    return SQLITE_IOERR_SHORT_READ;
}

int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    CutFile* file = C(f);
    // The call that triggers the cut fails and its own data is never queued. A dead file returns
    // before tick(), so it does not use up the countdown.
    if (file->state->dead || tick())
        return SQLITE_IOERR_WRITE;
    if (!file->state->buffered)
        return file->real()->pMethods->xWrite(file->real(), buffer, amount, offset);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // The bytes are copied because SQLite may reuse its buffer once this call returns.
    file->state->pending.push_back(PendingOp{offset, {bytes, bytes + amount}, false});
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    CutFile* file = C(f);
    if (file->state->dead || tick())
        return SQLITE_IOERR_TRUNCATE;
    if (!file->state->buffered)
        return file->real()->pMethods->xTruncate(file->real(), size);
    file->state->pending.push_back(PendingOp{size, {}, true});
    return SQLITE_OK;
}

int xSync(sqlite3_file* f, int)
{
    CutFile* file = C(f);
    // A cut here comes before the flush, so the writes this sync would have saved are lost or
    // torn.
    if (file->state->dead || tick())
        return SQLITE_IOERR_FSYNC;
    // What reached the real file counts as on the platter; its own fsync would only slow the test.
    return flush(file);
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    CutFile* file = C(f);
    if (file->state->dead)
        return SQLITE_IOERR_FSTAT;
    const int rc = file->real()->pMethods->xFileSize(file->real(), size);
    if (rc != SQLITE_OK)
        return rc;
    // Order matters: with 4096 real bytes, a held write ending at 12288 gives 12288, and a
    // truncation to 8192 after it gives 8192.
    for (const PendingOp& op : file->state->pending)
        *size = op.truncate ? op.offset : std::max(*size, op.offset + sqlite3_int64(op.data.size()));
    return SQLITE_OK;
}

// Locks are passed on even for a dead file, so a connection left over from the cut can still
// release them.
int xLock(sqlite3_file* f, int level)
{
    return C(f)->real()->pMethods->xLock(C(f)->real(), level);
}
int xUnlock(sqlite3_file* f, int level)
{
    return C(f)->real()->pMethods->xUnlock(C(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return C(f)->real()->pMethods->xCheckReservedLock(C(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return C(f)->real()->pMethods->xFileControl(C(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return C(f)->real()->pMethods->xSectorSize(C(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return C(f)->real()->pMethods->xDeviceCharacteristics(C(f)->real());
}
// The shared-memory index is rebuilt from the log by the first connection after a restart, so it
// is left to the real layer.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return C(f)->real()->pMethods->xShmMap(C(f)->real(), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return C(f)->real()->pMethods->xShmLock(C(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    C(f)->real()->pMethods->xShmBarrier(C(f)->real());
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return C(f)->real()->pMethods->xShmUnmap(C(f)->real(), deleteFlag);
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags)
{
    Disk& d = disk();
    CutFile* file = C(out);
    // SQLite calls xClose only when pMethods is set, so it stays null until there is a state and a
    // real file to close.
    file->base.pMethods = nullptr;
    if (d.cut)
        return SQLITE_CANTOPEN;
    const int rc = d.real->xOpen(d.real, name, file->real(), flags, outFlags);
    if (!file->real()->pMethods)
        return rc;
    file->state = new FileState;
    file->state->buffered = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL |
                                      SQLITE_OPEN_SUPER_JOURNAL)) != 0;
    file->base.pMethods = &d.methods;
    openFiles().insert(file);
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // Deletions take effect at once: they are neither held back nor counted by tick().
    Disk& d = disk();
    if (d.cut)
        return SQLITE_IOERR_DELETE;
    return d.real->xDelete(d.real, name, syncDir);
}

} // namespace

void PowerCutDisk::install()
{
    Disk& d = disk();
    // Once registered as the default, this VFS is what sqlite3_vfs_find(nullptr) would return, so
    // a second pass would make it wrap itself.
    if (d.real)
        return;
    d.real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real layer's remaining entry points and its private data.
    d.vfs = *d.real;
    d.vfs.zName = "zolvo-power-cut";
    d.vfs.szOsFile = int(sizeof(CutFile)) + d.real->szOsFile;
    d.vfs.xOpen = &xOpen;
    d.vfs.xDelete = &xDelete;
    // Version 2: shared memory, but no memory-mapped reads that would bypass the held writes.
    d.methods = {2,
                 &xClose,
                 &xRead,
                 &xWrite,
                 &xTruncate,
                 &xSync,
                 &xFileSize,
                 &xLock,
                 &xUnlock,
                 &xCheckReservedLock,
                 &xFileControl,
                 &xSectorSize,
                 &xDeviceCharacteristics,
                 &xShmMap,
                 &xShmLock,
                 &xShmBarrier,
                 &xShmUnmap,
                 nullptr,
                 nullptr};
    sqlite3_vfs_register(&d.vfs, 1);
}

// The count covers writes, truncations and syncs on every live file, temporary ones included. 1
// cuts in the next such call and 0 disarms.
void PowerCutDisk::armAfter(int operations, bool tear)
{
    disk().countdown = operations;
    disk().tear = tear;
}

void PowerCutDisk::setOnCut(std::function<void()> onCut)
{
    disk().onCut = std::move(onCut);
}

bool PowerCutDisk::isCut()
{
    return disk().cut;
}

void PowerCutDisk::powerOn()
{
    disk().cut = false;
    disk().countdown = 0;
}

// Also restarts the count of dropped writes, which powerOn() and armAfter() leave alone.
void PowerCutDisk::seed(unsigned value)
{
    disk().random.seed(value);
    disk().dropped = 0;
}

long long PowerCutDisk::droppedWrites()
{
    return disk().dropped;
}

} // namespace zolvo::testing
