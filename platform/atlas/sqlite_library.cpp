/*
 * Defines the Sqlite accessor for libsqlite3.so.0 from the header's function list.
 */
#include "platform/atlas/sqlite_library.h"

namespace hy::atlas {

HY_DEFERRED_ACCESSOR(SqliteLibrary, Sqlite, "The database library (SQLite)", "libsqlite3.so.0",
                     HY_SQLITE_FUNCTIONS)

}  // namespace hy::atlas
