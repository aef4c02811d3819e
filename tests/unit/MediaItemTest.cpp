#include "catalogue/MediaItem.h"

#include <gtest/gtest.h>

TEST(MediaItem, ResetState) {
  CMediaItem item;
  EXPECT_EQ(item.record.trackNumber, -1);
  EXPECT_FALSE(item.IsValid());
}
