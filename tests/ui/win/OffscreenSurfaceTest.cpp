/*
 * Checks an offscreen drawing surface made to the size of a window's client area. It has no DC and
 * refuses to copy until it is created; after that a further creation succeeds but leaves the
 * pixels alone.
 */
#include "app/win/OffscreenSurface.h"

#include <gtest/gtest.h>

#include "UiTest.h"

TEST(OffscreenSurface, FillsTheClientSizeOnceAndCopiesToTheWindow) {
  RecordingWindow target;
  ASSERT_TRUE(target.Create());
  COffscreenSurface surface;
  EXPECT_EQ(surface.Dc(), nullptr);
  EXPECT_EQ(surface.Rect(), nullptr);
  EXPECT_FALSE(surface.CopyToWindow(SRCCOPY));
  ASSERT_TRUE(surface.Create(target.hwnd(), RGB(10, 200, 30)));
  RECT client;
  GetClientRect(target.hwnd(), &client);
  EXPECT_EQ(surface.Width(), client.right);
  EXPECT_EQ(surface.Height(), client.bottom);
  // The bottom right pixel shows that the fill reached the full width and height.
  EXPECT_EQ(GetPixel(surface.Dc(), surface.Width() - 1, surface.Height() - 1), RGB(10, 200, 30));
  SetPixel(surface.Dc(), 0, 0, RGB(1, 2, 3));
  EXPECT_TRUE(surface.Create(target.hwnd(), RGB(0, 0, 0)));  // once created, nothing changes
  EXPECT_EQ(GetPixel(surface.Dc(), 0, 0), RGB(1, 2, 3));
  EXPECT_TRUE(surface.CopyToWindow(SRCCOPY));
}

TEST(OffscreenSurface, NoWindowLeavesItUncreated) {
  COffscreenSurface surface;
  EXPECT_FALSE(surface.Create(nullptr, RGB(0, 0, 0)));
  EXPECT_FALSE(surface.Created());
}
