// Task files: any bytes are read as a task file; what is read is written back and read again.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/tasks/task_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::fuzz::UserFolders();
  hy::ResetTaskList();
  if (hy::LoadTaskFile(hy::fuzz::WriteInput("fuzz.tsk", hy::fuzz::Bytes(data, size)))) {
    const std::string again = hy::fuzz::Folder() + "again.tsk";
    if (hy::WriteTaskFile(again)) hy::LoadTaskFile(again);
  }
  return 0;
}
