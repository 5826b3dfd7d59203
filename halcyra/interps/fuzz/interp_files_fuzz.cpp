// Interpretation files: any bytes are opened as the natal file and every kind of topic is looked up.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/interps/interp_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::fuzz::WriteInFolder(hy::kFolderInterpretations, "standard.int", hy::fuzz::Bytes(data, size));
  hy::ResetInterpFiles();
  hy::InterpFiles().CurrentInterpKind = 1;
  bool failed = false;
  hy::OpenInterpFile(failed);
  if (failed) return 0;
  std::string text;
  bool no_text = false;
  for (int type = 0; type <= 23; ++type) {
    for (int a : {-1, 0, 1, 3, 12, 50, 51}) {
      for (int b : {0, 1, 5, 12, 27}) {
        hy::ReadInterpText(type, a, b, a == 1 ? 3 : 1, text, no_text);
      }
    }
  }
  hy::CloseInterpFile();
  return 0;
}
