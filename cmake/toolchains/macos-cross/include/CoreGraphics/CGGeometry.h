#pragma once

/* Core Graphics' geometry types and the functions of it the projection calls.
 * Declared after Core Graphics' public reference for the cross build; on a
 * Mac the SDK's own header is used. */

#ifdef __cplusplus
extern "C" {
#endif

/* CGFloat is a double on every 64-bit Mac. */
typedef double CGFloat;

struct CGPoint {
  CGFloat x;
  CGFloat y;
};
typedef struct CGPoint CGPoint;

struct CGSize {
  CGFloat width;
  CGFloat height;
};
typedef struct CGSize CGSize;

struct CGRect {
  CGPoint origin;
  CGSize size;
};
typedef struct CGRect CGRect;

extern const CGRect CGRectZero;

CGRect CGRectInset(CGRect rect, CGFloat dx, CGFloat dy);

#ifdef __cplusplus
}
#endif
