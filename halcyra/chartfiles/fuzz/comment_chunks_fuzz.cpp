// The comments file of the record formats: chains that loop, leave the file or are too long must
// end, and writing into a damaged file must still give readable chains.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "halcyra/chartfiles/comment_chunks.h"
#include "halcyra/chartfiles/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  if (size < 1) return 0;
  const int link = data[0];
  std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  (void)hy::ReadCommentChain(file, link);
  (void)hy::CommentChainRecords(file, link);
  std::int32_t free_link = link;
  hy::WriteCommentChain(file, free_link, "");
  std::int32_t fresh = 0;
  const std::string text(static_cast<std::size_t>(link) * 3 + 1, 'c');
  hy::WriteCommentChain(file, fresh, text);
  if (fresh == 0 || hy::ReadCommentChain(file, fresh) != text) std::abort();
  std::vector<std::int32_t> links;
  const std::string rebuilt = hy::BuildCommentsForSave(file, hy::CommentChainRecords(file, fresh), {"one", "", text}, links);
  if (hy::ReadCommentChain(rebuilt, fresh) != text || hy::ReadCommentChain(rebuilt, links[2]) != text) std::abort();
  return 0;
}
