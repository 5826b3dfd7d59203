// The chunk chains of the record formats' comments files.
#include <gtest/gtest.h>

#include "halcyra/chartfiles/comment_chunks.h"
#include "platform/record_io.h"

namespace hy {
namespace {

std::int32_t NextOf(const std::string& file, int record) {
  RecordReader in(std::string_view(file).substr(static_cast<std::size_t>(record - 1) * 32, 4));
  return in.I32();
}

std::string Chunk(std::int32_t next, const std::string& text) {
  RecordWriter w;
  w.I32(next);
  w.FixedText(text, 28);
  return w.Take();
}

TEST(CommentChunks, NewChainFreeAndReuse) {
  std::string file;
  std::int32_t link = 0;
  const std::string text56(56, 'a');
  ASSERT_TRUE(WriteCommentChain(file, link, text56));
  EXPECT_EQ(2, link);
  ASSERT_EQ(96u, file.size());
  EXPECT_EQ(0, NextOf(file, 1));
  EXPECT_EQ(3, NextOf(file, 2));
  EXPECT_EQ(0, NextOf(file, 3));
  EXPECT_EQ(text56, ReadCommentChain(file, 2));

  // A non-empty text on a non-zero link changes nothing.
  std::int32_t same = link;
  EXPECT_FALSE(WriteCommentChain(file, same, "other"));
  EXPECT_EQ(2, same);

  ASSERT_TRUE(WriteCommentChain(file, link, ""));
  EXPECT_EQ(0, link);
  EXPECT_EQ(2, NextOf(file, 1));
  ASSERT_TRUE(WriteCommentChain(file, link, std::string(28, 'b')));
  EXPECT_EQ(2, link);
  EXPECT_EQ(0, NextOf(file, 2));
  EXPECT_EQ(3, NextOf(file, 1));
  EXPECT_EQ(96u, file.size());
}

TEST(CommentChunks, ChunkBoundariesAndBlanks) {
  std::string file;
  std::int32_t a = 0, b = 0, c = 0;
  WriteCommentChain(file, a, std::string(28, 'x'));
  EXPECT_EQ(64u, file.size());
  WriteCommentChain(file, b, std::string(29, 'y'));
  EXPECT_EQ(128u, file.size());  // header, one chunk for 28 characters, two for 29
  EXPECT_EQ(std::string(29, 'y'), ReadCommentChain(file, b));
  // Blanks at a middle chunk's start stay; the whole comment is trimmed.
  const std::string text = "  lead" + std::string(22, ' ') + "   middle starts with blanks   ";
  WriteCommentChain(file, c, text);
  EXPECT_EQ("lead" + std::string(22, ' ') + "   middle starts with blanks", ReadCommentChain(file, c));
}

TEST(CommentChunks, DamagedChainsEndWithoutHanging) {
  // Record 2 links to 3, 3 back to 2: a loop. Record 4 links past the end.
  std::string file = Chunk(0, "") + Chunk(3, "first part of the comment ..") + Chunk(2, "second part ................") +
                     Chunk(99, "runs off the end ...........");
  EXPECT_EQ("first part of the comment ..second part ................", ReadCommentChain(file, 2));
  EXPECT_EQ("runs off the end ...........", ReadCommentChain(file, 4));
  EXPECT_EQ("", ReadCommentChain(file, 1));
  EXPECT_EQ("", ReadCommentChain(file, 50));
  EXPECT_EQ("", ReadCommentChain(file, -7));
  // Freeing a loop stops; writing afterwards still gives a readable chain.
  std::int32_t link = 2;
  EXPECT_TRUE(WriteCommentChain(file, link, ""));
  EXPECT_EQ(0, link);
  std::int32_t fresh = 0;
  ASSERT_TRUE(WriteCommentChain(file, fresh, std::string(100, 'z')));
  EXPECT_EQ(std::string(100, 'z'), ReadCommentChain(file, fresh));
  // A free chain that loops is abandoned rather than followed.
  std::string looped = Chunk(2, "") + Chunk(2, "");
  std::int32_t l2 = 0;
  ASSERT_TRUE(WriteCommentChain(looped, l2, std::string(90, 'q')));
  EXPECT_EQ(std::string(90, 'q'), ReadCommentChain(looped, l2));
}

TEST(CommentChunks, SaveKeepsChainsStillInUse) {
  std::string file;
  std::int32_t kept = 0, dropped = 0;
  WriteCommentChain(file, kept, "kept comment that spans more than one chunk of text");
  WriteCommentChain(file, dropped, "dropped");
  std::vector<std::int32_t> links;
  const std::string rebuilt = BuildCommentsForSave(file, CommentChainRecords(file, kept), {"new one", "", "another"}, links);
  ASSERT_EQ(3u, links.size());
  EXPECT_EQ(0, links[1]);
  EXPECT_EQ("kept comment that spans more than one chunk of text", ReadCommentChain(rebuilt, kept));
  EXPECT_EQ("new one", ReadCommentChain(rebuilt, links[0]));
  EXPECT_EQ("another", ReadCommentChain(rebuilt, links[2]));
  EXPECT_EQ(dropped, links[0]);  // the record no longer used is taken first
}

}  // namespace
}  // namespace hy
