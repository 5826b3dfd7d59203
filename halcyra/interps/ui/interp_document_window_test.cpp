#include "halcyra/interps/ui/interp_document_window.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace hy {
namespace {

// Opened from a window, the document window belongs to it: when that window ends first, the
// document window ends with it and the next document gets a new one (no second delete, no
// dangling window).
TEST(InterpDocumentWindowTest, EndsWithTheWindowItWasOpenedFromAndOpensAgain) {
  auto opener = std::make_unique<QWidget>();
  frmInterpDocument& first = TheInterpDocument(opener.get());
  EXPECT_EQ(first.parentWidget(), opener.get());
  ASSERT_TRUE(InterpDocumentExists());
  opener.reset();
  EXPECT_FALSE(InterpDocumentExists());

  frmInterpDocument& second = TheInterpDocument();
  EXPECT_TRUE(InterpDocumentExists());
  second.ShowDocument("Notes", "A line of text.", false, "");
  DestroyInterpDocument();
  EXPECT_FALSE(InterpDocumentExists());
  DestroyInterpDocument();  // a second end is harmless
}

}  // namespace
}  // namespace hy
