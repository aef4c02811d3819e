#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "UiTest.h"
#include "ViewDoubles.h"
#include "app/win/MainFrame.h"
#include "base/TextField.h"
#include "engine/Recheck.h"
#include "platform/Event.h"
#include "res/Resource.h"
#include "support/AudioFixtures.h"
#include "support/JobFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "ui/ShellTools.h"

// The frame with doubles in the notifier's view slots: each records what
// it is told, and all of them write into one log, so the order across the
// views shows. A job start can be refused.
class TestFrame : public CMainFrame {
 public:
  // A record lives only while it is sent: what it named is kept here.
  struct Told {
    CViewNotifier::Slot slot;
    int code;
    LPARAM record;
    CMediaList* list = nullptr;      // codes 1 and 13 (the list dropped)
    int id = 0;                      // code 0 to a list view
    ColumnEntry* columns = nullptr;  // code 3
    CRefTable* table = nullptr;      // code 4
    int value = 0;                   // code 4
  };

  explicit TestFrame(CSystemData& settings) : CMainFrame(settings) {
    NotifyDouble* doubles[] = {&tree, &list, &playList, &combo};
    const CViewNotifier::Slot slots[] = {CViewNotifier::kTree, CViewNotifier::kList, CViewNotifier::kPlayList,
                                         CViewNotifier::kPlayListCombo};
    for (int i = 0; i < 4; ++i) {
      doubles[i]->Create();
      const CViewNotifier::Slot slot = slots[i];
      doubles[i]->script = [this, slot](int code, LPARAM record) -> LRESULT {
        told.push_back(Decode(slot, code, record));
        return onTold ? onTold(slot, code, record) : 0;
      };
    }
  }

  std::vector<Told> ToldTo(CViewNotifier::Slot slot) const {
    std::vector<Told> found;
    for (const Told& t : told)
      if (t.slot == slot) found.push_back(t);
    return found;
  }
  std::vector<int> CodesTo(CViewNotifier::Slot slot) const {
    std::vector<int> codes;
    for (const Told& t : ToldTo(slot)) codes.push_back(t.code);
    return codes;
  }

  static Told Decode(CViewNotifier::Slot slot, int code, LPARAM record) {
    Told t{slot, code, record};
    const bool view = slot == CViewNotifier::kList || slot == CViewNotifier::kPlayList;
    if (record && slot == CViewNotifier::kTree && code == ViewNotifyCode::kPlaceList)
      t.list = reinterpret_cast<MediaListRecord*>(record)->list;
    if (record && view && code == ViewNotifyCode::kDropList)
      t.list = reinterpret_cast<MediaListRecord*>(record)->dropped;
    if (record && view && code == ViewNotifyCode::kInitialise) t.id = reinterpret_cast<ViewIdRecord*>(record)->id;
    if (record && view && code == ViewNotifyCode::kSetLayout)
      t.columns = reinterpret_cast<LayoutRecord*>(record)->columns;
    if (record && view && code == ViewNotifyCode::kShowTable) {
      t.table = reinterpret_cast<ShowTableRecord*>(record)->table;
      t.value = reinterpret_cast<ShowTableRecord*>(record)->value;
    }
    return t;
  }

  NotifyDouble tree, list, playList, combo;
  std::vector<Told> told;
  std::function<LRESULT(CViewNotifier::Slot, int, LPARAM)> onTold;
  bool refuseJobs = false;
  bool silentRecheck = false;

 protected:
  bool CreateViews() override {
    if (!CreatePlainPanes()) return false;
    notifier().SetWindow(CViewNotifier::kTree, tree.hwnd());
    notifier().SetWindow(CViewNotifier::kList, list.hwnd());
    notifier().SetWindow(CViewNotifier::kPlayList, playList.hwnd());
    notifier().SetWindow(CViewNotifier::kPlayListCombo, combo.hwnd());
    return true;
  }
  bool StartPresenceCheckJob(CRefTable* items) override {
    return !refuseJobs && CMainFrame::StartPresenceCheckJob(items);
  }
  // A silent recheck reports to no dialog, so a failed job ends without
  // its fatal report waiting for OK.
  bool StartRecheckJob() override {
    if (refuseJobs) return false;
    if (silentRecheck) return StartRecheck(WorkingList(), nullptr, nullptr, &JobEvent());
    return CMainFrame::StartRecheckJob();
  }
  bool StartCreationJob(const JobPath& folder) override { return !refuseJobs && CMainFrame::StartCreationJob(folder); }
};

// Keeps a list's job slot busy, as a job running on it would, until it
// goes.
class BusyList {
 public:
  explicit BusyList(CMediaList& list) : list_(list) {
    JobOf(list_).worker.Start([this] {
      gate_.Wait(platform::Event::kInfinite);
      JobOf(list_).worker.Finish(EngineJob(), EngineJobKind::kPresenceCheck, kResultOk);
    });
  }
  ~BusyList() {
    gate_.Set();
    JobOf(list_).worker.Join();
  }

 private:
  CMediaList& list_;
  platform::Event gate_;
};

// The folder browser, answered by the test (names of their own: the
// framework's doubles in ShellToolDoubles.h are other classes).
class FrameBrowserDouble : public ui::IFolderBrowser {
 public:
  FrameBrowserDouble() { ui::SetFolderBrowser(this); }
  ~FrameBrowserDouble() override { ui::SetFolderBrowser(nullptr); }
  ui::BrowseResult Browse(HWND owner, const std::string& title, const platform::WholePath& start) override {
    owners.push_back(owner);
    starts.push_back(start.text);
    (void)title;
    return answer;
  }
  ui::BrowseResult answer;
  std::vector<HWND> owners;
  std::vector<std::string> starts;  // whole (UTF-8)
};

class FrameHelpDouble : public ui::IHelp {
 public:
  struct Call {
    HWND owner;
    std::string file;
    ui::HelpCommand command;
  };
  FrameHelpDouble() { ui::SetHelp(this); }
  ~FrameHelpDouble() override { ui::SetHelp(nullptr); }
  bool Show(HWND owner, const std::string& file, ui::HelpCommand command, DWORD) override {
    calls.push_back({owner, file, command});
    return true;
  }
  std::vector<Call> calls;
};

// Messages that also run something while a question is open (a user doing
// something else while the box waits).
class MessagesWithHook : public RecordingMessages {
 public:
  platform::MessageAnswer Show(platform::MessageKind kind, const std::string& text,
                               const std::string& caption) override {
    if (onShow) onShow(kind, text);
    return RecordingMessages::Show(kind, text, caption);
  }
  std::function<void(platform::MessageKind, const std::string&)> onShow;
};

// Pumps until done() holds, or about ten seconds have passed.
inline bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Pump();
  }
  return done();
}

// A scanned library folder and a TEMP folder that holds its list file.
struct Library {
  TempFolder music;
  TempFolder temp;

  void AddSong(const std::string& name, const std::string& title, const std::string& album = "盤") const {
    music.WriteFile(name, Mp3File(title, "奏者", album));
  }
  // Scans the music folder and stores the list in the TEMP folder.
  std::string StoreList(const std::string& name) const {
    CMediaList list;
    EXPECT_TRUE(ScanFolder(list, music.path()));
    const std::string path = temp.Join(name);
    EXPECT_EQ(list.items.Save(path.c_str()), kResultOk);
    return path;
  }
  void UseIn(CSystemData& settings) const {
    CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, temp.path());
  }
};

// A frame of each test's own over a library of scanned lists, at a known
// place on the screen.
class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    settings.record.mainWindow = {10, 20, 810, 620};
    library.UseIn(settings);
  }
  std::unique_ptr<TestFrame> Open() {
    auto frame = std::make_unique<TestFrame>(settings);
    EXPECT_TRUE(frame->LoadFrame());
    Pump();
    return frame;
  }

  CSystemData settings;
  Library library;
};
