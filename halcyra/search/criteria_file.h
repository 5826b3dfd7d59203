#pragma once
// Criteria files: a SearchCriteria stored on disk, for the files the user saves and adds
// (".HYcri") and for the saved state of the search dialog ("CSearch.sav", "ESearch.sav"). The form
// is a plain little-endian sequence: the count, each condition (160 bytes plus its text), then the
// aspect-set name.
#include <string>

#include "halcyra/search/search_criteria.h"

namespace hy {

// Bytes of one stored condition without its text.
inline constexpr std::size_t kStoredCriterionSize = 160;

// The stored form of `criteria` and its reading. ParseSearchCriteria refuses (false, `criteria`
// untouched, `error` set) a count or a text length that the bytes cannot hold, and an aspect-set
// name that is not a plain file name.
std::string SearchCriteriaBytes(const SearchCriteria& criteria);
bool ParseSearchCriteria(const std::string& bytes, SearchCriteria& criteria, std::string* error = nullptr);

// Writes the criteria to `path` in one atomic replacement (the old file stays whole when the write
// fails). An empty path does nothing. False when the write failed.
bool SaveSearchCriteria(const SearchCriteria& criteria, const std::string& path);

// Reads `path` into `criteria`. A missing file does nothing (false, no message). A damaged file
// shows a message naming it and leaves `criteria` as it was. With a count of 0 the conditions
// stay; an empty aspect-set name becomes the program's active standard set.
bool LoadSearchCriteria(SearchCriteria& criteria, const std::string& path, bool show_messages = true);

}  // namespace hy
