/*
 * Checks what a drag source answers while a drag runs: cancel when the cursor is strictly inside a
 * rectangle, otherwise cancel, drop or go on by the escape flag and the mouse keys. The decision
 * is first tested with given points, then through the OLE callback with the real cursor moved, so
 * a desktop where the cursor can be placed is needed.
 */
#include "app/win/MyOleDropSource.h"

#include <gtest/gtest.h>

TEST(MyOleDropSource, CancelsStrictlyInsideTheRectangleElseTheUsualAnswers) {
  CMyOleDropSource source;
  source.rect = {100, 100, 300, 200};
  struct Case {
    POINT at;
    BOOL escape;
    DWORD keys;
    HRESULT answer;
  } cases[] = {
      {{150, 150}, FALSE, MK_LBUTTON, DRAGDROP_S_CANCEL},  // back inside the window
      {{150, 150}, FALSE, 0, DRAGDROP_S_CANCEL},
      {{100, 150}, FALSE, MK_LBUTTON, S_OK},  // on the edge is outside
      {{150, 200}, FALSE, MK_LBUTTON, S_OK},
      {{50, 50}, FALSE, 0, DRAGDROP_S_DROP},
      {{50, 50}, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {{50, 50}, FALSE, MK_RBUTTON, S_OK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(source.ContinueAt(c.at, c.escape, c.keys), c.answer) << c.at.x << "," << c.at.y;
  }
  // The drag itself asks with the cursor where it is now.
  ASSERT_TRUE(SetCursorPos(150, 150));
  EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_LBUTTON), DRAGDROP_S_CANCEL);
  ASSERT_TRUE(SetCursorPos(50, 50));
  EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
}

TEST(MyOleDropSource, AnEmptyRectangleNeverCancels) {
  CMyOleDropSource source;
  // No rectangle was set on this source, so even the point (0, 0) goes on.
  EXPECT_EQ(source.ContinueAt({0, 0}, FALSE, MK_LBUTTON), S_OK);
  void* object = nullptr;
  EXPECT_EQ(source.QueryInterface(IID_IDropSource, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDropSource*>(&source));
  EXPECT_EQ(source.QueryInterface(IID_IDropTarget, &object), E_NOINTERFACE);
}
