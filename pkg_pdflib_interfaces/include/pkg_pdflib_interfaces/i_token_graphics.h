#pragma once

// A token that builds a path and fills it, strokes it or both at the end of
// its play, as its Fill and Stroke children ask.
class ITokenGraphics {
 public:
  virtual ~ITokenGraphics() = default;
  virtual void setMustFill(bool mustFill) = 0;
  virtual void setMustStroke(bool mustStroke) = 0;
};
