#include "plattera/page/xml_export.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "halcyra/foundation/message_box.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "plattera/editor/editor_shared.h"
#include "plattera/page/editor_state.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

// One element a line, two blanks of indentation a level, each line ended by CR LF, in the
// program's one-byte code page, as the page files' other readers expect of a text file. Unlike the
// first exports this one escapes "<", ">" and "&", so that a caption holding them still gives a
// file an XML reader accepts.
class XmlLines {
 public:
  void Open(const std::string& name) {
    Line("<" + name + ">");
    open_.push_back(name);
  }
  void Close() {
    if (open_.empty()) return;
    const std::string name = open_.back();
    open_.pop_back();
    Line("</" + name + ">");
  }
  void Element(const std::string& name, const std::string& value) {
    if (!value.empty()) Line("<" + name + ">" + Escaped(value) + "</" + name + ">");
  }
  const std::string& Bytes() const { return out_; }

 private:
  static std::string Escaped(const std::string& value) {
    std::string text;
    for (const char c : value) {
      if (c == '&') text += "&amp;";
      else if (c == '<') text += "&lt;";
      else if (c == '>') text += "&gt;";
      else text += c;
    }
    return text;
  }
  void Line(const std::string& text) { out_ += std::string(open_.size() * 2, ' ') + Utf8ToCp1252(text) + "\r\n"; }
  std::vector<std::string> open_;
  std::string out_;
};

void Text(XmlLines& x, const char* name, const std::string& value) { x.Element(name, value); }
void Whole(XmlLines& x, const char* name, int value) { x.Element(name, std::to_string(value)); }
void Single(XmlLines& x, const char* name, float value) { x.Element(name, FormatHashTwoDecimals(value)); }
void Flag(XmlLines& x, const char* name, bool value) { x.Element(name, value ? "True" : "False"); }

void WriteObjectXML(XmlLines& x, const PageObject& o) {
  Whole(x, "ObjectClass", o.ObjectClassID());
  const PageObjectClass* type = o.POClass();
  Text(x, "ObjectName", type ? type->FullName() : std::string());
  Whole(x, "NumCharts", o.NumCharts());
  Single(x, "Origin1", o.Origin(1));
  Single(x, "Origin2", o.Origin(2));
  Single(x, "Length1", o.Length(1));
  Single(x, "Length2", o.Length(2));
  Whole(x, "TextJustify", o.TextJustify());
  Whole(x, "TextBottomUp", o.TextBottomUp() ? -1 : 0);
  Whole(x, "TextLines", o.TextLines());
  Whole(x, "HorizontalBlocks", o.HorzBlocks());
  Single(x, "YRatio", o.YRatio());
  Whole(x, "FrameType", o.FrameType());
  Whole(x, "Rulerships", o.Rulerships());
  Single(x, "Modulus", o.Modulus());
  Single(x, "Orb", o.Orb());
  Single(x, "FontSize", o.FontSize());
  Flag(x, "Weighted", o.Weighted());
  Flag(x, "TitleOn", o.TitleOn());
  Text(x, "UserCaption", o.UserCaption());
  Whole(x, "Zodiac", o.Zodiac());
  Whole(x, "ForceLineColor", o.ForceLineColor());
  Text(x, "WheelFile", o.WheelFile());
  Text(x, "GenericFile", o.GenericFile());
  Text(x, "AspectsFile", o.AspectsFile());
  Flag(x, "AnchorBottom", o.AnchorBottom());
  // Containers are written also when empty: an opening and a closing line.
  x.Open("Columns");
  for (int n = 1; n <= 64; ++n) {
    if (o.PL_Columns(n) != 0) Whole(x, ("Col" + std::to_string(n)).c_str(), o.PL_Columns(n));
  }
  x.Close();
  x.Open("Charts");
  for (int n = 1; n <= o.NumCharts() && n <= 5; ++n) {
    x.Open("Chart" + std::to_string(n));
    Whole(x, "ChartNum", o.ChartNum(n));
    Text(x, "PointsFile", o.PointsFile(n));
    x.Close();
  }
  x.Close();
}

void WriteFormatXML(XmlLines& x, const PageFormat& f) {
  x.Element("Dimensions", std::to_string(f.XPixels()) + "," + std::to_string(f.YPixels()));
  Whole(x, "LogPixels", f.LogPixels());
  Flag(x, "ForPrinter", f.ForPrinter());
  Whole(x, "NumObjects", f.NumObjects());
  for (int i = 1; i <= f.NumObjects(); ++i) {
    x.Open("Object");
    if (auto o = f.Object(i)) WriteObjectXML(x, *o);
    x.Close();
  }
}

}  // namespace

std::string FormatHashTwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  if (text == "-.") text = ".";
  return text;
}

std::string XmlPathFor(const std::string& page_file) {
  const std::string ending = ".pag";
  if (page_file.size() >= ending.size() && page_file.compare(page_file.size() - ending.size(), ending.size(), ending) == 0) {
    return page_file.substr(0, page_file.size() - ending.size()) + ".xml";
  }
  return page_file + ".xml";
}

// The text of a page's XML export.
std::string PageXmlBytes(const PageClass& page) {
  XmlLines x;
  x.Open("HalcyraPageDesign");
  Whole(x, "NumFormats", page.NumFormats());
  for (int i = 1; i <= page.NumFormats(); ++i) {
    x.Open("PageFormat");
    if (auto f = page.GetFormat(i)) WriteFormatXML(x, *f);
    x.Close();
  }
  x.Close();
  return x.Bytes();
}

bool WriteToXML(const std::string& path, const PageClass& page) {
  // Written aside and renamed into place: a crash or a full disk leaves the old export whole.
  std::string error;
  if (!WriteFileAtomically(path, PageXmlBytes(page), &error)) {
    ShowEditorMessage("Could not write to file " + path + "\r\n\r\n" + error, kMbOk, "File Write Error");
    return false;
  }
  return true;
}

bool TranslateCurrentPageToXml() {
  const PageEditorState& e = Editor();
  if (!e.CurrentPage) {
    ShowEditorMessage("No current file loaded", kMbOk, "Cannot translate");
    return false;
  }
  // A page never saved has no name: its export is ".xml" in the folder the program runs in.
  return WriteToXML(XmlPathFor(e.CurrentPageFile), *e.CurrentPage);
}

}  // namespace hy
