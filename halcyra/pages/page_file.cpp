/*
 * Reads and writes page layouts as fixed-offset binary records: a header, then each format record
 * followed directly by its object records. On reading, records of layout 2 are lifted to layout 3
 * and those of layout 3 to layout 4, so a single decoder, working on layout 4 offsets, fills the
 * page objects. Writing produces layout 4 whatever version was read. The reader and writer
 * therefore have to agree byte for byte, and a change of field order or width in one must be made
 * in the other and in the converters. Failures end in a null page or false, with a message box
 * where the caller allows it.
 */
#include "halcyra/pages/page_file.h"

#include <cstring>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_layout.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {
namespace {

constexpr int kStyleStopOk = 16;

// An object text: the part before the first zero byte, blanks removed at both ends.
std::string TextBeforeMarker(const std::string& raw) {
  // Without a zero byte find gives npos and the whole field is kept. The cut comes before the
  // conversion, so leftover bytes behind the terminator never reach the text.
  const std::size_t nul = raw.find('\0');
  return TrimBlanks(Cp1252ToUtf8(raw.substr(0, nul)));
}

// An offset beyond the record gives an empty text instead of the exception substr would throw; a
// field that is only partly inside is read as far as it goes.
std::string FieldText(const std::string& record, std::size_t offset, std::size_t length) {
  if (offset >= record.size()) return "";
  return TextBeforeMarker(record.substr(offset, length));
}

std::int16_t FieldI16(const std::string& record, std::size_t offset) {
  RecordReader r(record);
  r.Seek(offset);
  return r.I16();
}

float FieldSingle(const std::string& record, std::size_t offset) {
  RecordReader r(record);
  r.Seek(offset);
  return r.Single();
}

// Grows the record with zero bytes when the field would reach past its end, so the copy stays
// inside the buffer.
void PutBytes(std::string& record, std::size_t offset, const std::string& bytes) {
  if (record.size() < offset + bytes.size()) record.resize(offset + bytes.size(), '\0');
  std::memcpy(record.data() + offset, bytes.data(), bytes.size());
}

std::string FixedField(const std::string& utf8, std::size_t length) {
  RecordWriter w;
  w.FixedText(utf8, length);
  return w.Take();
}

std::string I16Bytes(std::int16_t v) {
  RecordWriter w;
  w.I16(v);
  return w.Take();
}

// Carries a format error from any depth of ReadPageFile to its handler. It doesn't derive from
// std::exception, which is why it needs a catch clause of its own.
class PageFileError {
 public:
  explicit PageFileError(std::string text) : text(std::move(text)) {}
  std::string text;
};

}  // namespace

// Layout 3 has room for four chart numbers at byte 4 and four points file names at byte 795;
// layout 4 keeps five of each at 1195 and 1205. The other fields keep their offsets, and bytes 224
// to 459 are left zero.
std::string ConvertObjectRecordV3(const std::string& v3_in) {
  std::string v3 = v3_in;
  // A short record is padded with zeros first, so the fixed-size copies below can't run past its
  // end.
  v3.resize(kPageObjectSizeV3, '\0');
  std::string v4(kPageObjectSizeV4, '\0');
  std::memcpy(v4.data(), v3.data(), 222);
  std::memcpy(v4.data() + 460, v3.data() + 460, kPageObjectSizeV3 - 460);
  // The line colour choice sat at the start of the older reserved area (zero there means automatic).
  std::memcpy(v4.data() + 222, v3.data() + 222, 2);
  // The block copies also brought the chart numbers and points names to their old places; these
  // are blanked here, matching the zeros ObjectToRecord writes there.
  std::memset(v4.data() + 4, 0, 8);
  std::memset(v4.data() + 795, 0, 320);
  // For i = 2 the chart number moves from byte 8 to 1199 and the points name from 955 to 1365. The
  // fifth slot stays zero.
  for (int i = 0; i < 4; ++i) {
    std::memcpy(v4.data() + 1195 + 2 * i, v3.data() + 4 + 2 * i, 2);
    std::memcpy(v4.data() + 1205 + 80 * i, v3.data() + 795 + 80 * i, 80);
  }
  return v4;
}

// Layout 2 holds its file names as 8 or 12 byte fields between bytes 42 and 101. They are widened
// into the layout 3 fields, then the result goes through the next conversion.
std::string ConvertObjectRecordV2(const std::string& v2_in) {
  std::string v2 = v2_in;
  v2.resize(kPageObjectSizeV2, '\0');
  std::string v3(kPageObjectSizeV3, '\0');
  std::memcpy(v3.data(), v2.data(), 204);
  // The copy above ends at byte 203, so the bottom anchor flag is carried over separately. Bytes
  // 205 to 459 stay zero, which gives zodiac 0 and an automatic line colour.
  v3[204] = v2[204];
  auto short_name = [&](std::size_t offset, std::size_t length) {
    return TrimBlanks(Cp1252ToUtf8(v2.substr(offset, length)).c_str());
  };
  PutBytes(v3, 460, FixedField(short_name(42, 8), 80));
  PutBytes(v3, 540, FixedField(short_name(50, 12), 255));
  for (int i = 0; i < 4; ++i) PutBytes(v3, 795 + 80 * i, FixedField(short_name(62 + 8 * i, 8), 80));
  PutBytes(v3, 1115, FixedField(short_name(94, 8), 80));
  // The short names belong to the old layout only.
  std::memset(v3.data() + 42, 0, 60);
  return ConvertObjectRecordV3(v3);
}

// Expects a layout 4 record, padding a short one with zeros. On false the object is already partly
// filled, with its chart numbers and points files not yet set.
bool RecordToObject(const std::string& rec_in, PageObject& o) {
  std::string rec = rec_in;
  rec.resize(kPageObjectSizeV4, '\0');
  RecordReader r(rec);
  o.SetObjectClassID(r.I16());
  o.SetNumCharts(r.I16());
  // Skips the eight bytes where layout 3 kept its chart numbers.
  r.Seek(12);
  o.SetOrigin(1, r.Single());
  o.SetOrigin(2, r.Single());
  o.SetLength(1, r.Single());
  o.SetLength(2, r.Single());
  o.SetTextJustify(r.I16());
  o.SetTextBottomUp(r.I16() != 0);
  o.SetTextLines(r.I16());
  o.SetHorzBlocks(r.I16());
  o.SetYRatio(r.Single());
  o.SetFrameType(r.I16());
  // Jumps from byte 42 over the 60 bytes of short names.
  r.Seek(102);
  for (int k = 1; k <= 64; ++k) o.SetPL_Columns(k, r.U8());
  o.SetRulerships(r.I16());
  o.SetModulus(r.Single());
  o.SetOrb(r.Single());
  o.SetFontSize(r.Single());
  o.SetWeighted(r.I16() != 0);
  o.SetTitleOn(r.I16() != 0);
  o.SetUserCaption(FieldText(rec, 184, 20));
  o.SetAnchorBottom(rec[204] != 0);
  o.SetZodiac(FieldI16(rec, 220));
  o.SetForceLineColor(FieldI16(rec, 222));
  o.SetWheelFile(FieldText(rec, 460, 80));
  o.SetGenericFile(FieldText(rec, 540, 255));
  o.SetAspectsFile(FieldText(rec, 1115, 80));
  // The record has five chart slots, so a higher count would read beyond them. A zero or negative
  // count passes and simply runs no loop.
  if (o.NumCharts() > 5) return false;
  for (int i = 1; i <= o.NumCharts(); ++i) {
    o.SetChartNum(i, FieldI16(rec, 1195 + 2 * (i - 1)));
    o.SetPointsFile(i, FieldText(rec, 1205 + 80 * (i - 1), 80));
  }
  return true;
}

// The fields go out strictly in sequence, so the zero runs are what puts later fields at the
// offsets RecordToObject reads. With more than five charts it returns an empty string and sets the
// error, if one is given.
std::string ObjectToRecord(const PageObject& o, std::string* error) {
  if (o.NumCharts() > 5) {
    if (error) *error = "Subscript out of range (an object shows more than 5 charts)";
    return "";
  }
  RecordWriter w;
  w.I16(o.ObjectClassID());
  w.I16(o.NumCharts());
  w.Zeros(8);
  w.Single(o.Origin(1));
  w.Single(o.Origin(2));
  w.Single(o.Length(1));
  w.Single(o.Length(2));
  w.I16(o.TextJustify());
  w.Bool16(o.TextBottomUp());
  w.I16(o.TextLines());
  w.I16(o.HorzBlocks());
  w.Single(o.YRatio());
  w.I16(o.FrameType());
  w.Zeros(60);  // the short names of the oldest layout
  for (int k = 1; k <= 64; ++k) w.U8(o.PL_Columns(k));
  w.I16(o.Rulerships());
  w.Single(o.Modulus());
  w.Single(o.Orb());
  w.Single(o.FontSize());
  w.Bool16(o.Weighted());
  w.Bool16(o.TitleOn());
  w.FixedText(o.UserCaption(), 20);
  // The caption fills bytes 184 to 203, so this flag lands on 204. It is a single byte, unlike the
  // 16-bit flags before it, and the 15 zeros after it bring the zodiac to 220.
  w.U8(o.AnchorBottom() ? 1 : 0);
  w.Zeros(15);
  w.I16(o.Zodiac());
  w.I16(o.ForceLineColor());
  w.Zeros(236);
  w.FixedText(o.WheelFile(), 80);
  w.FixedText(o.GenericFile(), 255);
  w.Zeros(320);
  w.FixedText(o.AspectsFile(), 80);
  // Unused slots are written as zeros, so the record has the same length for any chart count.
  for (int i = 1; i <= 5; ++i) w.I16(i <= o.NumCharts() ? o.ChartNum(i) : 0);
  for (int i = 1; i <= 5; ++i) {
    if (i <= o.NumCharts()) {
      w.FixedText(o.PointsFile(i), 80);
    } else {
      w.Zeros(80);
    }
  }
  return w.Take();
}

// A format_index from 1 loads the objects of that format alone, a negative one those of all
// formats, and 0 none. A missing file gives null without a message, even when show_errors is set.
std::shared_ptr<PageClass> ReadPageFile(const std::string& path, int format_index, bool show_errors) {
  if (!FileExists(path)) return nullptr;
  std::string open_error;
  std::optional<std::string> bytes = ReadWholeFile(path, &open_error);
  if (!bytes) {
    if (show_errors) {
      ShowMessage(path + "\r\n\r\nError 75: Path/File access error" + (open_error.empty() ? "" : " (" + open_error + ")"),
                  kStyleStopOk, "File Open Error");
    }
    return nullptr;
  }
  const std::string& data = *bytes;
  try {
    if (data.size() < static_cast<std::size_t>(kPageHeaderSize)) throw PageFileError("Input past end of file");
    RecordReader h(data);
    const int version = h.I16();
    int record_size = 0;
    if (version == 2) record_size = kPageObjectSizeV2;
    else if (version == 3) record_size = kPageObjectSizeV3;
    else if (version == 4) record_size = kPageObjectSizeV4;
    else throw PageFileError("Bad file format (page file version " + std::to_string(version) + ")");

    auto page = std::make_shared<PageClass>();
    auto header_text = [&](std::size_t offset, std::size_t length) {
      return TextBeforeMarker(data.substr(offset, length));
    };
    page->SetDescription(header_text(2, 80));
    page->SetTitle(header_text(82, 20));
    page->SetListAbbreviation(header_text(102, 5));
    page->SetNumCharts(FieldI16(data, 107));
    for (int i = 1; i <= 12; ++i) page->SetChartPlacementDesc(i, header_text(109 + 20 * (i - 1), 20));
    page->SetReadVersion(static_cast<std::int16_t>(version));

    std::size_t pos = kPageHeaderSize;
    // A single stray byte at the end is ignored; two or more that don't make up a full format
    // record are an error.
    while (pos + 1 < data.size()) {
      if (pos + kPageFormatRecordSize > data.size()) throw PageFileError("Input past end of file");
      const std::string rec = data.substr(pos, kPageFormatRecordSize);
      auto format = std::make_shared<PageFormat>();
      page->AddFormat(format);
      // The format has just been added, so the count is its own 1-based index, the number
      // format_index is compared with.
      const int k = page->NumFormats();
      const bool wanted = format_index == k || format_index < 0;
      const int count = FieldI16(rec, 0);
      // Has to come before the size calculation, where a negative count would turn into a huge
      // unsigned number.
      if (count < 0) throw PageFileError("Bad record number (negative object count)");
      format->SetYRatio(FieldSingle(rec, 2));
      format->SetNoTextYRatio(FieldSingle(rec, 6));
      for (int m = 1; m <= 4; ++m) format->SetNewMargin(m, FieldSingle(rec, 10 + 4 * (m - 1)));
      format->SetXPixels(FieldI16(rec, 26));
      format->SetYPixels(FieldI16(rec, 28));
      format->SetLogPixels(FieldI16(rec, 30));
      format->SetForPrinter(FieldI16(rec, 32) != 0);
      format->SetNumObjects(count, wanted);
      pos += kPageFormatRecordSize;
      // Object records are as long as the file's own version makes them, not as long as layout 4.
      // Formats that aren't wanted are still measured and stepped over, since the next format
      // starts right behind their objects.
      const std::size_t objects_size = static_cast<std::size_t>(count) * record_size;
      if (pos + objects_size > data.size()) throw PageFileError("Input past end of file");
      if (wanted) {
        for (int i = 1; i <= count; ++i) {
          std::string obj = data.substr(pos + static_cast<std::size_t>(i - 1) * record_size, record_size);
          if (version == 2) obj = ConvertObjectRecordV2(obj);
          else if (version == 3) obj = ConvertObjectRecordV3(obj);
          if (!RecordToObject(obj, *format->Object(i))) throw PageFileError("Subscript out of range");
        }
      }
      pos += objects_size;
    }
    return page;
  } catch (const PageFileError& e) {
    if (show_errors) {
      ShowMessage("Error whilst attempting to read page formats " + path + "\r\n\r\n" + e.text, kStyleStopOk,
                  "Open Error");
    }
    return nullptr;
  } catch (const std::exception& e) {
    if (show_errors) {
      ShowMessage("Error whilst attempting to read page formats " + path + "\r\n\r\n" + e.what(), kStyleStopOk,
                  "Open Error");
    }
    return nullptr;
  }
}

// The whole page is built in memory first, so an empty format, an empty object or too many charts
// leaves the file on disk untouched. Any failure shows a message; there is no silent mode as in
// ReadPageFile.
bool WritePageFile(const std::string& path, const PageClass& page) {
  std::string error;
  RecordWriter w;
  w.I16(4);
  w.FixedText(page.Description(), 80);
  w.FixedText(page.Title(), 20);
  w.FixedText(page.ListAbbreviation(), 5);
  w.I16(page.NumCharts());
  for (int i = 1; i <= 12; ++i) w.FixedText(page.ChartPlacementDesc(i), 20);
  for (int f = 1; f <= page.NumFormats() && error.empty(); ++f) {
    auto format = page.GetFormat(f);
    if (!format) {
      error = "Object variable not set (format " + std::to_string(f) + " is empty)";
      break;
    }
    w.I16(format->NumObjects());
    w.Single(format->YRatio());
    w.Single(format->NoTextYRatio());
    for (int m = 1; m <= 4; ++m) w.Single(format->NewMargin(m));
    w.I16(format->XPixels());
    w.I16(format->YPixels());
    w.I16(format->LogPixels());
    w.Bool16(format->ForPrinter());
    for (int i = 1; i <= format->NumObjects(); ++i) {
      auto object = format->Object(i);
      if (!object) {
        error = "Object variable not set (object " + std::to_string(i) + " of format " + std::to_string(f) +
                " is empty)";
        break;
      }
      const std::string rec = ObjectToRecord(*object, &error);
      // Leaves only the object loop; the format loop then stops because its condition tests the
      // same error text.
      if (!error.empty()) break;
      w.Bytes(rec);
    }
  }
  if (error.empty()) {
    std::string write_error;
    if (WriteFileAtomically(path, w.data(), &write_error)) return true;
    error = write_error.empty() ? "Path/File access error" : write_error;
  }
  ShowMessage("Error whilst attempting to save page " + path + "\r\n\r\n" + error, kStyleStopOk, "Save Error");
  return false;
}

// Format 0 matches no format, so no objects are decoded, though the file is still read and its
// sizes checked. A missing or unreadable page counts as one chart.
std::int16_t PageFileChartCount(const std::string& path) {
  auto page = ReadPageFile(path, 0, false);
  return page ? page->NumCharts() : static_cast<std::int16_t>(1);
}

}  // namespace hy
