// A disk whose power can be cut: a layer over SQLite's own file layer that keeps every write made
// since a file's last sync in memory (as a disk's write cache does) and only hands it to the real
// file at the sync. A cut drops what is still held — or, when tearing, lets the first part of it
// through with the last write cut short — and from then on every read, write and sync of the
// files open at that moment fails, as for a process that lost its machine. What was synced stays.
#pragma once

#include <functional>
#include <random>

namespace zolvo::testing {

class PowerCutDisk
{
public:
    /// Makes the layer SQLite's default for every connection opened from now on (once per process).
    static void install();
    /// Cuts the power after this many more writes, truncations and syncs (0: never).
    static void armAfter(int operations, bool tear);
    /// Called at the moment of the cut, before anything of the dying process can run again
    /// (e.g. to keep a copy of files written outside SQLite, which the cut must also freeze).
    static void setOnCut(std::function<void()> onCut);
    /// True once the armed cut has happened, until powerOn().
    static bool isCut();
    /// The power is back: call after every connection of the cut moment has been closed.
    static void powerOn();
    /// Seeds where torn writes end and restarts the count of dropped writes.
    static void seed(unsigned value);
    /// Writes held at the moment of cuts so far that never reached the file (whole or in part).
    static long long droppedWrites();
};

} // namespace zolvo::testing
