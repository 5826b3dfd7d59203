/*
 * Tries a library's file names once, at the first Open, and keeps the handle or the collected
 * error text for later calls to Open and Symbol.
 */
#include "platform/deferred_library.h"

#include <dlfcn.h>

#include "platform/folders.h"

namespace hy {

DeferredLibrary::DeferredLibrary(std::string what, std::vector<std::string> files)
    : what_(std::move(what)), files_(std::move(files)) {}

// The library stays loaded until the program ends: functions of it may be bound anywhere.
DeferredLibrary::~DeferredLibrary() = default;

bool DeferredLibrary::Open(std::string* why) {
  std::call_once(once_, [this] {
    std::string reasons;
    for (const std::string& file : files_) {
      // RTLD_NOW resolves the functions here, so a library with missing ones fails now and the
      // next name gets its turn.
      handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle_) return;
      // dlerror clears its message when read, so it is called once per failure and the result
      // kept.
      if (const char* reason = ::dlerror()) reasons += std::string("\n") + reason;
    }
    error_ = what_ + " cannot be loaded; is it installed?" + reasons;
  });
  if (!handle_ && why) *why = error_;
  return handle_ != nullptr;
}

void* DeferredLibrary::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

std::vector<std::string> ProgramModuleFiles(const std::string& file_name) {
  std::vector<std::string> files{ProgramFileDir() + file_name};
#ifdef HY_MODULE_DIR
  files.push_back(WithTrailingSlash(HY_MODULE_DIR) + file_name);
#endif
  return files;
}

}  // namespace hy
