/*
 * Keeps comment texts as linked chunks inside one byte string, with records numbered from 1. The
 * link in record 1 heads the free chain: writing takes records from it before appending, and
 * freeing puts a chain back at its front. Links can be damaged, so the walks check each record
 * against the file and remember those visited. BuildCommentsForSave discards the old free chain,
 * builds a new one and then writes its texts through WriteCommentChain.
 */
#include "halcyra/chartfiles/comment_chunks.h"

#include <algorithm>
#include <cmath>

#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// Can count one more than the whole records: 112 bytes are 3.5 chunks and give 4, while HasRecord
// accepts only 1 to 3.
std::int64_t RecordCount(const std::string& file) {
  // Rounded to the nearest whole number, a half to the even one.
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(file.size()) / kCommentChunkSize));
}

bool HasRecord(const std::string& file, std::int64_t r) {
  return r >= 1 && static_cast<std::uint64_t>(r) * kCommentChunkSize <= file.size();
}

struct Chunk {
  std::int32_t next = 0;
  std::string text;  // 28 raw bytes
};

// A record outside the file reads as blanks with link 0, which looks like the end of a chain.
Chunk GetChunk(const std::string& file, std::int64_t r) {
  Chunk c;
  if (!HasRecord(file, r)) {
    c.text.assign(kCommentChunkText, ' ');
    return c;
  }
  RecordReader in(std::string_view(file).substr(static_cast<std::size_t>(r - 1) * kCommentChunkSize, kCommentChunkSize));
  c.next = in.I32();
  c.text = in.Bytes(kCommentChunkText);
  return c;
}

// `r` must be at least 1. Record 3 starts at byte 64; a shorter file is first filled with zeros up
// to the record's end.
void PutChunk(std::string& file, std::int64_t r, std::int32_t next, std::string_view raw_text) {
  const auto at = static_cast<std::size_t>(r - 1) * kCommentChunkSize;
  if (file.size() < at + kCommentChunkSize) file.resize(at + kCommentChunkSize, '\0');
  RecordWriter w;
  w.I32(next);
  std::string t(raw_text.substr(0, std::min(raw_text.size(), kCommentChunkText)));
  t.resize(kCommentChunkText, ' ');
  w.Bytes(t);
  file.replace(at, kCommentChunkSize, w.data());
}

}  // namespace

std::string ReadCommentChain(const std::string& file, std::int32_t link) {
  std::string raw;
  std::set<std::int32_t> seen;
  std::int32_t r = link;
  while (HasRecord(file, r) && r >= 2 && seen.size() < static_cast<std::size_t>(kMaxCommentChunks)) {
    if (!seen.insert(r).second) break;  // a loop
    const Chunk c = GetChunk(file, r);
    // Only the last chunk carries padding. Blanks ending an earlier chunk belong to the text and
    // must stay.
    if (c.next == 0) {
      std::string t = c.text;
      while (!t.empty() && t.back() == ' ') t.pop_back();
      raw += t;
      break;
    }
    raw += c.text;
    r = c.next;
  }
  const auto nul = raw.find('\0');
  if (nul != std::string::npos) raw.resize(nul);
  return Cp1252ToUtf8(TrimBlanks(raw));
}

std::set<std::int32_t> CommentChainRecords(const std::string& file, std::int32_t link) {
  std::set<std::int32_t> seen;
  std::int32_t r = link;
  while (HasRecord(file, r) && r >= 2 && seen.size() < static_cast<std::size_t>(kMaxCommentChunks)) {
    // Inserted before its link is examined, so the chain's last record is in the set too.
    if (!seen.insert(r).second) break;
    const Chunk c = GetChunk(file, r);
    if (c.next == 0) break;
    r = c.next;
  }
  return seen;
}

bool WriteCommentChain(std::string& file, std::int32_t& link, const std::string& text) {
  std::int64_t count = RecordCount(file);
  if (!text.empty() && link == 0) {
    const std::string raw = Utf8ToCp1252(text);
    std::int32_t free_head = 0;
    // An empty file gets its head record first, so the first comment lands in record 2 and link 0
    // can go on meaning no comment.
    if (count == 0) {
      PutChunk(file, 1, 0, "");
      count = 1;
    } else {
      free_head = GetChunk(file, 1).next;
    }
    // Index of the last chunk: 56 characters give 55 / 28 = 1, so two chunks; 57 give three.
    const std::size_t last = raw.empty() ? 0 : (raw.size() - 1) / kCommentChunkText;
    std::set<std::int32_t> used;
    for (std::size_t i = 0; i <= last; ++i) {
      std::int64_t r;
      std::int32_t next;
      // A free chain that is damaged (a loop, a record outside the file, record 1) is abandoned:
      // the chunk is appended instead.
      if (free_head >= 2 && free_head <= count && !used.count(free_head)) {
        r = free_head;
        used.insert(static_cast<std::int32_t>(r));
        // Read before PutChunk overwrites this record's link. The successor is checked now because
        // `next` must name the very record the following pass will take: this one, or count + 1
        // when the free chain ends.
        free_head = GetChunk(file, r).next;
        if (free_head < 2 || free_head > count || used.count(free_head)) free_head = 0;
        next = (free_head == 0) ? static_cast<std::int32_t>(count + 1) : free_head;
      } else {
        free_head = 0;
        r = ++count;
        next = static_cast<std::int32_t>(count + 1);
      }
      used.insert(static_cast<std::int32_t>(r));
      if (i == last) next = 0;
      PutChunk(file, r, next, std::string_view(raw).substr(i * kCommentChunkText, kCommentChunkText));
      // The head is updated last, with whatever is left of the free chain, or 0 when it is used
      // up.
      if (i == last) PutChunk(file, 1, free_head, "");
      if (i == 0) link = static_cast<std::int32_t>(r);
    }
    return true;
  }
  if (text.empty() && link >= 2 && !file.empty() && link <= count) {
    // The freed chain goes in front of the old free chain. With the head at 5, freeing 2 -> 3
    // gives head 2, then 2 -> 3 -> 5.
    const std::int32_t old_free = GetChunk(file, 1).next;
    PutChunk(file, 1, link, "");
    std::set<std::int32_t> seen;
    std::int32_t r = link;
    while (HasRecord(file, r) && r >= 2) {
      if (!seen.insert(r).second || static_cast<int>(seen.size()) > kMaxCommentChunks) break;
      Chunk c = GetChunk(file, r);
      if (c.next == 0 || !HasRecord(file, c.next) || c.next < 2) {
        PutChunk(file, r, old_free, "");
        link = 0;
        return true;
      }
      PutChunk(file, r, c.next, "");
      r = c.next;
    }
    // A damaged chain: what was walked is free; its tail stays allocated.
    link = 0;
    return true;
  }
  return false;
}

std::string BuildCommentsForSave(const std::string& old_file, const std::set<std::int32_t>& keep,
                                 const std::vector<std::string>& texts, std::vector<std::int32_t>& links) {
  std::string file = old_file;
  const std::int64_t count = RecordCount(file);
  // Brings the size to whole records to match the rounded count, with room for at least the head.
  file.resize(static_cast<std::size_t>(std::max<std::int64_t>(count, 1)) * kCommentChunkSize, '\0');
  // Every record not kept is free, in record order.
  std::vector<std::int32_t> free_records;
  for (std::int64_t r = 2; r <= count; ++r) {
    if (!keep.count(static_cast<std::int32_t>(r))) free_records.push_back(static_cast<std::int32_t>(r));
  }
  // With 5 records and 2 and 4 kept, the head links to 3, 3 to 5, and 5 to 0.
  for (std::size_t i = 0; i < free_records.size(); ++i) {
    PutChunk(file, free_records[i], i + 1 < free_records.size() ? free_records[i + 1] : 0, "");
  }
  PutChunk(file, 1, free_records.empty() ? 0 : free_records.front(), "");
  links.assign(texts.size(), 0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::int32_t link = 0;
    if (!texts[i].empty()) WriteCommentChain(file, link, texts[i]);
    links[i] = link;
  }
  return file;
}

}  // namespace hy
