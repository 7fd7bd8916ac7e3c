#include "program_help.h"

namespace zolvo {

// Sections as in a manual page: the build turns this text into zolvo-lite(1). Section titles
// start in the first column, paragraphs are indented by four, an item's text under its term by
// eight.
const ProgramInfo kZolvoLiteInfo = {
    "zolvo-lite",
    R"(NAME
    zolvo-lite - point of sale for a small Lao restaurant or café

SYNOPSIS
    zolvo-lite
    zolvo-lite --self-check
    zolvo-lite --help | --version

DESCRIPTION
    Zolvo Lite takes orders at the counter, keeps the tables' bills, takes payments, closes the
    cashier's shift, prints receipts and kitchen tickets, and keeps the shop's data in one local
    database file. It needs no internet: everything stays on this computer.

    On the first start the owner account "owner" gets the password given in
    ZOLVO_INITIAL_OWNER_PASSWORD; without it, the first screen asks for that password twice.

    One program runs per data folder: a second start on the same folder brings the first one's
    window forward, or goes on once the first has closed.

OPTIONS
    --self-check
        Load every screen, dialog and widget off-screen, on a throw-away data folder (the shop's
        data is never touched), and name each one that cannot load. Exit status 0 when all
        loaded, 1 otherwise.
    --help, -h
        Show this text and exit.
    --version
        Show the version and exit.

ENVIRONMENT
    ZOLVO_INITIAL_OWNER_PASSWORD
        The password the owner account gets when the database is created.
    APPDATA, XDG_DATA_HOME
        Where the data folder is: $APPDATA/ZolvoOffline when APPDATA is set, else
        $XDG_DATA_HOME/ZolvoOffline, by default ~/.local/share/ZolvoOffline.
    QT_QPA_PLATFORM
        Qt's window system plugin; "offscreen" runs without a display.

FILES
    DATA stands for the data folder (see ENVIRONMENT).
    DATA/zolvo.db
        The shop's database (SQLite, write-ahead log), with zolvo.db-walid beside it.
    DATA/startup.log, DATA/startup-previous.log
        The start-up log of this run and of the run before.
    DATA/backups/
        The daily backups, checked after writing; the 30 newest are kept.
    DATA/logs/
        Print error logs, one a day.
    ~/.config/zolvo-lite/private/secret.key
        The key a remembered password is encrypted with (mode 0600, this user's only).

EXIT STATUS
    0
        The window was closed, or the program was stopped cleanly (SIGTERM, SIGHUP, SIGINT, the
        desktop session ending).
    1
        --self-check found a screen that cannot load.
    3
        Another Zolvo Lite was running on the same data folder and this start was dismissed.

SEE ALSO
    zolvo-db(1), zolvo-printer(1)
)",
};

} // namespace zolvo
