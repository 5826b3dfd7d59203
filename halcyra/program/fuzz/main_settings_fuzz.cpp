// The main settings file: any bytes are read as "Halcyra9.ini" with every repair and the default place.
#include <cstdint>
#include <string>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  static const bool ready = [] {
    hy::fuzz::Folder();  // HALCYRA_HOME first: the folders are made inside it
    hy::InitFolders(0);
    hy::InitTables();
    return true;
  }();
  (void)ready;
  const std::string path = hy::fuzz::WriteInput("Halcyra9.ini", hy::fuzz::Bytes(data, size));
  hy::MainSettingsPath() = path;
  hy::ResetMainSettings();
  hy::ReadSettings();
  return 0;
}
