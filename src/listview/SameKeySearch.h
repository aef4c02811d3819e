#pragma once

#include "catalogue/MediaListCollection.h"

// The items of every media list whose key in map keyIndex (album or artist)
// is the key of text: the key maps' own normalisation, then an exact
// look-up, so "Blue" does not find "Blue Train". Appends to result in the
// collection's order; answers whether anything was found. An empty text
// (or one the string tool refuses) finds nothing.
bool FindSameKey(CMediaListCollection& collection, int keyIndex, const char* text, CRefTable* result);
// The same for the key that item's text gives, whole where it was kept
// whole: what the same-album and same-artist commands look for.
bool FindSameKey(CMediaListCollection& collection, int keyIndex, const CMediaItem& item, CRefTable* result);
