#pragma once
// What a page drawn in one of the chart view's displayed-page slots (1..17) leaves behind: its
// view type and picture size, one record per drawn object, and the wheels and grids drawn on it.
// The chart view, hit testing and the dial pointer read them afterwards.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hy {

inline constexpr int kDisplayedPageSlots = 17;
inline constexpr int kPageWheelSlots = 12;

struct DrawnObject {
  std::int16_t ObjectClassID = -1;  // -1: an empty record
  float Width = 0;
  float Height = 0;
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::int16_t FrameType = 0;
  std::string WheelFile;
  std::string GenericFile;
  std::array<std::string, 4> PointsFile;
  std::string AspectsFile;
  std::int16_t Rulerships = 0;
  float Modulus = 0;
  float Orb = 0;
  std::int16_t Weighted = 0;
  std::string UserCaption;
  std::int16_t Zodiac = 0;
};

struct DisplayedWheel {
  std::int16_t CentreX = 0, CentreY = 0;
  std::int16_t Radius = 0;
  std::int16_t InnerRadius = 0;
  std::int16_t NumCharts = 0;
  std::array<std::int16_t, 5> ChartNum{};
  std::string WheelFile;
  bool SmallWheel = false;
  double PointerPosition = 0;  // degrees on the dial's scale; whole arc-minutes
  std::int16_t ChartId = 0;
};

// The box of a drawn aspect grid on the device.
struct GridRecord {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool HalfGrid = false;
  // What the grid drawing laid out, for the hit tests: the cell size, the charts of the columns and rows
  // (chart references: a chart id, or minus a slot; equal for a one-chart grid) and the point shown by
  // each column and row, in order.
  double CellWidth = 0, CellHeight = 0;
  std::int32_t ChartRef1 = 0, ChartRef2 = 0;
  std::vector<std::int16_t> ColumnPoints, RowPoints;
  // A full grid's aspect of each cell (position in the aspect set, 0 for none): column i, row j at
  // i * rows + j.
  std::vector<std::int16_t> CellAspects;
};

struct PageObjectListRecord {
  std::vector<DrawnObject> Records;
  std::string PageFile;
  std::int16_t FormatIndex = 0;
};

struct DisplayedPageSlot {
  // The page shown in the slot (kept by the displayed-pages list).
  std::string PageFile;
  std::int16_t PageChartCount = 0;
  std::array<std::int16_t, 15> PageChartIds{};
  // What the page left.
  std::int32_t PageViewType = 0;
  bool PagePrinterOnly = false;
  std::int32_t PageImageWidth = 0, PageImageHeight = 0;
  PageObjectListRecord PageObjectList;
  std::int16_t PageWheelCount = 0;
  std::array<DisplayedWheel, kPageWheelSlots> PageWheels;
  std::int16_t PageGridCount = 0;
  std::array<GridRecord, kPageWheelSlots> PageGrids;
};

// Slot 1..17; nullptr outside.
DisplayedPageSlot* DisplayedPage(int slot);
void ResetDisplayedPages();
// Appends an empty record to the slot's drawn objects (nothing for slot 0).
void AppendEmptyDrawnObject(int slot);

}  // namespace hy
