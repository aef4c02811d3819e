#pragma once

// Resource and command ids of Velmodex.exe. They are fixed numbers that
// stored files, the help file and the player toolbar rely on: number by
// hand, never renumber. Read by windres and by C++.

// ---- Shared resources of the main frame (menu, accelerators, toolbar,
// toolbar bitmap, icon, window caption) and of the player toolbar
#define IDR_MAINFRAME 128
#define IDR_PLAYTOOL 197

// ---- Dialog templates
#define IDD_ABOUTBOX 100
#define IDD_ENGINE 130

// ---- Bitmaps (toolbar bitmaps share the numbers above)
#define IDBM_ABOUT 167
#define IDBM_TREE 161       // media tree node images, 16x16, mask red
#define IDBM_LIST_ROWS 162  // list row images, 16x16, mask red

// ---- Strings
#define IDS_PLAYLIST_WINDOW 129
#define IDS_APP_NAME 57344
#define IDS_IDLE_MESSAGE 57345  // "ﾚﾃﾞｨ", shown when no prompt applies
// Texts of the options sheet and the old list conversion
#define IDS_OPT_CAPTION 40100        // "ｵﾌﾟｼｮﾝ設定"
#define IDS_OPT_COLOR_RESTART 40101  // text colours take effect after a restart
#define IDS_OPT_TEMP_RESTART 40102   // the TEMP folder takes effect after a restart
#define IDS_OPT_SYSTEM_COLORS 40103  // the question of the system colour buttons
#define IDS_OPT_INT_RANGE 40104      // printf form: low, high
#define IDS_OPT_UNSIGNED 40105       // the count edit holds no number
#define IDS_OPT_PATH_TOO_LONG 40106  // a folder or program path over 259 bytes
#define IDS_CONV_READ_FAILED 40110   // a file could not be read
#define IDS_CONV_SUMMARY 40111       // printf form: files read

// Texts of the shell's folder browser
#define IDS_BROWSE_CAPTION 40120  // its window caption
#define IDS_BROWSE_PROMPT 40121   // its prompt when the caller gives none

// ---- Status texts of the main frame for a presence check (printf formats)
#define IDS_CHECK_STARTED 57400  // %d: the number of files
#define IDS_CHECK_FILE 57401     // %s: the file's path
#define IDS_CHECK_ENDED 57402
#define IDS_CHECK_FATAL 57403
#define IDS_CHECK_UNKNOWN 57404

// ---- Commands of menu 128, accelerators 128, toolbar 128 and the player
// toolbar 197: the numbered block, plus four with framework numbers below.
// Only menus, accelerators and toolbar buttons send them; control ids live
// in blocks of their own, so a control's notification never reads as one.
#define ID_COMMAND_FIRST 132
#define ID_COMMAND_LAST 206
#define ID_TREE_NEW_FOLDER 146
#define ID_TREE_MODIFY 132
#define ID_TREE_FORCED_MODIFY 186
#define ID_TREE_DELETE 147
#define ID_TREE_RECHECK 160
#define ID_TREE_CDROM_RECHECK 170
#define ID_TREE_SHOW_ALBUM 149
#define ID_TREE_SHOW_ARTIST 148
#define ID_TREE_SHOW_GENRE 150
#define ID_TREE_SHOW_FOLDER 151
#define ID_TREE_CSV_EXPORT 153
#define ID_TREE_PROPERTIES 155
#define ID_TREE_RESET_COUNTERS 193
#define ID_LIST_PLAY 133
#define ID_LIST_PLAY_ALL 134
#define ID_LIST_PLAY_ADD 158
#define ID_LIST_SAME_ALBUM 156
#define ID_LIST_SAME_ARTIST 157
#define ID_LIST_SAVE 140
#define ID_LIST_LOAD 139
#define ID_LIST_M3U_EXPORT 137
#define ID_LIST_BACK 177
#define ID_LIST_FORWARD 178
#define ID_LIST_SELECT_ALL 136
#define ID_LIST_COPY_TEXT 152
#define ID_LIST_SHOW_IN_EXPLORER 183
#define ID_LIST_DELETE 135
#define ID_LIST_RESET_COUNTERS 194
#define ID_TOOL_OPTIONS 145
#define ID_HELP_CONTENTS 166
#define ID_HELP_INDEX 175
#define ID_FAVOURITES_SEARCH 192
#define ID_CONVERT_OLD_LISTS 174
#define ID_TREE_NEW_LIST 32771
#define ID_SEARCH 32800
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665

// ---- Search controls of the main toolbar (slots 33 and 35)
#define IDC_SEARCH_TEXT 32799
#define IDC_SEARCH_FIELD 32801

// ---- Player toolbar 197: buttons, slots of the hosted controls, controls
#define ID_PLAYER_PREV 198
#define ID_PLAYER_PLAY 199
#define ID_PLAYER_PAUSE 200
#define ID_PLAYER_STOP 201
#define ID_PLAYER_NEXT 202
#define ID_PLAYER_WINAMP 203
#define ID_PLAYER_SCMPX 204
#define ID_PLAYER_M3U 205
#define ID_PLAYER_MP3 206
#define ID_PLAYER_SLOT_TIME 32871
#define ID_PLAYER_SLOT_PLAYLIST 32872
#define ID_PLAYER_SLOT_POSITION 32873
#define IDC_PLAYER_FIRST 1100
#define IDC_PLAYER_PLAYLIST 1100
#define IDS_PLAYER_POSITION 1101  // the slider (track bar)
#define IDT_PLAYER_TIME 1102
#define IDC_PLAYER_LAST 1102

// ---- Control bars and panes of the frame
#define IDW_TOOLBAR 59392     // 0xE800
#define IDW_STATUS_BAR 59393  // 0xE801
#define IDW_PLAY_TOOLBAR 59394
#define IDW_PANE_FIRST 59648  // 0xE900; pane (row, column) is this + row * 16 + column

// ---- About box 100
#define IDB_SUPPORT_WEB 1032
#define IDB_SUPPORT_MAIL 1033
#define IDT_ABOUT_ICON 1034
#define IDT_ABOUT_PICTURE 1035

// ---- Progress dialog 130
#define IDP_ENGINE_PROGRESS 1000
#define IDT_ENGINE_COUNTER 1001
#define IDT_ENGINE_STATUS 1002
#define IDB_ENGINE_FIRST 1003  // buttons 1 to 4
#define IDB_ENGINE_BUTTON1 1003
#define IDB_ENGINE_BUTTON2 1004
#define IDB_ENGINE_BUTTON3 1005
#define IDB_ENGINE_BUTTON4 1006
#define IDB_ENGINE_LAST 1006
#define IDT_ENGINE_ITEM 1009

// ---- Dialog templates of the tree's, the list's and the tools' dialogs
#define IDD_OPTION_SYSTEM 141
#define IDD_OPTION_TREE 142
#define IDD_OPTION_LIST 143
#define IDD_OPTION_FAVOURITES 144
#define IDD_PROPERTIES 154
#define IDD_CSV_FIELDS 171
#define IDD_CONVERT 173

// ---- Options page 141, "ｼｽﾃﾑ" (IDO_: radio buttons, IDU_: up-down controls)
#define IDE_OPT_TEMP_FOLDER 1000
#define IDB_OPT_TEMP_FOLDER 1001
#define IDO_OPT_M3U_ASSOCIATION 1002
#define IDO_OPT_OWN_PLAYER 1003
#define IDO_OPT_WINAMP 1004
#define IDE_OPT_WINAMP 1005
#define IDB_OPT_WINAMP 1006
#define IDO_OPT_SCMPX 1007
#define IDE_OPT_SCMPX 1008
#define IDB_OPT_SCMPX 1009
#define IDO_OPT_OTHER_M3U 1010
#define IDE_OPT_OTHER_M3U 1011
#define IDB_OPT_OTHER_M3U 1012
#define IDX_OPT_SINGLE_INSTANCE 1013
#define IDO_OPT_OTHER_FILE 1014
#define IDE_OPT_OTHER_FILE 1015
#define IDB_OPT_OTHER_FILE 1016
#define IDE_OPT_PLAYLIST_FOLDER 1017
#define IDE_OPT_M3U_FOLDER 1018
#define IDB_OPT_PLAYLIST_FOLDER 1019
#define IDB_OPT_M3U_FOLDER 1020
#define IDX_OPT_PLAYER_TOOLBAR 1021
#define IDX_OPT_OTHER_FORMATS 1022

// ---- Options pages 142 and 143: colour swatches (row by row, three to a
// row) and the other controls
#define IDB_OPT_SWATCH_ROW1 1034  // 1034 to 1036
#define IDB_OPT_SYSTEM_COLORS 1037
#define IDX_OPT_COMMENT_TIPS 1039
#define IDB_OPT_SWATCH_ROW2 1041  // 1041 to 1043, then 1044 to 1058 in rows of three
#define IDB_OPT_SWATCH_LAST_TREE 1046
#define IDB_OPT_SWATCH_LAST_LIST 1058
#define IDB_OPT_SYNC_TO_PLAYLIST 1024
#define IDB_OPT_SYNC_TO_MEDIA_LIST 1025
#define IDX_OPT_FOLLOW_IN_TREE 1026
#define IDX_OPT_EXCLUSIVE_EXPAND 1027
#define IDX_OPT_PLAYABLE_FIRST 1028
#define IDO_OPT_SORT_ALBUM 1021
#define IDO_OPT_SORT_ARTIST 1022
#define IDO_OPT_SORT_FILE 1023

// ---- Options page 144, "お気に入り検索設定"
#define IDE_OPT_FAVOURITES_COUNT 1001
#define IDO_OPT_TIME_NONE 1040
#define IDO_OPT_TIME_DAYS 1041
#define IDO_OPT_TIME_WEEKS 1042
#define IDO_OPT_TIME_MONTHS 1043
#define IDE_OPT_DAYS 1045
#define IDE_OPT_WEEKS 1046
#define IDE_OPT_MONTHS 1047
#define IDU_OPT_DAYS 1057
#define IDU_OPT_WEEKS 1062
#define IDU_OPT_MONTHS 1063

// ---- Properties dialog 154
#define IDE_PROP_TITLE 1015
#define IDE_PROP_FOLDER 1016
#define IDE_PROP_FILE 1017
#define IDE_PROP_IDENTIFIER 1018
#define IDB_PROP_UPDATE 1019
#define IDB_PROP_CLOSE 1020
#define IDE_PROP_COMMENT 1021
#define IDE_PROP_VERSION 1022

// ---- CSV field dialog 171: slots 1 to 10 left, 11 to 18 right
#define IDC_CSV_SLOT1 1027
#define IDC_CSV_SLOT2 1029   // 1029 to 1037: slots 2 to 10
#define IDC_CSV_SLOT11 1038  // 1038 to 1043: slots 11 to 16
#define IDC_CSV_SLOT17 1046
#define IDC_CSV_SLOT18 1047
#define IDX_CSV_UTF8 1048  // UTF-8 with the whole texts, else code page 932

// ---- Old list conversion dialog 173
#define IDL_CONV_FILES 1028
#define IDB_CONV_ADD_FOLDER 1029
#define IDB_CONV_DESTINATION 1030
#define IDE_CONV_DESTINATION 1031

// ---- Controls of the dialogs: each dialog numbers its own within this
// block, apart from the frame's commands and the frame's controls
#define IDC_DIALOG_FIRST 1000
#define IDC_DIALOG_LAST 1099

#ifndef RC_INVOKED
static_assert(IDB_ENGINE_LAST - IDB_ENGINE_FIRST + 1 == 4, "the progress dialog has four buttons");
static_assert(ID_PLAYER_MP3 - ID_PLAYER_PREV + 1 == 9, "the player toolbar has nine buttons");
static_assert(IDB_OPT_SWATCH_LAST_TREE - IDB_OPT_SWATCH_ROW2 + 1 == 6,
              "page 142 has two rows of swatches after the first");
static_assert(IDB_OPT_SWATCH_LAST_LIST - IDB_OPT_SWATCH_ROW2 + 1 == 18,
              "page 143 has six rows of swatches after the first");
static_assert(IDC_CSV_SLOT11 - IDC_CSV_SLOT2 == 9 && IDC_CSV_SLOT17 - IDC_CSV_SLOT11 == 8,
              "the CSV slots 2 to 16 are numbered in a row");
static_assert(ID_PLAYER_PREV >= ID_COMMAND_FIRST && ID_PLAYER_MP3 <= ID_COMMAND_LAST,
              "the player buttons are commands");
static_assert(IDC_PLAYER_LAST - IDC_PLAYER_FIRST + 1 == 3, "the player toolbar hosts three controls");

namespace resource_blocks {
struct Block {
  int first, last;
};
constexpr bool Apart(Block a, Block b) { return a.last < b.first || b.last < a.first; }
constexpr bool Outside(int id, Block b) { return id < b.first || id > b.last; }
constexpr Block kCommands = {ID_COMMAND_FIRST, ID_COMMAND_LAST};
constexpr Block kPlayerControls = {IDC_PLAYER_FIRST, IDC_PLAYER_LAST};
constexpr Block kSearchText = {IDC_SEARCH_TEXT, IDC_SEARCH_TEXT};
constexpr Block kSearchField = {IDC_SEARCH_FIELD, IDC_SEARCH_FIELD};
constexpr Block kDialogControls = {IDC_DIALOG_FIRST, IDC_DIALOG_LAST};
constexpr Block kControls[] = {kPlayerControls, kSearchText, kSearchField, kDialogControls};
constexpr int kOtherCommands[] = {ID_TREE_NEW_LIST, ID_SEARCH, ID_APP_ABOUT, ID_APP_EXIT};

constexpr bool ControlsApartFromCommands() {
  for (const Block& controls : kControls) {
    if (!Apart(controls, kCommands)) return false;
    for (int command : kOtherCommands) {
      if (!Outside(command, controls)) return false;
    }
  }
  return true;
}
constexpr bool ControlBlocksApart() {
  for (const Block& a : kControls) {
    for (const Block& b : kControls) {
      if (&a != &b && !Apart(a, b)) return false;
    }
  }
  return true;
}
constexpr bool OtherCommandsOutsideTheBlock() {
  for (int command : kOtherCommands) {
    if (!Outside(command, kCommands)) return false;
  }
  return true;
}
static_assert(ControlsApartFromCommands(), "a control id must not be a command's");
static_assert(ControlBlocksApart(), "the control blocks overlap");
static_assert(OtherCommandsOutsideTheBlock(), "a framework-numbered command sits in the numbered block");
static_assert(Outside(IDW_TOOLBAR, kCommands) && Outside(IDW_STATUS_BAR, kCommands) &&
                  Outside(IDW_PLAY_TOOLBAR, kCommands),
              "the bars' ids are not commands");
}  // namespace resource_blocks
#endif
