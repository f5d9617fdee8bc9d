#include "quartzcore/CATransform3D.h"

const CATransform3D CATransform3DIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

CATransform3D CATransform3DConcat(CATransform3D a, CATransform3D b) {
  const CGFloat A[4][4] = {{a.m11, a.m12, a.m13, a.m14},
                           {a.m21, a.m22, a.m23, a.m24},
                           {a.m31, a.m32, a.m33, a.m34},
                           {a.m41, a.m42, a.m43, a.m44}};
  const CGFloat B[4][4] = {{b.m11, b.m12, b.m13, b.m14},
                           {b.m21, b.m22, b.m23, b.m24},
                           {b.m31, b.m32, b.m33, b.m34},
                           {b.m41, b.m42, b.m43, b.m44}};
  CGFloat R[4][4] = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k)
        R[i][j] += A[i][k] * B[k][j];
  return {R[0][0], R[0][1], R[0][2], R[0][3], R[1][0], R[1][1], R[1][2], R[1][3],
          R[2][0], R[2][1], R[2][2], R[2][3], R[3][0], R[3][1], R[3][2], R[3][3]};
}

CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz) {
  CATransform3D t = CATransform3DIdentity;
  t.m41 = tx;
  t.m42 = ty;
  t.m43 = tz;
  return t;
}

CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz) {
  CATransform3D t = CATransform3DIdentity;
  t.m11 = sx;
  t.m22 = sy;
  t.m33 = sz;
  return t;
}

CATransform3D CATransform3DTranslate(CATransform3D t, CGFloat tx, CGFloat ty, CGFloat tz) {
  return CATransform3DConcat(CATransform3DMakeTranslation(tx, ty, tz), t);
}

CATransform3D CATransform3DScale(CATransform3D t, CGFloat sx, CGFloat sy, CGFloat sz) {
  return CATransform3DConcat(CATransform3DMakeScale(sx, sy, sz), t);
}
