#pragma once

#include <string>

class ScriptController;

// A colour that can make itself the engine's current fill or stroke colour
// and write itself as a colour value of an engine option list. `alpha` is an
// opacity that the caller applies itself through a graphics state.
class IColor {
 public:
  virtual ~IColor() = default;
  virtual double alpha() const = 0;
  // `fstype` is "fill" or "stroke", handed to the engine unchanged.
  virtual void setColor(ScriptController& controller, const std::string& fstype) const = 0;
  virtual std::string toPdflibColor(const ScriptController& controller) const = 0;
  virtual std::string toString() const = 0;
};

class CmykColor : public IColor {
 public:
  CmykColor(double alpha, double tint, double c, double m, double y, double k)
      : alpha_(alpha), tint(tint), c(c), m(m), y(y), k(k) {}
  double alpha() const override { return alpha_; }
  void setColor(ScriptController& controller, const std::string& fstype) const override;
  // "{cmyk c m y k}".
  std::string toPdflibColor(const ScriptController& controller) const override;
  std::string toString() const override;

 private:
  double alpha_;

 public:
  const double tint, c, m, y, k;
};

class RgbColor : public IColor {
 public:
  RgbColor(double alpha, double tint, double r, double g, double b)
      : alpha_(alpha), tint(tint), r(r), g(g), b(b) {}
  double alpha() const override { return alpha_; }
  void setColor(ScriptController& controller, const std::string& fstype) const override;
  // "{rgb r g b}".
  std::string toPdflibColor(const ScriptController& controller) const override;
  std::string toString() const override;

 private:
  double alpha_;

 public:
  const double tint, r, g, b;
};

// A named spot colour: the handle registered under its name in the run's
// spot colours, else one made by the engine for each use.
class SpotColor : public IColor {
 public:
  SpotColor(double alpha, double tint, std::string name)
      : alpha_(alpha), tint(tint), name(std::move(name)) {}
  double alpha() const override { return alpha_; }
  void setColor(ScriptController& controller, const std::string& fstype) const override;
  // "{spot handle tint}" for a registered name, else "{spotname {name} tint}".
  std::string toPdflibColor(const ScriptController& controller) const override;
  std::string toString() const override;

 private:
  double alpha_;

 public:
  const double tint;
  const std::string name;
};
