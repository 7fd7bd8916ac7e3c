#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zolvo {

class Database;

/// One step of the schema: from version `to - 1` to version `to`.
struct Migration
{
    int to = 0;
    /// What the step brings, for the start-up log.
    QString name;
    /// The statements, run in order inside the step's transaction.
    QStringList statements;
};

/// The numbered steps that bring a file of an earlier schema version up to this program's. Version
/// 1 is the base schema (Schema::statements()); every later change to the schema is one more step
/// here, never an edit of an earlier one, so every file takes the same road.
class Migrations
{
public:
    /// Every step, in version order.
    static const QList<Migration>& all();
    /// The version the last step reaches.
    static int latestVersion();
    /// Runs the steps above the file's version, each in its own transaction together with raising
    /// `user_version` to its number, and names each in the start-up log. A failing step is rolled
    /// back and its error thrown; the steps before it stay. Returns how many steps ran.
    static int run(Database& db, const QList<Migration>& steps = all());
    /// Names of the tables and indexes the steps up to `version` create, in order.
    static QStringList objectsUpTo(int version);
};

} // namespace zolvo
