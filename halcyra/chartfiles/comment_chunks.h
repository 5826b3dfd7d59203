#pragma once
// The comments file of the record formats: 32-byte chunks (a Long link to the next chunk and 28
// characters). Record 1 heads the chain of free records. These routines work on the file's bytes
// in memory; the caller reads and rewrites the file.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace hy {

constexpr std::size_t kCommentChunkSize = 32;
constexpr std::size_t kCommentChunkText = 28;
// A damaged chain is followed no further than this many chunks.
constexpr int kMaxCommentChunks = 1151;

// The comment whose chain starts at `link`; empty for a link outside the file. A chain that loops,
// leaves the file or is too long ends there with the text read so far.
std::string ReadCommentChain(const std::string& file, std::int32_t link);

// The records of the chain at `link` (the same stopping rules as reading).
std::set<std::int32_t> CommentChainRecords(const std::string& file, std::int32_t link);

// A new chain of `text` when `link` is 0 and the text is not empty (link receives its first
// record); frees the chain at `link` (>= 2) and sets it to 0 when the text is empty. Anything else
// changes nothing. Returns true when `file` changed.
bool WriteCommentChain(std::string& file, std::int32_t& link, const std::string& text);

// A comments file for a save: the chains of `keep` (records still used by the file on disk) stay
// where they are, every other record becomes free, and each text gets a new chain, taking free
// records first. links[i] is 0 for an empty text.
std::string BuildCommentsForSave(const std::string& old_file, const std::set<std::int32_t>& keep,
                                 const std::vector<std::string>& texts, std::vector<std::int32_t>& links);

}  // namespace hy
