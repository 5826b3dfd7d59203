#pragma once
// Drawing a filled report table into a page object: the frame with the table's rules, the text
// cells and the cell shapes (bars and tree connectors), and the free-text comment object.
#include <QRect>
#include <functional>

class QPainter;

namespace hy {

class PageObject;

// Where a drawn link cell lies on the device, with its row and column; the report window installs
// a sink while it draws a tabulation on screen.
using ReportLinkSink = std::function<void(const QRect& rect, int row, int column)>;
void SetReportLinkSink(ReportLinkSink sink);
// The window empties its links when a table starts drawing.
void SetReportLinkClearer(std::function<void()> clearer);

// The object's pixel rectangle on the open page output.
QRect PageObjectPixelRect(const PageObject& object);
// Draws the frame (when the object has one) and the rules of the table; returns the content rectangle.
QRect DrawObjectFrame(QPainter& painter, const PageObject& object, const QRect& object_rect);
// Draws the text cells into the content rectangle; ratio is the object's designed height to width.
void RenderReportTable(QPainter& painter, int device_kind, const QRect& rect, double ratio);
void DrawCellShapes(QPainter& painter, const QRect& rect);
// The chart's comments word-wrapped into the content rectangle (shrunk by a pixel on each side).
void DrawObjectText(int chart_slot, QPainter& painter, const PageObject& object, QRect& rect);

}  // namespace hy
