#pragma once
// The interpretations of a dynamic report as one document for the word processor: the sources of
// the texts, the report's header, then for every transit (the hits of one moving point, aspect and
// second point) its description with houses, the dates it enters orb, is exact and leaves orb, and
// its interpretation text. Rich text with RTFOn, plain text otherwise.
#include <string>

namespace hy {

class DynamicReportClass;

// The document of `report` (its transit groups must be numbered: NumberTransitHits). `header` is
// the report's header text as the event list shows it. When an interpretation file cannot be opened
// the document ends there, properly closed, and `problem` says which file; otherwise it is empty.
std::string DynamicInterpretationsDocument(DynamicReportClass& report, const std::string& header,
                                           std::string& problem);

// Numbers the transit groups of report 0 and writes its document to `path` (replacing the file as a
// whole), with the information sound when `beep`. False, with `error` saying why, when the file
// cannot be written; `problem` as above.
bool WriteDynamicInterpretations(const std::string& path, bool beep, const std::string& header, std::string& error,
                                 std::string& problem);

}  // namespace hy
