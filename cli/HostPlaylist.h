#pragma once

#include <string>
#include <vector>

#include "catalogue/RefTable.h"

// The table's files as the host names them (their whole names), one a line
// in UTF-8, for the host's own players; files the host has no name for are
// counted in *unnamed and left out, and so are names with a line break,
// which go to *broken. written, when given, gets the references written.
std::string HostPlaylist(const CRefTable& table, int* unnamed, std::vector<std::string>* broken,
                         std::vector<const ItemRef*>* written = nullptr);

// Tells on stderr which files a playlist left out: broken (UTF-8) for
// their line breaks, unnamed ones off the drive table.
void ReportLeftOut(const char* command, const std::vector<std::string>& broken, int unnamed);
