#pragma once
// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#include <cmath>

namespace plinth::geom {

class Point;

class Matrix {
 public:
  Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
      : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
  double a, b, c, d, tx, ty;

  void identity() { *this = Matrix(); }
  void translate(double dx, double dy) {
    tx += dx;
    ty += dy;
  }
  void scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
  }
  // Rotates by an angle in radians (positive turns x toward y).
  void rotate(double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    Matrix m(a * cs - b * sn, a * sn + b * cs, c * cs - d * sn, c * sn + d * cs, tx * cs - ty * sn,
             tx * sn + ty * cs);
    *this = m;
  }
  // this = this followed by m.
  void concat(const Matrix& m) {
    Matrix r(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
             tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
    *this = r;
  }
  void invert() {
    double det = a * d - b * c;
    if (det == 0) {
      identity();
      return;
    }
    Matrix r(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
    *this = r;
  }
  double transformX(double x, double y) const { return a * x + c * y + tx; }
  double transformY(double x, double y) const { return b * x + d * y + ty; }
};

}  // namespace plinth::geom
