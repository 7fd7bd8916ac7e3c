/*
 * Splits a subcommand's arguments into positionals and options, and moves whole files in and out.
 * All parsing happens in the constructor, which fills a map from each option name to the list of
 * its values; the getters only look there and turn missing or malformed values into UsageError. A
 * failed read is a UsageError and a failed write a CommandFailed, so the two end in different exit
 * codes.
 */
#include "command.h"
#include "utils/durable_file.h"

#include <QFile>
#include <QFileInfo>

namespace zolvo::tool {

ParsedArgs::ParsedArgs(const QStringList& args, const QSet<QString>& valued, const QSet<QString>& flags)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A lone "-" counts as a positional. Anything else with a leading dash is looked up as an
        // option, so a negative number is accepted only as the value of an option.
        if (!arg.startsWith(u'-') || arg == u"-") {
            m_positionals.append(arg);
            continue;
        }
        QString name = arg;
        QString value;
        bool inlineValue = false;
        // Only long options take the "=" form, and the first "=" splits: "--shop=A=B" gives the
        // value "A=B".
        if (const qsizetype eq = arg.indexOf(u'='); eq > 0 && arg.startsWith(QStringLiteral("--"))) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            inlineValue = true;
        }
        if (flags.contains(name)) {
            if (inlineValue)
                throw UsageError(QStringLiteral("%1 takes no value").arg(name));
            // The empty entry is what makes has() true for a flag.
            m_values[name].append(QString());
        } else if (valued.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    throw UsageError(QStringLiteral("%1 needs a value").arg(name));
                // The next argument is taken whatever it looks like, so "--usd -5" reaches the
                // range check as -5 instead of failing here as an unknown option.
                value = args[++i];
            }
            m_values[name].append(value);
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(name));
        }
    }
}

QString ParsedArgs::value(const QString& option, const QString& fallback) const
{
    const QStringList list = m_values.value(option);
    return list.isEmpty() ? fallback : list.last();
}

QString ParsedArgs::required(const QString& option) const
{
    const QString v = value(option);
    // An option given with an empty value counts as missing too.
    if (v.isEmpty())
        throw UsageError(QStringLiteral("%1 is required").arg(option));
    return v;
}

qint64 ParsedArgs::integer(const QString& option, qint64 fallback, qint64 min, qint64 max) const
{
    // The fallback skips the range check, so a caller can pass one outside min and max to tell an
    // absent option from a given one.
    if (!has(option))
        return fallback;
    bool ok = false;
    const qint64 v = value(option).toLongLong(&ok);
    if (!ok || v < min || v > max)
        throw UsageError(QStringLiteral("%1 must be a whole number from %2 to %3, got \"%4\"")
                             .arg(option)
                             .arg(min)
                             .arg(max)
                             .arg(value(option)));
    return v;
}

void ParsedArgs::expectPositionals(int count, const QString& what) const
{
    if (m_positionals.size() != count)
        throw UsageError(
            QStringLiteral("expected %1, got %2 argument(s)").arg(what).arg(m_positionals.size()));
}

QByteArray readInputFile(const QString& path)
{
    // A FIFO or a device would block or never end; a printout is never near this size.
    constexpr qint64 kMaxInputBytes = 64 * 1024 * 1024;
    // A missing path passes both checks below, its size being 0, and is reported by open() with
    // the system's reason.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw UsageError(QStringLiteral("cannot read %1: not a regular file").arg(path));
    if (info.size() > kMaxInputBytes)
        throw UsageError(
            QStringLiteral("cannot read %1: larger than %2 MB").arg(path).arg(kMaxInputBytes >> 20));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

void writeOutputFile(const QString& path, const QByteArray& bytes)
{
    // An empty string from the write means success; any other text is the reason it failed.
    if (const QString error = DurableFile::write(path, bytes); !error.isEmpty())
        throw CommandFailed(QStringLiteral("cannot write %1: %2").arg(path, error));
}

} // namespace zolvo::tool
