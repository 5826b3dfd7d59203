#pragma once
// Shared libraries opened at their first use rather than when the program starts. Every library
// linked to the program is mapped and relocated before its first window appears; the sound,
// archive, picture-format and database libraries serve few runs, or none before the first window,
// and wait until one needs them.
#include <mutex>
#include <string>
#include <vector>

namespace hy {

class DeferredLibrary {
 public:
  // `files`: the library's file names (a name without a folder is looked up as the system looks
  // up libraries), tried in turn. `what` names the library in messages ("the sound file library").
  DeferredLibrary(std::string what, std::vector<std::string> files);
  ~DeferredLibrary();
  DeferredLibrary(const DeferredLibrary&) = delete;
  DeferredLibrary& operator=(const DeferredLibrary&) = delete;

  // Opens the library at the first call; false, with a message for the user, when it cannot be.
  bool Open(std::string* why = nullptr);
  // The address of `name` in the opened library, or nullptr.
  void* Symbol(const char* name) const;

  // Binds a function of the library to `slot`; false (and the message names the function) when
  // the library lacks it.
  template <typename Function>
  bool Bind(const char* name, Function& slot, std::string* why) {
    slot = reinterpret_cast<Function>(Symbol(name));
    if (!slot && why) *why = what_ + " has no function " + name + ".";
    return slot != nullptr;
  }

 private:
  std::string what_;
  std::vector<std::string> files_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string error_;
};

// Defines `Type`, a table of the library functions `LIST` names (as X(name) entries, each a member
// of the function's own name and type) with `error`, and `const Type& Accessor()`, which opens the
// library `file` at its first call and binds them all. `error` then says why the library cannot be
// used; it is empty when it can. The library's header declares the functions; nothing links them.
// A table that several files share is declared in a header with HY_DEFERRED_TABLE (and the
// accessor's declaration) and defined in one source file with HY_DEFERRED_ACCESSOR.
#define HY_DEFERRED_SLOT(name) decltype(&::name) name = nullptr;
#define HY_DEFERRED_BIND(name) ok = ok && library.Bind(#name, table.name, &table.error);
#define HY_DEFERRED_TABLE(Type, LIST) \
  struct Type {                       \
    LIST(HY_DEFERRED_SLOT)            \
    std::string error;                \
  };
#define HY_DEFERRED_ACCESSOR(Type, Accessor, what, file, LIST) \
  const Type& Accessor() {                                      \
    static const Type bound = [] {                              \
      static DeferredLibrary library(what, {file});             \
      Type table;                                               \
      bool ok = library.Open(&table.error);                     \
      LIST(HY_DEFERRED_BIND)                                    \
      if (ok) table.error.clear();                              \
      return table;                                             \
    }();                                                        \
    return bound;                                               \
  }
#define HY_DEFERRED_FUNCTIONS(Type, Accessor, what, file, LIST) \
  HY_DEFERRED_TABLE(Type, LIST)                                 \
  HY_DEFERRED_ACCESSOR(Type, Accessor, what, file, LIST)

// Where a loadable module of the program's own (`file_name`) may lie, in the order to try: beside
// the running program, then in the build's output folder (for test programs, which run from
// folders of their own).
std::vector<std::string> ProgramModuleFiles(const std::string& file_name);

}  // namespace hy
