/*
 * Checks that a notifier sends a code and a record to the window in the addressed slot and returns
 * that window's answer. Doubles stand in the slots, so each test can choose the answers and read
 * what arrived; an empty slot answers 0.
 */
#include <gtest/gtest.h>

#include "ViewDoubles.h"

TEST(ViewNotifier, EmptySlotAnswersZeroAndFilledSlotGetsCodeRecordAndAnswer) {
  CViewNotifier notifier;
  ItemsRecord record;
  EXPECT_EQ(notifier.ToFrame(ViewNotifyCode::kPresenceCheck, &record), 0);

  NotifyDouble frame;
  ASSERT_TRUE(frame.Create());
  // Two different answers prove that the reply comes from the window: kRecheck gives kBusy, and
  // other codes give 2, which is expected below as kFailed.
  frame.script = [](int code, LPARAM) { return code == ViewNotifyCode::kRecheck ? ViewNotifyAnswer::kBusy : 2; };
  notifier.SetWindow(CViewNotifier::kFrame, frame.hwnd());
  EXPECT_EQ(notifier.ToFrame(ViewNotifyCode::kRecheck, &record), ViewNotifyAnswer::kBusy);
  EXPECT_EQ(notifier.ToFrame(ViewNotifyCode::kPlay, &record), ViewNotifyAnswer::kFailed);
  ASSERT_EQ(frame.notices.size(), 2u);
  EXPECT_EQ(frame.notices[0].record, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(frame.Codes(), (std::vector<int>{ViewNotifyCode::kRecheck, ViewNotifyCode::kPlay}));
  // Nothing went to the slots that hold no window.
  EXPECT_EQ(notifier.ToTree(ViewNotifyCode::kPlaceList, &record), 0);
  EXPECT_EQ(frame.notices.size(), 2u);
}

TEST(ViewNotifier, BothListsGetTheSameCode) {
  NotifierWithDoubles views;
  ASSERT_TRUE(views.Create());
  views.notifier.ToBothLists(ViewNotifyCode::kRestore, nullptr);
  EXPECT_EQ(views.list.Codes(), std::vector<int>{ViewNotifyCode::kRestore});
  EXPECT_EQ(views.playList.Codes(), std::vector<int>{ViewNotifyCode::kRestore});
  EXPECT_TRUE(views.tree.notices.empty());
}
