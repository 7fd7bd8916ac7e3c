#pragma once

#include <QFuture>
#include <QString>

namespace zolvo {

/// Which database this counter uses: the file in its data folder (the default), or the shop's
/// server that several counters share. Kept in the data folder ("server.ini") with the server's
/// password sealed the way the remembered sign-in keeps its own (per user; never in clear).
struct ServerSetting
{
    static inline const QString kFileName = QStringLiteral("server.ini");
    static inline const QString kAddressKey = QStringLiteral("database/address");
    static inline const QString kPasswordKey = QStringLiteral("database/password_protected");
    /// The command-line option of a first start; the password comes from kPasswordVariable.
    static inline const QString kOption = QStringLiteral("--server");
    static inline const char* kPasswordVariable = "ZOLVO_SERVER_PASSWORD";

    QString address;                 ///< "postgresql://user@host:port/dbname"; empty for the file
    QString password;                ///< opened; empty when none was kept or it cannot be opened here
    bool passwordUnreadable = false; ///< one was kept but this user on this PC cannot open it

    bool onServer() const { return !address.isEmpty(); }

    /// What the data folder says (the file when it says nothing).
    static ServerSetting load(const QString& dataFolder);
    /// Keeps the address and the sealed password; an empty address goes back to the file.
    /// Throws StateError when the password cannot be sealed or the file cannot be written.
    static void save(const QString& dataFolder, const ServerSetting& setting);

    /// The address as a person typed it, checked: "postgresql://" (or "postgres://"), a host and a
    /// database name. A password written into it moves to `password` (it is never kept in the
    /// address). Returns a Lao error text, empty when the address is usable.
    static QString parse(const QString& typed, ServerSetting& out);

    /// Tries the server on a worker thread: connects with the address and password, opens the
    /// shop's schema there (an empty database gets it) and answers with the server's version in
    /// the first line; a failure answers with the Lao reason (DatabaseHelper::serverFailureText)
    /// and `ok` false.
    struct Probe
    {
        bool ok = false;
        QString text;
    };
    static QFuture<Probe> probe(const ServerSetting& setting);
};

} // namespace zolvo
