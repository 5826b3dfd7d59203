#pragma once
// The database library under the atlas and its builder, opened at the first atlas that is read or
// written: most runs of the program never look a place up, and none needs it before its first
// window. `Sqlite().error` says why the library cannot be used (empty when it can).
#include <sqlite3.h>

#include "platform/deferred_library.h"

#define HY_SQLITE_FUNCTIONS(X) \
  X(sqlite3_bind_double)       \
  X(sqlite3_bind_int)          \
  X(sqlite3_bind_int64)        \
  X(sqlite3_bind_text)         \
  X(sqlite3_close)             \
  X(sqlite3_column_bytes)      \
  X(sqlite3_column_double)     \
  X(sqlite3_column_int64)      \
  X(sqlite3_column_text)       \
  X(sqlite3_errmsg)            \
  X(sqlite3_exec)              \
  X(sqlite3_finalize)          \
  X(sqlite3_open)              \
  X(sqlite3_open_v2)           \
  X(sqlite3_prepare_v2)        \
  X(sqlite3_reset)             \
  X(sqlite3_step)

namespace hy::atlas {

HY_DEFERRED_TABLE(SqliteLibrary, HY_SQLITE_FUNCTIONS)
const SqliteLibrary& Sqlite();

}  // namespace hy::atlas
