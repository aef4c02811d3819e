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

// ---- Status texts of the main frame for a presence check (printf formats)
#define IDS_CHECK_STARTED 57400  // %d: the number of files
#define IDS_CHECK_FILE 57401     // %s: the file's path
#define IDS_CHECK_ENDED 57402
#define IDS_CHECK_FATAL 57403
#define IDS_CHECK_UNKNOWN 57404

// ---- Commands of menu 128 and toolbar 128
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
#define IDT_PLAYER_TIME 131
#define IDC_PLAYER_PLAYLIST 142
#define IDS_PLAYER_POSITION 143  // the slider (track bar)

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

#ifndef RC_INVOKED
static_assert(IDB_ENGINE_LAST - IDB_ENGINE_FIRST + 1 == 4, "the progress dialog has four buttons");
static_assert(ID_PLAYER_MP3 - ID_PLAYER_PREV + 1 == 9, "the player toolbar has nine buttons");
#endif
