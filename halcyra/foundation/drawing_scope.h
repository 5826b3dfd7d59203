#pragma once
// A page, a preview or a report box is drawn from its start to its end without letting events in.
// A box opened while it draws (a file it reads is empty or damaged) would run its own event loop,
// and a resize or a repaint landing there would start a second drawing on the painter and the page
// state that the first one still holds. So while a drawing runs, a message that only informs (OK
// alone) waits, and is shown once the drawing has ended and the window that asked for it has
// finished with it, in the order met (the same message met again in one drawing, once; their turn
// coming while another box is up, after it); a question is asked at once, and while its box is up
// over a drawing no other drawing starts.

namespace hy {

struct MessageRequest;

// Marks a drawing for as long as it lives. Drawings inside a drawing (a page's objects) are part of
// it; the messages kept are shown when the outermost one ends.
class DrawingScope {
 public:
  DrawingScope();
  ~DrawingScope();
  DrawingScope(const DrawingScope&) = delete;
  DrawingScope& operator=(const DrawingScope&) = delete;

  // False for a drawing asked for while a box is up over another drawing: it must draw nothing.
  bool Entered() const { return entered_; }

 private:
  bool entered_ = false;
};

bool DrawingUnderWay();
// True while messages met in a drawing wait to be shown.
bool DrawingMessagesWaiting();

// For the message routines. Keeps a message met while drawing, to be shown when the drawing has
// ended (true), or leaves it to be shown now (false: no drawing runs, or the box asks a question).
bool KeepUntilDrawingEnds(const MessageRequest& request, bool beep);

// For the message routines: a box shown now, counted as over a drawing while it is up.
class BoxShownNow {
 public:
  BoxShownNow();
  ~BoxShownNow();
  BoxShownNow(const BoxShownNow&) = delete;
  BoxShownNow& operator=(const BoxShownNow&) = delete;

 private:
  bool over_drawing_;
};

}  // namespace hy
