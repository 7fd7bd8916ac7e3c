#pragma once

#include <QStringList>

namespace zolvo {

class Database;

/// The database schema, version 1: nine tables and eight indexes.
class Schema
{
public:
    static constexpr int kVersion = 1;
    /// The seventeen CREATE statements in creation order.
    static const QStringList& statements();
    /// Creates all tables and indexes in one transaction.
    static void createAll(Database& db);
    /// Indexes the periodic reads need on big files; created on every open, after the schema.
    static const QStringList& supportIndexStatements();
    static void ensureSupportIndexes(Database& db);
};

} // namespace zolvo
