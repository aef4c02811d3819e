// The progress line of scan and recheck: how often it is drawn, and how on
// a terminal that knows no control sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Catalogue.h"

namespace {

// What a progress line wrote into a file of its own.
class ProgressLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(out_ = std::tmpfile(), nullptr); }
  void TearDown() override { std::fclose(out_); }
  std::string Written() {
    std::fflush(out_);
    std::string text;
    std::rewind(out_);
    for (int c; (c = std::fgetc(out_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }
  static int Draws(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\r')); }

  std::FILE* out_ = nullptr;
  std::int64_t now_ = 1000;
};

TEST_F(ProgressLineTest, ItIsDrawnAtMostTenTimesASecondAndForTheLastFile) {
  {
    TerminalProgress progress(out_, true, false, [this] { return now_; });
    // 30,000 files in 1.5 s.
    for (int i = 1; i <= 30000; ++i) {
      if (i % 2000 == 0) now_ += 100;
      progress.Show(i, 30000, "music/file.mp3");
    }
  }
  const std::string text = Written();
  EXPECT_LE(Draws(text), 1 + 15 + 1 + 1) << "the first, one per 100 ms, the last, the clearing";
  EXPECT_NE(text.find("30000 / 30000"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\x1b[K") << "cleared at the end";
}

TEST_F(ProgressLineTest, ADumbTerminalGetsNoControlSequence) {
  {
    TerminalProgress progress(out_, true, true, [this] { return now_ += 200; });
    progress.Show(1, 3, "a/very/long/path/of/a/file.mp3");
    progress.Show(2, 3, "b.mp3");
    progress.Show(3, 3, "c.mp3");
  }
  const std::string text = Written();
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_EQ(Draws(text), 3 + 2);
  // A shorter line covers the longer one before it.
  const std::size_t first = text.find('\r', 1);
  const std::size_t second = text.find('\r', first + 1);
  EXPECT_EQ(second - first, first) << text;
}

TEST_F(ProgressLineTest, NothingIsDrawnWhereThereIsNoTerminal) {
  {
    TerminalProgress progress(out_, false, false, [this] { return now_ += 200; });
    progress.Show(1, 2, "a.mp3");
    progress.Show(2, 2, "b.mp3");
  }
  EXPECT_EQ(Written(), "");
}

}  // namespace
