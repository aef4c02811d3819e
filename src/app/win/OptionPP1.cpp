// Options page 1, "ｼｽﾃﾑ".
#include "app/win/OptionSheet.h"

#include <cstring>

#include "base/TextField.h"
#include "res/HelpContext.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

// The player radios in the order of the player kinds (PlayerWord).
constexpr int kPlayerRadios[] = {IDO_OPT_WINAMP, IDO_OPT_SCMPX, IDO_OPT_OTHER_M3U, IDO_OPT_OTHER_FILE};
// The kinds count from zero, so the last one plus one is the number of radios and also of the
// program paths that Exchange collects.
constexpr int kPlayerCount = static_cast<int>(PlayerWord::kKindLast) + 1;
static_assert(sizeof kPlayerRadios / sizeof kPlayerRadios[0] == kPlayerCount, "one radio per player kind");

// A program path edit, its "..." button and open-file dialog.
struct Program {
  int edit, button;
  // The settings field that holds the path of this row.
  SettingsPath field;
  // The name the open-file dialog starts with; empty where the user may pick any player.
  const char* fileName;
  // Pairs of label and pattern, separated by single bars and ended by a double one.
  const char* filter;
  const char* title;
};
// Exchange reads these rows after the folders into an array with kPlayerCount places for them, so
// the number of rows must stay equal to the number of player kinds.
const Program kPrograms[] = {
    {IDE_OPT_WINAMP, IDB_OPT_WINAMP, SettingsPath::kWinamp, "Winamp.exe",
     "Winamp(Winamp.exe)|winamp.exe|All files(*.*)|*.*||", "Winampを指定してください。"},
    {IDE_OPT_SCMPX, IDB_OPT_SCMPX, SettingsPath::kScmpx, "SCMPX.exe", "SCMPX(SCMPX.exe)|SCMPX.exe|All files(*.*)|*.*||",
     "SCMPXを指定してください。"},
    {IDE_OPT_OTHER_M3U, IDB_OPT_OTHER_M3U, SettingsPath::kOtherPlayerM3u, "",
     "Other player(*.exe)|*.exe|All files(*.*)|*.*||", "使用したいﾌﾟﾚｰﾔを指定してください。"},
    {IDE_OPT_OTHER_FILE, IDB_OPT_OTHER_FILE, SettingsPath::kOtherPlayerFile, "",
     "Other player(*.exe)|*.exe|All files(*.*)|*.*||", "使用したいﾌﾟﾚｰﾔを指定してください。"},
};

// A folder edit, its "..." button and the browser's title.
struct Folder {
  int edit, button;
  SettingsPath field;
  const char* title;
};
// Exchange counts on exactly three rows here, both for the size of its array and for finding the
// edit of a refused path. A new row needs that 3 changed as well.
const Folder kFolders[] = {
    {IDE_OPT_TEMP_FOLDER, IDB_OPT_TEMP_FOLDER, SettingsPath::kTempFolder, "TEMPﾌｫﾙﾀﾞを選んでください。"},
    {IDE_OPT_PLAYLIST_FOLDER, IDB_OPT_PLAYLIST_FOLDER, SettingsPath::kPlayListSaveFolder,
     "標準のﾌﾟﾚｲﾘｽﾄﾌｫﾙﾀﾞを選んでください。"},
    {IDE_OPT_M3U_FOLDER, IDB_OPT_M3U_FOLDER, SettingsPath::kM3uSaveFolder, "標準のM3Uﾌｫﾙﾀﾞを選んでください。"},
};

}  // namespace

COptionPP1::COptionPP1(COptionPS& sheet) : COptionPage(IDD_OPTION_SYSTEM, sheet, IDH_OPTION_SYSTEM) {}

void COptionPP1::AddToolTips() {
  AddToolTip(IDE_OPT_TEMP_FOLDER, "ﾒﾃﾞｨｱﾘｽﾄなどを格納するﾌｫﾙﾀﾞを設定してください。");
  AddToolTip(IDE_OPT_PLAYLIST_FOLDER, "ﾌﾟﾚｲﾘｽﾄを格納する際の初期ﾌｫﾙﾀﾞを設定してください。");
  AddToolTip(IDE_OPT_M3U_FOLDER, "M3Uﾌｧｲﾙを格納する際の初期ﾌｫﾙﾀﾞを設定してください。");
  AddToolTip(IDO_OPT_M3U_ASSOCIATION, "M3Uの関連づけで起動します。");
  AddToolTip(IDO_OPT_OWN_PLAYER, "下記の何れかのﾌﾟﾚｰﾔで再生します。");
  for (const Program& program : kPrograms) AddToolTip(program.edit, "ﾌﾟﾚｰﾔのﾌﾙﾊﾟｽを指定してください。");
  AddToolTip(IDX_OPT_SINGLE_INSTANCE, "2重起動の場合以前起動したｱﾌﾟﾘｹｰｼｮﾝをﾌｫｱｸﾞﾗｳﾝﾄﾞにします。");
  AddToolTip(IDX_OPT_PLAYER_TOOLBAR, "簡易ﾌﾟﾚｰﾔｰｺﾝﾄﾛｰﾙを使用します。(再起動後有効)");
  AddToolTip(IDX_OPT_OTHER_FORMATS,
             "ﾒﾃﾞｨｱﾘｽﾄの作成と更新で、FLAC、Ogg(Vorbis、Opus)、MP4(AAC、ALAC)のﾌｧｲﾙも登録します。");
}

bool COptionPP1::OnInitDialog() {
  // The limit counts characters, while Exchange measures the code page 932 form in bytes, where a
  // kanji takes two. A path that can be typed here may therefore still be refused there.
  for (const Folder& folder : kFolders) SendDlgItemMessageW(hwnd(), folder.edit, EM_LIMITTEXT, MAX_PATH - 1, 0);
  for (const Program& program : kPrograms) SendDlgItemMessageW(hwnd(), program.edit, EM_LIMITTEXT, MAX_PATH - 1, 0);
  return COptionPage::OnInitDialog();
}

// Switches only the radios; the path edits and their buttons stay usable, so a player can be set
// up while the M3U association is in use.
void COptionPP1::EnablePlayers(bool on) {
  for (int id : kPlayerRadios) Enable(id, on);
}

// Towards the settings it works in three passes: read all paths, check all of them, then store. A
// refused path thus returns before this call has stored anything.
bool COptionPP1::Exchange(bool toControls) {
  SystemDataRecord* r = settings_;
  if (toControls) {
    // Whole: a folder or program of any name shows, and stays, as it is.
    for (const Folder& folder : kFolders) SetWholeItemText(folder.edit, sheet_.settings.WholePath(folder.field));
    for (const Program& program : kPrograms) SetWholeItemText(program.edit, sheet_.settings.WholePath(program.field));
    Check(IDX_OPT_SINGLE_INSTANCE, r->optionFlags & OptionFlag::kSingleInstance);
    Check(IDX_OPT_PLAYER_TOOLBAR, r->optionFlags & OptionFlag::kPlayerToolbar);
    Check(IDX_OPT_OTHER_FORMATS, ScansOtherFormats(*r));
    // The association is one bit of playerWord and the player kind sits in other bits, so both are
    // shown and kept independently.
    const bool association = r->playerWord & PlayerWord::kUseM3uAssociation;
    Check(IDO_OPT_M3U_ASSOCIATION, association);
    Check(IDO_OPT_OWN_PLAYER, !association);
    EnablePlayers(!association);
    // The masked kind is the index into kPlayerRadios. It is checked even while the radios are
    // disabled, so the choice stays visible.
    CheckRadio(kPlayerRadios, kPlayerCount, static_cast<int>(r->playerWord & PlayerWord::kKindMask));
    return true;
  }

  // A path that does not fit its field is refused rather than cut: a cut
  // path names another folder or program; so is one whose code page 932
  // form (its fallback) would be.
  std::string paths[3 + kPlayerCount];
  // Runs on through both tables: the folders take places 0 to 2 and the programs 3 to 6.
  int n = 0;
  for (const Folder& folder : kFolders) paths[n++] = WholeItemText(folder.edit);
  for (const Program& program : kPrograms) paths[n++] = WholeItemText(program.edit);
  for (int i = 0; i < n; ++i) {
    // A form of kPathSize - 1 bytes passes and one of kPathSize bytes is refused.
    if (ui::Cp932PathOf(platform::WholePath{paths[i]}).size() >= SystemDataRecord::kPathSize) {
      ui::ShowMessage(platform::MessageKind::kError, ui::LoadText(IDS_OPT_PATH_TOO_LONG));
      // Turns the place back into a table row: i = 1 is the second folder, i = 4 is kPrograms[1].
      const int id = i < 3 ? kFolders[i].edit : kPrograms[i - 3].edit;
      SetFocus(GetDlgItem(hwnd(), id));
      return false;
    }
  }
  // Starts again from zero; the loops must visit the tables in the same order as the reading
  // loops, or paths would land in the wrong fields.
  n = 0;
  for (const Folder& folder : kFolders) sheet_.settings.SetWholePath(folder.field, paths[n++]);
  for (const Program& program : kPrograms) sheet_.settings.SetWholePath(program.field, paths[n++]);
  SetFlag(OptionFlag::kSingleInstance, IsChecked(IDX_OPT_SINGLE_INSTANCE));
  SetFlag(OptionFlag::kPlayerToolbar, IsChecked(IDX_OPT_PLAYER_TOOLBAR));
  SetScansOtherFormats(r, IsChecked(IDX_OPT_OTHER_FORMATS));
  if (IsChecked(IDO_OPT_M3U_ASSOCIATION)) {
    r->playerWord |= PlayerWord::kUseM3uAssociation;
  } else {
    r->playerWord &= ~PlayerWord::kUseM3uAssociation;
  }
  const int kind = CheckedRadio(kPlayerRadios, kPlayerCount);
  // Replaces only the kind bits and leaves the association bit set above alone. With no radio
  // checked the old kind stays.
  if (kind >= 0) r->playerWord = (r->playerWord & ~PlayerWord::kKindMask) | static_cast<std::uint32_t>(kind);
  return true;
}

// Opens the browser at the folder now in the edit, even one typed but not yet stored.
void COptionPP1::BrowseFolder(int editId, const char* title, SettingsPath field) {
  const ui::BrowseResult result =
      ui::Tools().folderBrowser->Browse(hwnd(), title, platform::WholePath{WholeItemText(editId)});
  // A cancelled choice or a folder too long for its field leaves the edit and the settings as they
  // were, here without a message.
  if (!result.chosen || ui::Cp932PathOf(result.folder).size() >= SystemDataRecord::kPathSize) return;
  SetWholeItemText(editId, result.folder.text);
  // The edit and the sheet's copy change together, so they agree before the page is left.
  sheet_.settings.SetWholePath(field, result.folder.text);
}

// Finds the row by its button and runs the open-file dialog with that row's title, filter and file
// name. An empty or too long answer changes nothing.
void COptionPP1::ChooseProgram(int buttonId) {
  for (const Program& program : kPrograms) {
    if (program.button != buttonId) continue;
    ui::FileDialogRequest request;
    request.title = program.title;
    request.filter = program.filter;
    request.defaultExtension = "exe";
    request.fileName = ui::WholePathOf(program.fileName);
    const platform::WholePath path = ui::Tools().fileDialogs->Run(hwnd(), request);
    if (path.empty() || ui::Cp932PathOf(path).size() >= SystemDataRecord::kPathSize) return;
    SetWholeItemText(program.edit, path.text);
    sheet_.settings.SetWholePath(program.field, path.text);
    return;
  }
}

bool COptionPP1::OnCommand(int id, int code, HWND /*control*/) {
  if (code != BN_CLICKED) return false;
  switch (id) {
    // These two only switch the radios; playerWord itself is written in Exchange.
    case IDO_OPT_M3U_ASSOCIATION: EnablePlayers(false); return true;
    case IDO_OPT_OWN_PLAYER: EnablePlayers(true); return true;
  }
  // The "..." buttons are looked up in the tables, so a new row needs no case of its own here.
  for (const Folder& folder : kFolders) {
    if (folder.button == id) {
      BrowseFolder(folder.edit, folder.title, folder.field);
      return true;
    }
  }
  for (const Program& program : kPrograms) {
    if (program.button == id) {
      ChooseProgram(id);
      return true;
    }
  }
  return false;
}
