#pragma once

#include <QStringList>

namespace zolvo {

class Database;

/// The base schema, version 1: nine tables and eight indexes. Later versions are the numbered
/// steps in Migrations; a new file gets the base schema and then every step.
class Schema
{
public:
    static constexpr int kBaseVersion = 1;
    /// The version this program writes and reads: the last step of Migrations reaches it.
    static constexpr int kVersion = 6;
    /// The seventeen CREATE statements of the base schema in creation order.
    static const QStringList& statements();
    /// A CREATE or ALTER statement as written for the file, in the form `db`'s engine takes.
    static QString forEngine(const Database& db, const QString& fileDdl);
    /// Creates all tables and indexes of the base schema in one transaction.
    static void createAll(Database& db);
    /// Indexes the periodic reads need on big files; created on every open, after the schema.
    static const QStringList& supportIndexStatements();
    static void ensureSupportIndexes(Database& db);
};

} // namespace zolvo
