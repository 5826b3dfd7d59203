#pragma once
// 3-D decoration painted on a window's own background: the sunken bevel just outside a control
// (bottom button panels, scroll bars, lists), the raised border along a whole window and the
// etched frame of a captioned group. The geometry is in twips (15 to a screen pixel), as the
// window layouts were drawn; each routine converts to the painter's pixels itself.
#include <QColor>
#include <QRect>
#include <QString>

#include <initializer_list>

class QGroupBox;
class QPainter;
class QWidget;

namespace hy {

inline constexpr int kTwipsPerPixel = 15;

// Left, top, right, bottom; horizontal and vertical thickness (below 20 counts as 20); shadow and
// highlight colours.
struct FrameBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int ThicknessH = 20, ThicknessV = 20;
  QColor Shadow, Highlight;
};

// The platform's button shadow and highlight colours.
QColor ButtonShadowColour();
QColor ButtonHighlightColour();

// The sunken bevel outside the box's rectangle, in the painter's current units: shadow on the left
// and top, highlight on the right and bottom, one line each 20 units out up to the thickness.
void Draw3DRect(QPainter& painter, const FrameBox& box);
// The etched rectangle of a group frame, in the painter's current units.
void DrawGroupFrame(QPainter& painter, const FrameBox& box);

// On a painter over `window` (pixels): the sunken bevel just outside `control`, a child of it.
void DrawControlBevel(QPainter& painter, const QWidget& control);
// On a painter over `window` (pixels): the raised border along the window's whole area.
void PaintFormBorder(QPainter& painter, const QWidget& window);
// A captioned etched frame around `pixels` (a rectangle of the window); alignment 0 left, 1 right,
// 2 centred.
void PaintEditFormFrames(QPainter& painter, const QRect& pixels, const QString& caption, int alignment);

// The sunken bevel round an option area `pixels` of a window or picture (the painter's pixels): one
// line each side, 20 twips outside the area, shadow left and top, highlight right and bottom.
void PaintCalcOptionFrames(QPainter& painter, const QRect& pixels);

// Has a group box of an edit form paint its frame as the etched caption frame above, its title as
// the caption (alignment as for PaintEditFormFrames), in place of the platform's own group frame.
void KeepEditFormFrame(QGroupBox* box, int alignment);

// Has the window each control sits in paint the sunken bevel around it whenever it paints, and, with
// `border`, the raised border along `window` itself. Those windows must be plain ones (their own
// painting draws nothing over the margins around their controls).
void KeepControlBevels(QWidget* window, std::initializer_list<QWidget*> controls, bool border = false);

}  // namespace hy
