#pragma once

// Help contexts of the dialogs and option pages, and the page of
// velmodex.CHM that each opens. The program opens the page by name
// (file.CHM::/page.htm): the CHM compiler we build with writes host paths
// into a compiled context map, so the help file carries none.
#define IDH_OPTION_SYSTEM 22
#define IDH_OPTION_LIST 23
#define IDH_OPTION_TREE 55
#define IDH_OPTION_FAVOURITES 59
#define IDH_PROPERTIES 61
#define IDH_CSV_FIELDS 71
#define IDH_CONVERT 73

#ifndef RC_INVOKED
// The page of a context; the start page for one the file does not know.
inline const char* HelpPageOf(unsigned long context) {
  switch (context) {
    case IDH_OPTION_SYSTEM: return "opt_system.htm";
    case IDH_OPTION_LIST: return "opt_list.htm";
    case IDH_OPTION_TREE: return "opt_tree.htm";
    case IDH_OPTION_FAVOURITES: return "opt_favourites.htm";
    case IDH_PROPERTIES: return "properties.htm";
    case IDH_CSV_FIELDS: return "csv.htm";
    case IDH_CONVERT: return "convert.htm";
    default: return "index.htm";
  }
}
#endif
