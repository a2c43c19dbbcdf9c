/*
 * Converts colours between ARGB and hue, chroma and tone. KivHct::fromArgb takes hue and chroma
 * from the CAM16 model and the tone from L*, which depends on luminance alone. KivHct::solve goes
 * the other way: greys and extreme tones directly, other colours through findResultByJ, and those
 * outside the gamut through bisectToLimit, which gives up chroma but keeps tone and hue. Both
 * directions share the one set of viewing conditions from defaultConditions, and linear channels
 * and luminance run from 0 to 100 throughout.
 */
#include "pkg_themes/kiv_hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

// The model and the gamut solver follow the published description of the
// design system's colour utilities: CAM16 with the default viewing
// conditions, and a solver that first tries to reach the requested chroma
// exactly (Newton steps on the lightness J) and otherwise bisects along the
// edges of the sRGB cube at the requested luminance towards the hue.

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;

Vec3 multiply(const Mat3& m, const Vec3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
          m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Mat3 multiply(const Mat3& a, const Mat3& b) {
  Mat3 result{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) result[i][j] += a[i][k] * b[k][j];
  return result;
}

// Cofactors divided by the determinant, which must not be zero.
Mat3 inverse(const Mat3& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Mat3 r;
  r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return r;
}

// Linear sRGB (0..100) to CIE XYZ (D65).
constexpr Mat3 kXyzFromLinrgb = {{{0.41233895, 0.35762064, 0.18051042},
                                  {0.2126, 0.7152, 0.0722},
                                  {0.01932141, 0.11916382, 0.95034478}}};
// CIE XYZ to the CAM16 cone space.
constexpr Mat3 kCam16FromXyz = {{{0.401288, 0.650173, -0.051461},
                                 {-0.250268, 1.204414, 0.045854},
                                 {-0.002079, 0.048952, 0.953127}}};
// Y is 100 here, which fixes the scale of every luminance in the solver.
constexpr Vec3 kWhitePoint = {95.047, 100.0, 108.883};

double signum(double x) {
  return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0);
}

// The cube root is replaced by a straight line near black, where its slope would grow without
// bound; the two pieces meet at e. labInvF must use the same constants to undo it.
double labF(double t) {
  constexpr double e = 216.0 / 24389.0;
  constexpr double kappa = 24389.0 / 27.0;
  return t > e ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

double labInvF(double ft) {
  constexpr double e = 216.0 / 24389.0;
  constexpr double kappa = 24389.0 / 27.0;
  const double ft3 = ft * ft * ft;
  return ft3 > e ? ft3 : (116.0 * ft - 16.0) / kappa;
}

// L* 50 gives (66 / 116) cubed, about 0.184, hence a luminance of about 18.4.
double yFromLstar(double lstar) {
  return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y) {
  return 116.0 * labF(y / 100.0) - 16.0;
}

// An 8-bit sRGB channel (possibly fractional) to linear 0..100.
double linearized(double channel) {
  const double normalized = channel / 255.0;
  if (normalized <= 0.040449936) return normalized / 12.92 * 100.0;
  return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

// Linear 0..100 to an unrounded 8-bit sRGB channel.
double trueDelinearized(double linear) {
  const double normalized = linear / 100.0;
  const double delinearized = normalized <= 0.0031308
                                  ? normalized * 12.92
                                  : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  return delinearized * 255.0;
}

// The clamp absorbs the small overshoot the solver tolerates, such as 100.01, which would
// otherwise spill into the neighbouring byte when packed.
int delinearized(double linear) {
  return std::clamp(static_cast<int>(std::round(trueDelinearized(linear))), 0, 255);
}

std::uint32_t argbFromRgb(int r, int g, int b) {
  return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

std::uint32_t argbFromLinrgb(const Vec3& linrgb) {
  return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

// The alpha byte is dropped; colours built here are opaque again.
Vec3 linrgbFromArgb(std::uint32_t argb) {
  return {linearized((argb >> 16) & 0xFF), linearized((argb >> 8) & 0xFF), linearized(argb & 0xFF)};
}

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// The default viewing conditions: D65 white, an adapting luminance of
// 200/pi * Y(L*=50) / 100, a background of L* 50, an average surround and no
// discounting of the illuminant.
struct ViewingConditions {
  // n is the background's luminance relative to white and aw the achromatic response of white,
  // against which J is measured. The product of c and z is the exponent of J, nc and ncb scale the
  // chroma, and fl scales the cone responses to the adapting luminance.
  double n, aw, nbb, ncb, c, nc, fl, z;
  Vec3 rgbD;
  // Linear sRGB to the adapted, luminance-scaled cone responses whose
  // compression gives the CAM16 post-adaptation values, and back.
  Mat3 scaledDiscountFromLinrgb;
  // Lets findResultByJ return from cone responses to linear sRGB in a single product.
  Mat3 linrgbFromScaledDiscount;

  // The order matters: the adapting luminance gives d and fl, d gives rgbD, and only with these
  // can the response of white, aw, be worked out.
  ViewingConditions() {
    const double adaptingLuminance = 200.0 / kPi * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;
    const Vec3 rgbW = multiply(kCam16FromXyz, kWhitePoint);
    const double f = 0.8 + surround / 10.0;
    // With a surround of 2, f is 1.0 and c comes out as 0.69.
    c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    nc = f;
    // Blends between no adaptation, a factor of 1, and full adaptation, which would bring each
    // cone response of white to 100.
    for (int i = 0; i < 3; ++i) rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    n = yFromLstar(backgroundLstar) / kWhitePoint[1];
    z = 1.48 + std::sqrt(n);
    nbb = 0.725 / std::pow(n, 0.2);
    ncb = nbb;
    Vec3 rgbA;
    for (int i = 0; i < 3; ++i) {
      const double factor = std::pow(fl * rgbD[i] * rgbW[i] / 100.0, 0.42);
      rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;

    Mat3 discount{};
    // Folding rgbD, fl and the division by 100 into the matrix spares hueOf these steps;
    // KivCam16::fromArgb does them one by one, so both must stay in agreement.
    for (int i = 0; i < 3; ++i) discount[i][i] = rgbD[i] * fl / 100.0;
    scaledDiscountFromLinrgb = multiply(discount, multiply(kCam16FromXyz, kXyzFromLinrgb));
    linrgbFromScaledDiscount = inverse(scaledDiscountFromLinrgb);
  }
};

// Built on the first call and shared by all later ones.
const ViewingConditions& defaultConditions() {
  static const ViewingConditions conditions;
  return conditions;
}

// Compresses a response already scaled by fl / 100. The power is taken of the magnitude and the
// sign put back, since a negative base with a fractional exponent gives NaN.
double chromaticAdaptation(double component) {
  const double af = std::pow(std::fabs(component), 0.42);
  return signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted) {
  const double adaptedAbs = std::fabs(adapted);
  // Solves x = 400 * af / (af + 27.13) for af. A magnitude above 400 would make the quotient
  // negative, so it is held at 0 before the root.
  const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
  return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// fmod keeps the sign of its argument, so -30 needs the added turn to become 330.
double sanitizeDegrees(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

// Four whole turns are added first, so a negative difference of two angles also lands in 0 to 2
// pi.
double sanitizeRadians(double angle) {
  return std::fmod(angle + kPi * 8.0, kPi * 2.0);
}

// The CAM16 hue, in radians, of a linear sRGB colour.
double hueOf(const Vec3& linrgb) {
  const Vec3 scaled = multiply(defaultConditions().scaledDiscountFromLinrgb, linrgb);
  const double rA = chromaticAdaptation(scaled[0]);
  const double gA = chromaticAdaptation(scaled[1]);
  const double bA = chromaticAdaptation(scaled[2]);
  // a and b are the red-green and yellow-blue axes; the hue is the angle of the point they form.
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  return std::atan2(b, a);
}

// True when a walk from a in the direction of growing angles meets b before c. With 350, 10 and 30
// degrees the distances from a are 20 and 40, so it holds even across zero.
bool areInCyclicOrder(double a, double b, double c) {
  return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// The luminance weights of linear sRGB.
constexpr Vec3 kYFromLinrgb = {0.2126, 0.7152, 0.0722};

bool isBounded(double x) {
  return 0.0 <= x && x <= 100.0;
}

// The n-th of the twelve edges of the sRGB cube, cut by the plane of
// luminance y; {-1, -1, -1} when the plane misses the edge.
Vec3 nthVertex(double y, int n) {
  // Four edges run along each channel, and coordA and coordB fix the other two channels at 0 or
  // 100. For y = 50 and n = 5, red is 100 and blue 0, so green is (50 - 21.26) / 0.7152, about
  // 40.2, and the vertex is valid.
  const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
  const double coordB = n % 2 == 0 ? 0.0 : 100.0;
  const auto [kR, kG, kB] = kYFromLinrgb;
  if (n < 4) {
    const double r = (y - coordA * kG - coordB * kB) / kR;
    if (isBounded(r)) return {r, coordA, coordB};
  } else if (n < 8) {
    const double g = (y - coordB * kR - coordA * kB) / kG;
    if (isBounded(g)) return {coordB, g, coordA};
  } else {
    const double b = (y - coordA * kR - coordB * kG) / kB;
    if (isBounded(b)) return {coordA, coordB, b};
  }
  return {-1.0, -1.0, -1.0};
}

// The two neighbouring vertices of the luminance plane's polygon between
// which the target hue lies.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue) {
  Vec3 left = {-1.0, -1.0, -1.0};
  Vec3 right = left;
  double leftHue = 0.0;
  double rightHue = 0.0;
  bool initialized = false;
  bool uncut = true;
  for (int n = 0; n < 12; ++n) {
    const Vec3 mid = nthVertex(y, n);
    // A real vertex has no negative coordinate, so the first one is enough to spot a missed edge.
    if (mid[0] < 0) continue;
    const double midHue = hueOf(mid);
    // The first vertex serves as both ends, and the arc between them is still the whole polygon.
    if (!initialized) {
      left = right = mid;
      leftHue = rightHue = midHue;
      initialized = true;
      continue;
    }
    // The second vertex always cuts the ring. After that only a vertex inside the current arc can
    // narrow it, and it replaces the end that keeps the target hue between left and right.
    if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
      uncut = false;
      if (areInCyclicOrder(leftHue, targetHue, midHue)) {
        right = mid;
        rightHue = midHue;
      } else {
        left = mid;
        leftHue = midHue;
      }
    }
  }
  return {left, right};
}

Vec3 midpoint(const Vec3& a, const Vec3& b) {
  return {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0};
}

// The point of the segment from source to target whose `axis` coordinate is
// `coordinate`.
Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis) {
  // The two ends must differ on this axis or the divisor is zero; bisectToLimit skips axes on
  // which they agree.
  const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
  return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
          source[2] + (target[2] - source[2]) * t};
}

// Plane i lies at channel value i + 0.5, so 20.7 has plane 20 below it and plane 21 above. The
// results can be -1 or 255, beyond the table, but bisectToLimit looks up only planes strictly
// between its two bounds.
int criticalPlaneBelow(double x) {
  return static_cast<int>(std::floor(x - 0.5));
}

int criticalPlaneAbove(double x) {
  return static_cast<int>(std::ceil(x - 0.5));
}

// The linear values at which a rounded 8-bit channel steps from i to i + 1.
const std::array<double, 255>& criticalPlanes() {
  static const std::array<double, 255> planes = [] {
    std::array<double, 255> result{};
    for (int i = 0; i < 255; ++i) result[i] = linearized(i + 0.5);
    return result;
  }();
  return planes;
}

// Narrows the segment one channel at a time until its ends lie about one 8-bit step apart. Every
// point tried is on a straight line within the luminance plane, so the tone is kept while the hue
// closes in on the target.
Vec3 bisectToLimit(double y, double targetHue) {
  auto [left, right] = bisectToSegment(y, targetHue);
  double leftHue = hueOf(left);
  for (int axis = 0; axis < 3; ++axis) {
    if (left[axis] == right[axis]) continue;
    int lPlane;
    int rPlane;
    // The bounds are rounded outwards, so the direction in which the channel grows decides which
    // end takes the plane below.
    if (left[axis] < right[axis]) {
      lPlane = criticalPlaneBelow(trueDelinearized(left[axis]));
      rPlane = criticalPlaneAbove(trueDelinearized(right[axis]));
    } else {
      lPlane = criticalPlaneAbove(trueDelinearized(left[axis]));
      rPlane = criticalPlaneBelow(trueDelinearized(right[axis]));
    }
    // The bounds are at most 256 planes apart, from -1 to 255, and eight halvings bring that down
    // to 1.
    for (int i = 0; i < 8; ++i) {
      if (std::abs(rPlane - lPlane) <= 1) break;
      const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
      const Vec3 mid = setCoordinate(left, criticalPlanes()[mPlane], right, axis);
      const double midHue = hueOf(mid);
      // Keeps the half that contains the target hue. Only the left end's hue is carried along, as
      // the test measures angles from there.
      if (areInCyclicOrder(leftHue, targetHue, midHue)) {
        right = mid;
        rPlane = mPlane;
      } else {
        left = mid;
        leftHue = midHue;
        lPlane = mPlane;
      }
    }
  }
  return midpoint(left, right);
}

// The colour of exactly this hue, chroma and luminance, found by Newton
// steps on J; 0 when it lies outside the sRGB gamut.
std::uint32_t findResultByJ(double hueRadians, double chroma, double y) {
  const ViewingConditions& vc = defaultConditions();
  // A starting guess for J from the luminance: y = 100 starts at 110, y = 18.4 at about 47.
  double j = std::sqrt(y) * 11.0;
  // The terms up to hCos do not depend on J, so they stay outside the loop.
  const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
  const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
  const double hSin = std::sin(hueRadians);
  const double hCos = std::cos(hueRadians);
  for (int round = 0; round < 5; ++round) {
    const double jNormalized = j / 100.0;
    // The guard avoids dividing by zero when J is 0.
    const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
    const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
    // From here the loop runs KivCam16::fromArgb backwards: J gives the achromatic response,
    // chroma and hue give a and b, and these give the three cone responses. A change to the
    // formulas there has to be mirrored here.
    const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
    const double p2 = ac / vc.nbb;
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
    const Vec3 scaled = {inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                         inverseChromaticAdaptation(bA)};
    const Vec3 linrgb = multiply(vc.linrgbFromScaledDiscount, scaled);
    // A negative channel lies outside the gamut, and solve then turns to bisectToLimit. Zero can
    // mark this because every colour returned has its alpha byte set to 0xFF.
    if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0) return 0;
    const double fnj =
        kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
    if (fnj <= 0) return 0;
    // The fifth round accepts whatever luminance it has reached.
    if (round == 4 || std::fabs(fnj - y) < 0.002) {
      // A little slack above 100 lets rounding errors at the gamut's edge pass; delinearized
      // clamps them.
      if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01) return 0;
      return argbFromLinrgb(linrgb);
    }
    // Newton's method on the square root of the luminance.
    j = j - (fnj - y) * j / (2.0 * fnj);
  }
  return 0;
}

}  // namespace

double kivLstarFromArgb(std::uint32_t argb) {
  const Vec3 linrgb = linrgbFromArgb(argb);
  return lstarFromY(multiply(kXyzFromLinrgb, linrgb)[1]);
}

// Equal linear channels have that same value as their luminance, so a grey needs no solver. Tones
// below 0 or above 100 end as black or white through the clamp.
std::uint32_t kivArgbFromLstar(double lstar) {
  const int component = delinearized(yFromLstar(lstar));
  return argbFromRgb(component, component, component);
}

KivCam16 KivCam16::fromArgb(std::uint32_t argb) {
  const ViewingConditions& vc = defaultConditions();
  const Vec3 cone = multiply(kCam16FromXyz, multiply(kXyzFromLinrgb, linrgbFromArgb(argb)));
  Vec3 adapted;
  for (int i = 0; i < 3; ++i) {
    const double discounted = vc.rgbD[i] * cone[i];
    // Same compression as chromaticAdaptation, with the discount and fl applied here.
    const double factor = std::pow(vc.fl * std::fabs(discounted) / 100.0, 0.42);
    adapted[i] = signum(discounted) * 400.0 * factor / (factor + 27.13);
  }
  const auto [rA, gA, bA] = adapted;
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
  const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
  const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / kPi);
  const double ac = p2 * vc.nbb;
  // White has ac equal to aw and so J = 100.
  const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
  // The eccentricity formula expects hues from 20.14 to 380.14, so 10 counts as 370.
  const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
  const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
  const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
  // Measures colourfulness against the overall response u; the 0.305 keeps the divisor above zero
  // for black.
  const double t = p1 * std::hypot(a, b) / (u + 0.305);
  const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);
  return {hue, alpha * std::sqrt(j / 100.0), j};
}

KivHct KivHct::fromArgb(std::uint32_t argb) {
  const KivCam16 cam = KivCam16::fromArgb(argb);
  return {cam.hue, cam.chroma, kivLstarFromArgb(argb)};
}

std::uint32_t KivHct::solve(double hue, double chroma, double tone) {
  // Without chroma the hue has no meaning, and at the ends of the scale only black and white
  // exist. This also keeps y above zero for the solver below.
  if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999) return kivArgbFromLstar(tone);
  const double hueRadians = sanitizeDegrees(hue) / 180.0 * kPi;
  const double y = yFromLstar(tone);
  if (std::uint32_t exact = findResultByJ(hueRadians, chroma, y)) return exact;
  return argbFromLinrgb(bisectToLimit(y, hueRadians));
}
