#include "services/readable_errors.h"

#include "utils/errors.h"

#include <QLoggingCategory>

namespace zolvo {

Q_LOGGING_CATEGORY(lcErrors, "zolvo.errors")

namespace {

bool hasLao(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0E80 && c.unicode() <= 0x0EFF)
            return true;
    return false;
}

bool hasLatinLetter(QStringView text)
{
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    return false;
}

// SQLite's own messages, by the words they always carry.
QString fromDatabase(const QString& text)
{
    if (text.contains(QLatin1String("UNIQUE constraint failed"))) {
        if (text.contains(QLatin1String("tables.number")))
            return ReadableErrors::kDuplicateTableNumber;
        if (text.contains(QLatin1String("users.username")))
            return ReadableErrors::kDuplicateUsername;
        return ReadableErrors::kDuplicateValue;
    }
    if (text.contains(QLatin1String("NOT NULL constraint failed")) ||
        text.contains(QLatin1String("CHECK constraint failed")))
        return ReadableErrors::kMissingValue;
    if (text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return ReadableErrors::kStillInUse;
    if (text.contains(QLatin1String("database is locked")) ||
        text.contains(QLatin1String("database is busy")) ||
        text.contains(QLatin1String("database table is locked")))
        return ReadableErrors::kDatabaseBusy;
    // libpq's words for a link that broke, and the server connection's own (a text that reached
    // here without its error, inside a result's message).
    if (text.contains(QLatin1String("server closed the connection unexpectedly")) ||
        text.contains(QLatin1String("no connection to the server")) ||
        text.contains(QLatin1String("terminating connection due to")) ||
        text.startsWith(QLatin1String("server connection lost")))
        return ReadableErrors::kServerLost;
    if (text.contains(QLatin1String("disk is full")) || text.contains(QLatin1String("No space left")))
        return ReadableErrors::kDiskFull;
    if (text.contains(QLatin1String("readonly database")) || text.contains(QLatin1String("disk I/O error")) ||
        text.contains(QLatin1String("unable to open database")))
        return ReadableErrors::kCannotWrite;
    return {};
}

} // namespace

QString ReadableErrors::forScreen(const QString& technical)
{
    const QString text = displayErrorText(technical).trimmed();
    QString readable = fromDatabase(text);
    if (readable.isEmpty()) {
        if (text.startsWith(QLatin1String("Cannot copy picture")))
            readable = kPictureNotCopied;
        else if (text.startsWith(QLatin1String("Cannot create folder")))
            readable = kFolderProblem;
        else if (text.startsWith(QLatin1String("Print failed")))
            readable = kPrintFailed;
        else if (!hasLao(text))
            readable = hasLatinLetter(text) ? kUnexpected : text;
        else {
            // Our Lao sentence with the system's English reason (or a path) after its colon: the
            // sentence stays, the reason goes to the log, and the owner is told what to try.
            qsizetype lastLao = text.size() - 1;
            while (lastLao > 0 && !hasLao(QStringView(text).mid(lastLao, 1)))
                --lastLao;
            const qsizetype colon = text.indexOf(u':', lastLao);
            const QStringView tail = colon < 0 ? QStringView() : QStringView(text).mid(colon + 1);
            if (colon > 0 && !hasLao(tail) && hasLatinLetter(tail))
                readable = text.left(colon).trimmed() + QStringLiteral(" — ") +
                           (tail.contains(QLatin1String("Print")) ? kPrintFailed : kFileProblem);
            else
                readable = text;
        }
    }
    if (readable != text)
        qCWarning(lcErrors).noquote() << "[Error] " + technical;
    return readable;
}

namespace {
bool lostLink(const std::exception& error)
{
    const auto* database = dynamic_cast<const DatabaseError*>(&error);
    if (!database || !database->connectionLost())
        return false;
    qCWarning(lcErrors).noquote() << "[Error] " + database->message();
    return true;
}
} // namespace

QString ReadableErrors::forScreen(const std::exception& error)
{
    // A lost server link says so whatever words the library used (a time-out, a refused connect).
    return lostLink(error) ? kServerLost : forScreen(exceptionMessage(error));
}

QString ReadableErrors::ownTextOrLostLink(const std::exception& error)
{
    return lostLink(error) ? kServerLost : displayErrorText(exceptionMessage(error));
}

} // namespace zolvo
