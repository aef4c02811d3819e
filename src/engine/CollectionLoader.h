#pragma once

#include <string>
#include <vector>

class CMediaListCollection;
struct MediaListHeader;

// Loads every "MLF" file below folder (relative: below the current folder)
// into the collection, locates each list's medium, and reports each file that
// cannot be loaded through the user-message seam, going on with the next.
// False when the folder cannot be walked.
bool LoadAll(CMediaListCollection& collection, const std::string& folder);

// The header of every "MLF" file below folder, as LoadAll finds them, each
// read alone (MediaItemList::LoadHeader); a file whose header cannot be
// used is reported as LoadAll reports it. False when the folder cannot be
// walked.
bool LoadAllHeaders(const std::string& folder, std::vector<MediaListHeader>* headers);

// folder\base.extension, or base_%001% and so on up to _%1023%, the first
// name no file below folder has (letter case ignored) and none of the paths
// in alsoTaken (names a save found taken although the walk did not see
// them); empty when all are taken.
std::string MakeUniqueFilePath(const std::string& folder, const std::string& base, const std::string& extension,
                               const std::vector<std::string>& alsoTaken = {});
