/*
 * Turns the eclipse file header and records into bytes and back. Each encoder writes its fields in
 * a fixed order and its decoder reads them in that same order, so a change on one side has to be
 * made on the other too. A decoder reads through to the last field and reports a failed read once,
 * by returning false.
 */
#include "halcyra/search/eclipse_files.h"

#include "platform/record_io.h"

// The byte forms of the eclipse files, kept apart from the readers: the build makes the files
// again only when the generator or these change.
namespace hy {

std::string EncodeEclipseHeader(const EclipseFileHeader& header) {
  RecordWriter w;
  w.I32(header.RecordCount);
  w.I32(header.FirstDay);
  w.I32(header.LastDay);
  return w.data();
}

std::string EncodeSolarEclipseRecord(const SolarEclipseRecord& r) {
  RecordWriter w;
  w.I32(r.Day);
  w.U8(r.Hour);
  w.U8(r.Minute);
  w.U8(r.TypeCode);
  w.U8(0);
  w.I16(r.SarosTimesTen);
  w.Single(r.Gamma);
  w.Single(r.Magnitude);
  w.I32(0);
  w.U8(0);
  w.I16(0);
  w.I16(r.Duration);
  return w.data();
}

std::string EncodeLunarEclipseRecord(const LunarEclipseRecord& r) {
  RecordWriter w;
  w.I32(r.Day);
  w.U8(r.Hour);
  w.U8(r.Minute);
  w.U8(r.TypeCode);
  w.U8(0);
  w.I16(r.SarosTimesTen);
  w.Single(r.Gamma);
  w.Single(r.PenumbralMagnitude);
  w.Single(r.UmbralMagnitude);
  w.I16(r.SemiDurationPartial);
  w.I16(r.SemiDurationTotal);
  return w.data();
}

// Reads straight into h, unlike the record decoders, so after false its fields must not be used.
bool DecodeEclipseHeader(const std::string& bytes, EclipseFileHeader& h) {
  RecordReader r(bytes);
  h.RecordCount = r.I32();
  h.FirstDay = r.I32();
  h.LastDay = r.I32();
  return r.ok();
}

bool DecodeSolarEclipseRecord(const std::string& bytes, SolarEclipseRecord& out) {
  RecordReader r(bytes);
  SolarEclipseRecord v;
  v.Day = r.I32();
  v.Hour = r.U8();
  v.Minute = r.U8();
  v.TypeCode = r.U8();
  r.Skip(1);
  v.SarosTimesTen = r.I16();
  v.Gamma = r.Single();
  v.Magnitude = r.Single();
  // The encoder's zero filler, an I32, a U8 and an I16: 7 bytes. Without the skip Duration would
  // be read from it.
  r.Skip(4 + 1 + 2);
  v.Duration = r.I16();
  if (!r.ok()) return false;
  // Assigned only once the whole record has been read, so a failed decode leaves the caller's
  // record as it was.
  out = v;
  return true;
}

bool DecodeLunarEclipseRecord(const std::string& bytes, LunarEclipseRecord& out) {
  RecordReader r(bytes);
  LunarEclipseRecord v;
  v.Day = r.I32();
  v.Hour = r.U8();
  v.Minute = r.U8();
  v.TypeCode = r.U8();
  r.Skip(1);
  v.SarosTimesTen = r.I16();
  v.Gamma = r.Single();
  v.PenumbralMagnitude = r.Single();
  v.UmbralMagnitude = r.Single();
  v.SemiDurationPartial = r.I16();
  v.SemiDurationTotal = r.I16();
  if (!r.ok()) return false;
  out = v;
  return true;
}

}  // namespace hy
