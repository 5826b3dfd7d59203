/*
 * Turns wheel design records into fixed-size binary files and back, and finds the file that
 * belongs to a base name and chart count. Reading goes from the path to raw bytes, then by the
 * version in the first two bytes either through the version 1 converter or the plain version 2
 * reader, and last through validation. Both readers share the block helpers, whose field order is
 * the file layout. Writing produces version 2 only. The default file names are shared state, read
 * whenever a path is resolved.
 */
#include "halcyra/wheel/wheel_design.h"

#include <QDir>
#include <QFile>
#include "platform/file_io.h"

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/design_checks.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// Each Put has a Get that must list the same fields in the same order and widths. The bytes carry
// no tags, so one swapped or resized field shifts everything after it. This block takes 32 bytes:
// eight 16-bit values, two 32-bit colours and two singles.
void Put(RecordWriter& w, const HouseLineBlock& b) {
  w.I16(b.InnerCircle); w.I16(b.OuterCircle); w.I16(b.AngularLineStyle); w.I16(b.OtherLineStyle);
  w.I16(b.AngularLineWidth); w.I16(b.OtherLineWidth); w.I32(b.AngularLineColor); w.I32(b.OtherLineColor);
  w.I16(b.ArrowOn10th); w.I16(b.ArrowOn1st); w.Single(b.ArrowWidth); w.Single(b.ArrowLength);
}
void Get(RecordReader& r, HouseLineBlock& b) {
  b.InnerCircle = r.I16(); b.OuterCircle = r.I16(); b.AngularLineStyle = r.I16(); b.OtherLineStyle = r.I16();
  b.AngularLineWidth = r.I16(); b.OtherLineWidth = r.I16(); b.AngularLineColor = r.I32(); b.OtherLineColor = r.I32();
  b.ArrowOn10th = r.I16(); b.ArrowOn1st = r.I16(); b.ArrowWidth = r.Single(); b.ArrowLength = r.Single();
}
// One block takes 42 bytes, with the 16-bit flags and the 4-byte sizes interleaved and no padding
// between them, so the struct can't simply be copied as memory.
void Put(RecordWriter& w, const CuspBlock& b) {
  w.I16(b.InnerCircle); w.I16(b.OuterCircle); w.I16(b.CuspStyle); w.I16(b.ShowInterceptions);
  w.Single(b.InnerTickLength); w.Single(b.OuterTickLength); w.I16(b.GlyphsVisible); w.Single(b.GlyphsFontSize);
  w.I16(b.GlyphsBold); w.I16(b.GlyphsItalic); w.I16(b.DegreesVisible); w.Single(b.DegreesFontSize);
  w.I16(b.DegreesBold); w.I16(b.MinutesVisible); w.Single(b.MinutesFontSize); w.I16(b.MinutesBold);
}
void Get(RecordReader& r, CuspBlock& b) {
  b.InnerCircle = r.I16(); b.OuterCircle = r.I16(); b.CuspStyle = r.I16(); b.ShowInterceptions = r.I16();
  b.InnerTickLength = r.Single(); b.OuterTickLength = r.Single(); b.GlyphsVisible = r.I16();
  b.GlyphsFontSize = r.Single(); b.GlyphsBold = r.I16(); b.GlyphsItalic = r.I16(); b.DegreesVisible = r.I16();
  b.DegreesFontSize = r.Single(); b.DegreesBold = r.I16(); b.MinutesVisible = r.I16();
  b.MinutesFontSize = r.Single(); b.MinutesBold = r.I16();
}
void Put(RecordWriter& w, const HouseNumberBlock& b) {
  w.I16(b.InnerCircle); w.I16(b.OuterCircle); w.Single(b.PositionRatio); w.Single(b.NumbersFontSize);
  w.I16(b.NumbersBold);
}
void Get(RecordReader& r, HouseNumberBlock& b) {
  b.InnerCircle = r.I16(); b.OuterCircle = r.I16(); b.PositionRatio = r.Single(); b.NumbersFontSize = r.Single();
  b.NumbersBold = r.I16();
}
// The numbers in the reserved names are byte offsets inside the block: the fields up to
// GlyphWidening fill 24 bytes, so Reserved24 starts at 24. The whole block takes 68 bytes.
void Put(RecordWriter& w, const ZodiacBlock& b) {
  w.I16(b.InnerCircle); w.I16(b.OuterCircle); w.I16(b.GlyphType); w.I16(b.FillSigns);
  w.Single(b.GlyphsPosition); w.Single(b.GlyphsFontSize); w.I16(b.GlyphsBold); w.I16(b.GlyphsItalic);
  w.Single(b.GlyphWidening); w.Single(b.Reserved24); w.I16(b.Reserved28); w.Single(b.Reserved30);
  w.I16(b.Reserved34); w.I16(b.DivisionInterval); w.Single(b.DivisionTickRatio); w.I16(b.TickOnInner);
  w.I32(b.TickColor); w.Single(b.LargeTickRatio); w.Single(b.SmallTickRatio); w.I16(b.LargeTickInterval);
  w.I16(b.SmallTickInterval); w.I16(b.TinyTickFraction); w.Single(b.TinyTickRatio); w.I16(b.ZodiacType);
}
// Offsets 0..59: the part version 1 shares.
void GetZodiacHead(RecordReader& r, ZodiacBlock& b) {
  b.InnerCircle = r.I16(); b.OuterCircle = r.I16(); b.GlyphType = r.I16(); b.FillSigns = r.I16();
  b.GlyphsPosition = r.Single(); b.GlyphsFontSize = r.Single(); b.GlyphsBold = r.I16(); b.GlyphsItalic = r.I16();
  b.GlyphWidening = r.Single(); b.Reserved24 = r.Single(); b.Reserved28 = r.I16(); b.Reserved30 = r.Single();
  b.Reserved34 = r.I16(); b.DivisionInterval = r.I16(); b.DivisionTickRatio = r.Single(); b.TickOnInner = r.I16();
  b.TickColor = r.I32(); b.LargeTickRatio = r.Single(); b.SmallTickRatio = r.Single();
  b.LargeTickInterval = r.I16(); b.SmallTickInterval = r.I16();
}
// The shared head covers 60 bytes; version 2 adds these last three fields, 8 bytes more.
void Get(RecordReader& r, ZodiacBlock& b) {
  GetZodiacHead(r, b);
  b.TinyTickFraction = r.I16(); b.TinyTickRatio = r.Single(); b.ZodiacType = r.I16();
}
void Put(RecordWriter& w, const PlanetRingBlock& b) {
  w.I16(b.InnerCircle); w.I16(b.OuterCircle); w.Single(b.GlyphPosition); w.Single(b.DegreesPosition);
  w.Single(b.SignPosition); w.Single(b.MinutesPosition); w.Single(b.RetroPosition); w.Single(b.GlyphsFontSize);
  w.I16(b.GlyphsBold); w.I16(b.GlyphsItalic); w.Single(b.DegreesFontSize); w.I16(b.DegreesBold);
  w.Single(b.MinutesFontSize); w.Single(b.InnerTickLength); w.Single(b.OuterTickLength); w.I16(b.TickWidth);
  w.Single(b.SignsFontSize); w.I16(b.InnerTickSegmented); w.I16(b.OuterTickSegmented); w.I16(b.GlyphsAsText);
  w.I16(b.SignsAsText);
  // The text may be shorter or longer than its slot, so a copy is brought to exactly 12 bytes.
  // They start at offset 64 and end the block at 76; another length would move every later block
  // in the file.
  std::string reserved = b.Reserved64;
  reserved.resize(12, '\0');
  w.Bytes(reserved);
}
void Get(RecordReader& r, PlanetRingBlock& b) {
  b.InnerCircle = r.I16(); b.OuterCircle = r.I16(); b.GlyphPosition = r.Single(); b.DegreesPosition = r.Single();
  b.SignPosition = r.Single(); b.MinutesPosition = r.Single(); b.RetroPosition = r.Single();
  b.GlyphsFontSize = r.Single(); b.GlyphsBold = r.I16(); b.GlyphsItalic = r.I16(); b.DegreesFontSize = r.Single();
  b.DegreesBold = r.I16(); b.MinutesFontSize = r.Single(); b.InnerTickLength = r.Single();
  b.OuterTickLength = r.Single(); b.TickWidth = r.I16(); b.SignsFontSize = r.Single();
  b.InnerTickSegmented = r.I16(); b.OuterTickSegmented = r.I16(); b.GlyphsAsText = r.I16(); b.SignsAsText = r.I16();
  b.Reserved64 = r.Bytes(12);
}
void Put(RecordWriter& w, const AspectLineBlock& b) {
  w.I16(b.FromCircle); w.I16(b.ToCircle); w.I16(b.FromChart); w.I16(b.ToChart);
  w.Single(b.FromTickRatio); w.Single(b.ToTickRatio); w.I16(b.FromTickWidth); w.I16(b.ToTickWidth);
}
void Get(RecordReader& r, AspectLineBlock& b) {
  b.FromCircle = r.I16(); b.ToCircle = r.I16(); b.FromChart = r.I16(); b.ToChart = r.I16();
  b.FromTickRatio = r.Single(); b.ToTickRatio = r.Single(); b.FromTickWidth = r.I16(); b.ToTickWidth = r.I16();
}

void ReportInvalid(const std::string& path) {
  ShowMessage("Invalid Wheel File Version: " + path, kMbOk | kMbIconStop, "Error");
}

}  // namespace

// Fields not set here keep the defaults of the record type. Of the 20 circle slots the first five
// get falling radii from 1.0 to 0.2 and the rest get 0, while the line and fill values are set for
// all 20.
WheelDesignRecord NewWheelDesign() {
  WheelDesignRecord d;
  d.Description = "Simple Wheel with Zodiac Ring";
  const float radii[5] = {1.0f, 0.9f, 0.8f, 0.3f, 0.2f};
  for (int i = 0; i < 20; ++i) {
    d.Radius[static_cast<std::size_t>(i)] = i < 5 ? radii[i] : 0.0f;
    d.Visible[static_cast<std::size_t>(i)] = -1;
    d.LineStyle[static_cast<std::size_t>(i)] = 0;
    d.LineWidth[static_cast<std::size_t>(i)] = 1;
    d.LineColor[static_cast<std::size_t>(i)] = 0;
    d.FillCircle[static_cast<std::size_t>(i)] = 0;
    d.FillColor[static_cast<std::size_t>(i)] = 0x00FFFFFF;
  }
  for (int c = 1; c <= 5; ++c) {
    for (int j = 1; j <= 2; ++j) {
      // The first chart's first ring keeps its default circles, so a new design has something to
      // draw there. Every other ring slot has only its two circle numbers zeroed; its remaining
      // fields stay at their defaults.
      if (c == 1 && j == 1) continue;
      const std::size_t k = WheelDesignRecord::RingIndex(c, j);
      d.HouseLines[k].InnerCircle = d.HouseLines[k].OuterCircle = 0;
      d.CuspAnnotation[k].InnerCircle = d.CuspAnnotation[k].OuterCircle = 0;
      d.HouseNumbers[k].InnerCircle = d.HouseNumbers[k].OuterCircle = 0;
      d.ZodiacDial[k].InnerCircle = d.ZodiacDial[k].OuterCircle = 0;
    }
    d.ExtraRingPoints[static_cast<std::size_t>(c - 1)].InnerCircle = 0;
    d.ExtraRingPoints[static_cast<std::size_t>(c - 1)].OuterCircle = 0;
    // The first planet ring also keeps its circles, unlike the extra ring points, which are zeroed
    // for all five charts.
    if (c > 1) {
      d.Planets[static_cast<std::size_t>(c - 1)].InnerCircle = 0;
      d.Planets[static_cast<std::size_t>(c - 1)].OuterCircle = 0;
    }
  }
  return d;
}

// The result can be dereferenced without a test because the buffer has exactly the required length
// and zero counts pass the limits in WheelDesignFromBytes. ConvertWheelDesignV1 starts from this
// record.
WheelDesignRecord EmptyWheelDesign() {
  // Reading 2964 zero bytes gives every field zero and every text zero bytes.
  return *WheelDesignFromBytes(std::string(kWheelDesignSize, '\0'));
}

// Writes the fields in file order, which WheelDesignFromBytes must mirror. The numbers in the
// reserved names are offsets in the file: 2 bytes of version, 80 of text and four 16-bit values
// make 90, where Reserved90 begins. The arrays start at 114, and the whole record comes to 2964
// bytes.
std::string WheelDesignToBytes(const WheelDesignRecord& d) {
  RecordWriter w;
  w.I16(d.Version);
  w.FixedText(d.Description, 80);
  w.I16(d.NumCircles); w.I16(d.NumCharts); w.I16(d.DesignRadius); w.I16(d.HouseAnchorChart);
  w.I16(d.Reserved90); w.I32(d.Reserved92); w.I16(d.ThinPrinterLines);
  std::string r98 = d.Reserved98;
  r98.resize(12, '\0');
  w.Bytes(r98);
  w.I32(d.Reserved110);
  for (const float v : d.Radius) w.Single(v);
  for (const auto v : d.Visible) w.I16(v);
  for (const auto v : d.LineStyle) w.I16(v);
  for (const auto v : d.LineWidth) w.I16(v);
  for (const auto v : d.LineColor) w.I32(v);
  for (const auto v : d.FillCircle) w.I16(v);
  for (const auto v : d.FillColor) w.I32(v);
  for (const auto& b : d.HouseLines) Put(w, b);
  for (const auto& b : d.CuspAnnotation) Put(w, b);
  for (const auto& b : d.HouseNumbers) Put(w, b);
  for (const auto& b : d.ZodiacDial) Put(w, b);
  for (const auto& b : d.ExtraRingPoints) Put(w, b);
  Put(w, d.AspectLines);
  for (const auto& b : d.Planets) Put(w, b);
  w.Single(d.DialDegrees); w.I16(d.FixedAnchor); w.Single(d.AnchorDegrees); w.I16(d.DegreesAlwaysOnLeft);
  // Padded or cut to 98 bytes, so that the record ends at 2866 + 98 = 2964 even when the field is
  // empty.
  std::string r2866 = d.Reserved2866;
  r2866.resize(98, '\0');
  w.Bytes(r2866);
  return w.Take();
}

// Gives nothing for input that is too short or has counts over the limits, and ignores bytes past
// the record size. The version is stored but not checked; choosing the right reader is up to the
// caller.
std::optional<WheelDesignRecord> WheelDesignFromBytes(const std::string& bytes) {
  if (bytes.size() < kWheelDesignSize) return std::nullopt;
  RecordReader r(std::string_view(bytes).substr(0, kWheelDesignSize));
  WheelDesignRecord d;
  d.Version = r.I16();
  d.Description = r.FixedText(80);
  d.NumCircles = r.I16(); d.NumCharts = r.I16(); d.DesignRadius = r.I16(); d.HouseAnchorChart = r.I16();
  d.Reserved90 = r.I16(); d.Reserved92 = r.I32(); d.ThinPrinterLines = r.I16();
  d.Reserved98 = r.Bytes(12);
  d.Reserved110 = r.I32();
  for (auto& v : d.Radius) v = r.Single();
  for (auto& v : d.Visible) v = r.I16();
  for (auto& v : d.LineStyle) v = r.I16();
  for (auto& v : d.LineWidth) v = r.I16();
  for (auto& v : d.LineColor) v = r.I32();
  for (auto& v : d.FillCircle) v = r.I16();
  for (auto& v : d.FillColor) v = r.I32();
  for (auto& b : d.HouseLines) Get(r, b);
  for (auto& b : d.CuspAnnotation) Get(r, b);
  for (auto& b : d.HouseNumbers) Get(r, b);
  for (auto& b : d.ZodiacDial) Get(r, b);
  for (auto& b : d.ExtraRingPoints) Get(r, b);
  Get(r, d.AspectLines);
  for (auto& b : d.Planets) Get(r, b);
  d.DialDegrees = r.Single(); d.FixedAnchor = r.I16(); d.AnchorDegrees = r.Single(); d.DegreesAlwaysOnLeft = r.I16();
  d.Reserved2866 = r.Bytes(98);
  if (!r.ok()) return std::nullopt;
  if (d.NumCircles > kMaxDesignCircles || d.NumCharts > kMaxDesignCharts) return std::nullopt;
  return d;
}

// ---- Version 1 ----

std::optional<WheelDesignRecord> ConvertWheelDesignV1(const std::string& bytes) {
  // Version 1 has its own, smaller size: it holds 10 circles where version 2 holds 20, and one
  // ring block of each kind where version 2 has a slot per chart and ring.
  if (bytes.size() < kWheelDesignV1Size) return std::nullopt;
  RecordReader r(std::string_view(bytes).substr(0, kWheelDesignV1Size));
  // Starting from all zeros gives the fields that version 1 lacks, such as the extra ring points,
  // a defined value.
  WheelDesignRecord d = EmptyWheelDesign();
  d.Version = r.I16();
  d.Description = r.FixedText(80);
  d.NumCircles = r.I16(); d.NumCharts = r.I16(); d.DesignRadius = r.I16(); d.HouseAnchorChart = r.I16();
  d.Reserved90 = r.I16(); d.Reserved92 = r.I32(); d.ThinPrinterLines = r.I16();
  d.Reserved98 = r.Bytes(12);
  d.Reserved110 = r.I32();
  const int circles = d.NumCircles;
  const int charts = d.NumCharts;
  // Tested before the counts are used as loop limits below, since the local circle arrays hold
  // only 10 entries.
  if (circles > 10 || charts > kMaxDesignCharts) return std::nullopt;
  std::array<float, 10> radius{};
  std::array<std::int16_t, 10> visible{}, style{}, width{}, fill{};
  std::array<std::int32_t, 10> line_colour{}, fill_colour{};
  for (auto& v : radius) v = r.Single();
  for (auto& v : visible) v = r.I16();
  for (auto& v : style) v = r.I16();
  for (auto& v : width) v = r.I16();
  for (auto& v : line_colour) v = r.I32();
  for (auto& v : fill) v = r.I16();
  for (auto& v : fill_colour) v = r.I32();
  // All ten radii are taken over, but the other circle values only for circles in use. With 3
  // circles, entries 0 to 2 get their line and fill values and entries 3 to 9 keep zeros beside
  // their stored radii.
  for (int i = 0; i < 10; ++i) d.Radius[static_cast<std::size_t>(i)] = radius[static_cast<std::size_t>(i)];
  for (int i = 0; i < circles; ++i) {
    const auto k = static_cast<std::size_t>(i);
    d.Visible[k] = visible[k]; d.LineStyle[k] = style[k]; d.LineWidth[k] = width[k];
    d.LineColor[k] = line_colour[k]; d.FillCircle[k] = fill[k]; d.FillColor[k] = fill_colour[k];
  }
  Get(r, d.HouseLines[0]);
  Get(r, d.CuspAnnotation[0]);
  Get(r, d.HouseNumbers[0]);
  ZodiacBlock& z = d.ZodiacDial[0];
  GetZodiacHead(r, z);
  // The version 1 block ends after the shared head, so these three fields get fixed values in
  // place of stored ones.
  z.TinyTickFraction = 2;
  z.TinyTickRatio = 0;
  z.ZodiacType = 0;
  // Version 1 keeps these three values inside the zodiac block, at offsets 24, 28 and 30. Version
  // 2 has fields for them near the end of the record, so they are copied there.
  d.DialDegrees = z.Reserved24;
  d.FixedAnchor = z.Reserved28;
  d.AnchorDegrees = z.Reserved30;
  Get(r, d.AspectLines);
  // The file holds five planet blocks whatever the chart count, so all are read, but only those of
  // charts in use are kept: a design for 2 charts fills entries 0 and 1 and leaves the others
  // zero.
  std::array<PlanetRingBlock, 5> planets{};
  for (auto& b : planets) Get(r, b);
  for (int c = 0; c < charts; ++c) d.Planets[static_cast<std::size_t>(c)] = planets[static_cast<std::size_t>(c)];
  if (!r.ok()) return std::nullopt;
  // The record now has the version 2 shape and must say so.
  d.Version = 2;
  return d;
}

// ---- Files ----

std::string DesignFileName(const std::string& base, bool dial, int chart_count) {
  // Six or more charts share the extension digit of a single chart: base "Rose" gives Rose.wh3 for
  // 3 charts and Rose.wh1 for 6, or Rose.di1 for a dial.
  const int digit = chart_count >= 6 ? 1 : chart_count;
  return TrimBlanks(base) + (dial ? ".di" : ".wh") + std::to_string(digit);
}

// Returns a reference to the one instance in the process, so a change made through it takes effect
// at the next ResolveDesignPath call.
DesignDefaults& CurrentDesignDefaults() {
  static DesignDefaults defaults;
  return defaults;
}

std::string ResolveDesignPath(const std::string& base, bool dial, int chart_count) {
  // Keeps the index into the defaults within 0 to 6; a count of 0 is treated as 1, and 9 as 7.
  const int count = std::clamp(chart_count, 1, 7);
  const std::string folder = FolderPath(kFolderWheelsDials);
  const DesignDefaults& defaults = CurrentDesignDefaults();
  const std::string fallback =
      (dial ? defaults.DialFile : defaults.WheelFile)[static_cast<std::size_t>(count - 1)];
  std::string name = TrimBlanks(base).empty() ? fallback : DesignFileName(base, dial, count);
  // A name with a backslash is taken as a complete path and returned unchanged, without a look at
  // the disk. This also applies to a default name used for a blank base.
  if (HasBackslash(name)) return name;
  std::string path = MatchFileNameNoCase(folder + name);
  // The default for this chart count stands in for a missing file, reduced to its name so that it
  // is sought in the same folder. Its existence is not tested, so the caller must still expect the
  // open to fail.
  if (!FileExists(path)) path = MatchFileNameNoCase(folder + FileNamePart(fallback));
  return path;
}

std::optional<WheelDesignRecord> ReadWheelDesignFile(const std::string& path, bool report, bool* repaired) {
  // Cleared first, so that every failure below leaves it false.
  if (repaired) *repaired = false;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    if (report) OpenFileChecked(path, kOpenTextRead);  // reports the file's own error
    return std::nullopt;
  }
  const QByteArray data = file.read(static_cast<qint64>(kWheelDesignSize));
  const std::string bytes(data.constData(), static_cast<std::size_t>(data.size()));
  std::optional<WheelDesignRecord> design;
  // The version is stored low byte first: bytes 02 00 give 2. The casts to unsigned char keep a
  // byte of 0x80 or more from being sign-extended into the high half. A file of fewer than two
  // bytes counts as version 0, which neither branch accepts.
  const int version = bytes.size() >= 2 ? static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) |
                                                                    (static_cast<unsigned char>(bytes[1]) << 8))
                                        : 0;
  if (version == 1) {
    design = ConvertWheelDesignV1(bytes);
  } else if (version == 2) {
    design = WheelDesignFromBytes(bytes);
  }
  // An unknown version, a file too short for its version and counts over the limits all end here
  // with the same message.
  if (!design) {
    if (report) ReportInvalid(path);
    return std::nullopt;
  }
  const bool clean = ValidateWheelDesign(*design);
  // A false result from validation is passed on as repaired. The file on disk is left as it was;
  // storing the record again is the caller's choice.
  if (repaired) *repaired = !clean;
  return design;
}

// Takes the record by value, so setting the version leaves the caller's copy alone. The bytes are
// laid out as version 2, and any other number would send them to the wrong reader or to none.
bool WriteWheelDesignFile(const std::string& path, WheelDesignRecord design) {
  design.Version = 2;
  return WriteFileAtomically(path, WheelDesignToBytes(design));
}

}  // namespace hy
