/*
 * Carries state from the outside player to three Win32 controls, and the user's actions back to
 * the player. A refresh first reads a snapshot, then shows it through an adapter that turns each
 * view call into a window message. Commands, playlist choices and slider moves go the other way.
 * Each call takes the player word afresh from the shared settings, so a change there counts from
 * the next call on. Until Attach has supplied the controls, a refresh or a slider move does
 * nothing.
 */
#include "player/win/PlayerToolBarController.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "player/PlayerToolBarActions.h"
#include "player/PlayerToolBarState.h"
#include "res/Resource.h"
#include "ui/Text.h"

namespace {

// The three controls as the snapshot sees them.
class ControlsView : public IPlayerToolBarView {
 public:
  ControlsView(HWND box, HWND slider, HWND time) : box_(box), slider_(slider), time_(time) {}

  int BoxCount() override { return static_cast<int>(SendMessageW(box_, CB_GETCOUNT, 0, 0)); }
  std::string BoxEntry(int index) override {
    const LRESULT length = SendMessageW(box_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_ERR is -1, so an index the box doesn't have gives an empty string and never reaches the
    // buffer size below.
    if (length < 0) return std::string();
    // The reported length leaves out the terminating null that CB_GETLBTEXT also writes: an entry
    // of 5 characters needs 6.
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    SendMessageW(box_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return ui::Utf8OfWide(text.data());
  }
  void ClearBox() override { SendMessageW(box_, CB_RESETCONTENT, 0, 0); }
  void DeleteBoxEntry(int index) override { SendMessageW(box_, CB_DELETESTRING, static_cast<WPARAM>(index), 0); }
  void InsertBoxEntry(int index, const std::string& line) override {
    // The temporary wide string lives to the end of this statement, and SendMessageW returns only
    // once the box has handled the message.
    SendMessageW(box_, CB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(ui::WideOfUtf8(line).c_str()));
  }
  // Gives -1 (CB_ERR) when nothing is selected.
  int BoxSelection() override { return static_cast<int>(SendMessageW(box_, CB_GETCURSEL, 0, 0)); }
  void SelectBoxEntry(int index) override { SendMessageW(box_, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
  void SetSliderRange(int max) override { SendMessageW(slider_, TBM_SETRANGE, FALSE, MAKELPARAM(0, max)); }
  void SetSliderPosition(int position) override { SendMessageW(slider_, TBM_SETPOS, TRUE, position); }
  std::string TimeText() override { return ui::WindowText(time_); }
  void SetTimeText(const std::string& text) override { ui::SetWindowText(time_, text); }

 private:
  HWND box_, slider_, time_;
};

// Both range tests need consecutive resource ids, because callers pass on the distance from the
// first id as a zero-based number.
bool IsTransport(int id) { return id >= ID_PLAYER_PREV && id <= ID_PLAYER_NEXT; }
bool IsChoice(int id) { return id >= ID_PLAYER_WINAMP && id <= ID_PLAYER_MP3; }

}  // namespace

void CPlayerToolBarController::Refresh() {
  // Checked before the player is asked, so a toolbar without all its controls never waits for an
  // answer.
  if (!box_ || !slider_ || !time_) return;
  const PlayerSnapshot snapshot = player::ReadPlayer(settings_.record.playerWord, messaging_, timeoutMs_);
  ControlsView view(box_, slider_, time_);
  player::ShowSnapshot(snapshot, view, droppedDown_);
}

bool CPlayerToolBarController::OnCommand(int id) {
  if (IsTransport(id)) {
    player::SendTransport(settings_.record.playerWord, id - ID_PLAYER_PREV, messaging_, timeoutMs_);
    return true;
  }
  if (IsChoice(id)) {
    player::ChoosePlayer(&settings_.record, id - ID_PLAYER_WINAMP);
    return true;
  }
  return false;
}

bool CPlayerToolBarController::OnUpdateCommand(int id, ui::CommandState* state) {
  if (IsTransport(id)) {
    // State is written only for ids handled here; for others it stays untouched and the false
    // result lets the caller look elsewhere.
    state->enabled = player::TransportEnabled(settings_.record.playerWord, id - ID_PLAYER_PREV, messaging_);
    return true;
  }
  if (IsChoice(id)) {
    state->enabled = player::PlayerChoiceEnabled(settings_.record, id - ID_PLAYER_WINAMP);
    state->checked = player::PlayerChoicePressed(settings_.record, id - ID_PLAYER_WINAMP);
    return true;
  }
  return false;
}

void CPlayerToolBarController::OnPlaylistChosen(int index) {
  // The index goes out unchanged, so the box's entries must stand in the player's own order.
  player::PlayEntry(settings_.record.playerWord, index, messaging_, timeoutMs_);
}

void CPlayerToolBarController::OnSliderMoved() {
  if (!slider_) return;
  const int seconds = static_cast<int>(SendMessageW(slider_, TBM_GETPOS, 0, 0));
  player::JumpTo(settings_.record.playerWord, seconds, messaging_, timeoutMs_);
}
