#pragma once
// Fitting a text page object (a report box, list or table) to the rows it needs.

namespace hy {

class PageObject;

// Shrinks the object's height (and YRatio) when it needs fewer rows than it was laid out for,
// keeping a bottom-anchored object's bottom edge, then keeps it on the page. Returns the YRatio
// after the fitting. An object with 0 horizontal blocks counts as one block.
float LayoutTextObject(PageObject& object, int rows_needed);

}  // namespace hy
