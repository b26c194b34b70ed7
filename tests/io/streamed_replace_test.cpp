// The crash-safe replace with content handed over piece by piece.

#include <gtest/gtest.h>

#include "io/disk_folder.h"
#include "support/faulty_folder.h"
#include "io/memory_folder.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

// The old file is longer than the new content, so a leftover tail of it would show.
TEST(ReplaceFileStreamed, ThePiecesBecomeTheWholeNewFile) {
  test::TempFolder dir;
  DiskFolder folder(dir.path());
  dir.write("a.bin", std::string(5000, 'x'));
  replace_file_streamed(folder, "a.bin", [](const ByteSink& sink) {
    sink("one,");
    // An empty piece adds nothing.
    sink("");
    sink("two,");
    // The NUL bytes are kept, as the length-counted string carries them.
    sink(std::string(3, '\0'));
  });
  EXPECT_EQ(dir.read("a.bin"), std::string("one,two,") + std::string(3, '\0'));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.bin"});
}

TEST(ReplaceFileStreamed, AFailureAtAnyStepKeepsTheOldFileAndRemovesTheScratch) {
  // create, three writes, flush, rename: six operations.
  for (long n = 1; n <= 6; ++n) {
    MemoryFolder memory;
    memory.files()["a.bin"] = "old content";
    FaultyFolder faulty(memory);
    faulty.fail_at(n);
    try {
      replace_file_streamed(faulty, "a.bin", [](const ByteSink& sink) {
        for (const char* piece : {"p1", "p2", "p3"}) sink(piece);
      });
      ADD_FAILURE() << "operation " << n << ": no error";
    } catch (const FolderError& e) {
      // The error names the final file, not the scratch file.
      EXPECT_EQ(e.file(), "a.bin") << "operation " << n;
    }
    // A single file left shows the scratch file was removed.
    EXPECT_EQ(memory.files().size(), 1u) << "operation " << n;
    EXPECT_EQ(memory.files()["a.bin"], "old content") << "operation " << n;
  }
}

TEST(ReplaceFileStreamed, AProducerThatGivesUpLeavesTheOldFileAndItsErrorPassesOn) {
  MemoryFolder memory;
  memory.files()["a.bin"] = "old content";
  // The producer's own exception arrives as std::length_error, not turned into a FolderError.
  EXPECT_THROW(replace_file_streamed(memory, "a.bin",
                                     [](const ByteSink& sink) {
                                       sink("half");
                                       throw std::length_error("too long");
                                     }),
               std::length_error);
  EXPECT_EQ(memory.files().size(), 1u);
  EXPECT_EQ(memory.files()["a.bin"], "old content");
}

}  // namespace
}  // namespace scenario
