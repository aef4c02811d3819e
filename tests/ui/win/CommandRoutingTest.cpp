/*
 * Checks which objects a command id is offered to, in what order, and which window messages start
 * such a route. The targets and the frame append their name and the id to one log in the frame and
 * say whether they handle it, so a test compares that log with the expected route. An id nobody
 * handles ends up in the application's list of commands. The accelerator tests go one step further
 * back and post keys through the application's message loop. The application object is shared by
 * the tests, so the fixtures clear or reset what they use in it.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UiTest.h"
#include "res/Resource.h"
#include "ui/Frame.h"
#include "ui/Text.h"

namespace {

// Everyone on the route writes the command into one shared log with its
// name, and handles the ids it was given.
using Log = std::vector<std::string>;

class Target : public ui::Window {
 public:
  Target(const char* name, Log* log, std::set<int> handles) : name_(name), log_(log), handles_(std::move(handles)) {}
  // Logs before it decides, so the log shows who was asked, not just who handled the id.
  bool OnCommandRouted(int id) override {
    log_->push_back(name_ + ":" + std::to_string(id));
    return handles_.count(id) != 0;
  }
  // An id that is not its own leaves the state untouched. The check mark is the trace by which a
  // test sees that this target answered.
  bool OnUpdateCommand(int id, ui::CommandState* state) override {
    if (!handles_.count(id)) return false;
    state->checked = true;
    return true;
  }

 private:
  std::string name_;
  Log* log_;
  std::set<int> handles_;
};

class TestFrame : public ui::FrameWindow {
 public:
  Log log;
  std::set<int> handles;
  bool Create() {
    RegisterClass(L"VelmodexTestFrame");
    const RECT rect = {0, 0, 500, 300};
    return Window::Create(L"VelmodexTestFrame", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, rect, nullptr, nullptr);
  }
  // Destroys the window while the log and the override below still exist. Once this destructor has
  // finished, a virtual call would no longer reach this class.
  ~TestFrame() override { Destroy(); }

 protected:
  bool OnFrameCommand(int id) override {
    log.push_back("frame:" + std::to_string(id));
    return handles.count(id) != 0;
  }
};

// A control of ours that takes its own notifications back.
class ReflectingEdit : public ui::Window {
 public:
  std::vector<int> codes;

 protected:
  // The notification code is the high word of wParam. Answering true marks the message as dealt
  // with, so it must not go on to the command route.
  bool OnReflected(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    if (message != WM_COMMAND) return false;
    codes.push_back(HIWORD(wParam));
    *result = 0;
    return true;
  }
};

// The frame is declared before the targets because they keep a pointer to its log.
class CommandRoutingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create());
    TestApp().commands.clear();
  }
  TestFrame frame;
  Target tree{"tree", &frame.log, {ID_TREE_DELETE}};
  Target list{"list", &frame.log, {ID_LIST_DELETE}};
};

}  // namespace

// The numbers in the routes are the values of the ids. For ID_LIST_DELETE (135) the tree is asked
// and refuses, the list handles it, and the frame and the application never see it. ID_HELP_INDEX
// (175) is refused by all three, so it reaches the application and RouteCommand still answers
// false.
TEST_F(CommandRoutingTest, TreeViewThenActiveViewThenFrameThenApplication) {
  frame.AddCommandTarget(&tree);
  frame.SetActiveView(&list);
  frame.handles = {ID_TOOL_OPTIONS};
  EXPECT_EQ(frame.ActiveView(), &list);
  struct Case {
    int id;
    bool handled;
    Log route;
  } cases[] = {
      {ID_TREE_DELETE, true, {"tree:147"}},
      {ID_LIST_DELETE, true, {"tree:135", "list:135"}},
      {ID_TOOL_OPTIONS, true, {"tree:145", "list:145", "frame:145"}},
      {ID_HELP_INDEX, false, {"tree:175", "list:175", "frame:175"}},
  };
  for (const Case& c : cases) {
    frame.log.clear();
    TestApp().commands.clear();
    EXPECT_EQ(frame.RouteCommand(c.id), c.handled) << c.id;
    EXPECT_EQ(frame.log, c.route) << c.id;
    EXPECT_EQ(TestApp().commands, c.handled ? std::vector<int>() : std::vector<int>{c.id}) << c.id;
  }
  // Queries go by the same handlers: the list sets the check mark for its own id, and a command
  // nobody claims comes out disabled.
  EXPECT_TRUE(frame.QueryCommand(ID_LIST_DELETE).checked);
  EXPECT_FALSE(frame.QueryCommand(ID_HELP_INDEX).enabled);
}

// The tree is both a command target and the active view, yet it may appear only once. Without an
// active view the route is the same, since the tree is still a target.
TEST_F(CommandRoutingTest, ActiveViewThatIsATargetIsAskedOnce) {
  frame.AddCommandTarget(&tree);
  frame.SetActiveView(&tree);
  frame.RouteCommand(ID_LIST_DELETE);
  EXPECT_EQ(frame.log, (Log{"tree:135", "frame:135"}));
  frame.SetActiveView(nullptr);
  frame.log.clear();
  frame.RouteCommand(ID_LIST_DELETE);
  EXPECT_EQ(frame.log, (Log{"tree:135", "frame:135"}));
}

// WM_COMMAND carries menu choices, accelerators and control notifications alike, so the sender
// decides. A null window means menu or accelerator, and a toolbar counts once AddToolBar has made
// it known. The edit is given a command's id on purpose: its EN_CHANGE must not delete anything.
TEST_F(CommandRoutingTest, OnlyMenusAcceleratorsAndToolBarsSendCommands) {
  frame.SetActiveView(&list);
  HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 50, 20, frame.hwnd(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_LIST_DELETE)), nullptr, nullptr);
  HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD, 0, 0, 0, 0, frame.hwnd(), nullptr, nullptr, nullptr);
  frame.AddToolBar(bar);
  struct Case {
    WPARAM wParam;
    HWND from;
    bool routed;
  } cases[] = {
      {MAKEWPARAM(ID_LIST_DELETE, 0), nullptr, true},        // menu
      {MAKEWPARAM(ID_LIST_DELETE, 1), nullptr, true},        // accelerator
      {MAKEWPARAM(ID_LIST_DELETE, BN_CLICKED), bar, true},   // toolbar button
      {MAKEWPARAM(ID_LIST_DELETE, EN_CHANGE), edit, false},  // a control with a command's id
      {MAKEWPARAM(IDC_PLAYER_PLAYLIST, CBN_SELCHANGE), edit, false},
  };
  for (const Case& c : cases) {
    frame.log.clear();
    SendMessageW(frame.hwnd(), WM_COMMAND, c.wParam, reinterpret_cast<LPARAM>(c.from));
    EXPECT_EQ(!frame.log.empty(), c.routed) << LOWORD(c.wParam) << " " << HIWORD(c.wParam);
  }
  DestroyWindow(edit);
  DestroyWindow(bar);
}

// The frame receives the edit's notification as its parent and hands it back to the edit's window
// object. The empty log shows that it was not taken for a command, although the ids are equal.
TEST_F(CommandRoutingTest, ControlsOfOursGetTheirNotificationsBack) {
  ReflectingEdit edit;
  ASSERT_TRUE(edit.CreateControl(L"Edit", L"", WS_CHILD, 0, RECT{0, 0, 50, 20}, frame.hwnd(), ID_LIST_DELETE));
  SendMessageW(frame.hwnd(), WM_COMMAND, MAKEWPARAM(ID_LIST_DELETE, EN_CHANGE), reinterpret_cast<LPARAM>(edit.hwnd()));
  EXPECT_EQ(edit.codes, std::vector<int>{EN_CHANGE});
  EXPECT_TRUE(frame.log.empty());
}

namespace {

// The frame with the program's accelerator table as the application's main
// window; keys are posted to the focus and go through the application's
// own loop.
class AcceleratorTest : public CommandRoutingTest {
 protected:
  // The handlers are set so that these commands can end at the frame instead of falling through to
  // the application. Pump lets the messages caused by showing and activating the windows pass
  // before the first key.
  void SetUp() override {
    CommandRoutingTest::SetUp();
    frame.SetActiveView(&list);
    frame.handles = {ID_TREE_NEW_LIST, ID_TREE_SHOW_ALBUM, ID_LIST_SELECT_ALL, ID_LIST_COPY_TEXT, ID_TREE_DELETE};
    TestApp().mainWindow = &frame;
    TestApp().accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    ASSERT_NE(TestApp().accelerators, nullptr);
    edit = CreateWindowExW(0, L"Edit", L"abc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, frame.hwnd(), nullptr, nullptr,
                           nullptr);
    combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 30, 100, 120, frame.hwnd(),
                            nullptr, nullptr, nullptr);
    SetWindowTextW(combo, L"abc");
    SetForegroundWindow(frame.hwnd());
    Pump();
  }
  // The application must let go of the frame here, because the frame is destroyed with the fixture
  // right after.
  void TearDown() override {
    SetModifiers(false);
    DestroyAcceleratorTable(TestApp().accelerators);
    TestApp().accelerators = nullptr;
    TestApp().mainWindow = nullptr;
  }
  // Posted key messages do not change the keyboard state, so Ctrl is set by hand in this thread's
  // key table; 0x80 is the bit for a key held down. The table is read first so that other keys
  // keep their state.
  static void SetModifiers(bool control) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  // Focuses the window, puts the caret at the start of its text, presses the
  // key there, and answers the commands that reached the route.
  Log Press(HWND focus, UINT key, bool control) {
    SetFocus(focus);
    EXPECT_EQ(GetFocus(), focus);
    SendMessageW(focus, EM_SETSEL, 0, 0);
    frame.log.clear();
    SetModifiers(control);
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    MSG waiting;
    while (PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) TestApp().PumpMessage();
    SetModifiers(false);
    return frame.log;
  }
  HWND edit = nullptr;
  HWND combo = nullptr;
};

}  // namespace

// With the caret before "abc", Delete leaves "bc". In a combo box the focus is in its inner edit,
// a window of its own, and that has to be recognized as an edit too.
TEST_F(AcceleratorTest, DeleteInAnEditDeletesACharacterNotRows) {
  EXPECT_EQ(Press(edit, VK_DELETE, false), Log());
  EXPECT_EQ(ui::WindowText(edit), "bc");
  HWND comboEdit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
  ASSERT_NE(comboEdit, nullptr);
  EXPECT_EQ(Press(comboEdit, VK_DELETE, false), Log());
  EXPECT_EQ(ui::WindowText(combo), "bc");
}

// An empty route means the edit kept the key. Delete and Ctrl with Delete, A, C or X belong to the
// edit while it has the focus; Ctrl+N and F2 are commands everywhere. The tree is missing from the
// routes because this fixture sets only an active view.
TEST_F(AcceleratorTest, EditingKeysReachTheEditAndOtherKeysStayCommands) {
  struct Case {
    UINT key;
    bool control;
    Log inEdit;     // the focus in the edit
    Log elsewhere;  // the focus in the frame
  } cases[] = {
      {VK_DELETE, false, {}, {"list:135"}},
      {VK_DELETE, true, {}, {"list:147", "frame:147"}},
      {'A', true, {}, {"list:136", "frame:136"}},
      {'C', true, {}, {"list:152", "frame:152"}},
      {'X', true, {}, {"list:183", "frame:183"}},
      {'N', true, {"list:32771", "frame:32771"}, {"list:32771", "frame:32771"}},
      {VK_F2, false, {"list:149", "frame:149"}, {"list:149", "frame:149"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.control ? " with Ctrl" : ""));
    EXPECT_EQ(Press(edit, c.key, c.control), c.inEdit);
    EXPECT_EQ(Press(frame.hwnd(), c.key, c.control), c.elsewhere);
  }
}
