#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zolvo::tool {

/// Exit codes of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the work itself failed (writing, printing)
inline constexpr int kExitUsage = 2;  // bad arguments or unreadable input

/// Bad arguments or unreadable input: reported in one line, exit code 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// The work failed after the arguments were accepted: reported in one line, exit code 1.
class CommandFailed : public std::runtime_error
{
public:
    explicit CommandFailed(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// One subcommand: its name, its usage lines for the help text, and its entry point, which gets
/// the arguments after the name and returns the exit code (or throws one of the errors above).
struct Command
{
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args);
};

/// All subcommands, in the order the help text lists them.
const QList<Command>& commands();

/// Options and positional arguments of one command line.
class ParsedArgs
{
public:
    /// Splits args into positionals and options. `valued` take a value ("--paper 80" or
    /// "--paper=80"), `flags` take none; anything else starting with "-" is a UsageError.
    ParsedArgs(const QStringList& args, const QSet<QString>& valued, const QSet<QString>& flags = {});

    const QStringList& positionals() const { return m_positionals; }
    bool has(const QString& option) const { return m_values.contains(option); }
    /// The last value given for option, or fallback.
    QString value(const QString& option, const QString& fallback = {}) const;
    /// Every value given for a repeatable option, in order.
    QStringList values(const QString& option) const { return m_values.value(option); }
    /// The value of a required option; UsageError when missing.
    QString required(const QString& option) const;
    /// An integer option within [min, max]; fallback when absent; UsageError when malformed.
    qint64 integer(const QString& option, qint64 fallback, qint64 min, qint64 max) const;
    /// Exactly `count` positionals, else a UsageError naming what was expected.
    void expectPositionals(int count, const QString& what) const;

private:
    QStringList m_positionals;
    QHash<QString, QStringList> m_values;
};

/// Reads a whole input file; UsageError when it cannot be read.
QByteArray readInputFile(const QString& path);
/// Writes a whole output file atomically; CommandFailed when it cannot be written.
void writeOutputFile(const QString& path, const QByteArray& bytes);

} // namespace zolvo::tool
