#pragma once
// Caption objects: the one-line texts of a page that belong to no chart (a typed line, the page's
// title, file name and description, the program credit and version, the date, the copyright line
// and the superimposition caption).
#include <string>

class QPainter;

namespace hy {

class PageClass;
class PageObject;

// The company named in the copyright caption.
inline constexpr const char* kCopyrightHolder = "Halcyra Project";

// The caption text of a caption kind (0, 41 to 46, 65); empty for other kinds.
std::string CaptionText(int kind, const PageObject& object, const PageClass& page, const std::string& layout_file);
// Fills the program-wide report table with the caption as a table of one cell.
void DrawCaptionObject(int chart_slot, int second_slot, const PageClass& page, const PageObject& object,
                       const std::string& layout_file);
// Draws one caption line at the object's text anchor, in bold at the object's font size.
void DrawObjectCaption(QPainter& painter, int device_kind, PageObject& object, const std::string& text);

// The superimposition caption, from the wheel drawing when it is installed; empty otherwise.
using SuperimposeTextFunction = std::string (*)();
void SetSuperimposeTextFunction(SuperimposeTextFunction function);

}  // namespace hy
