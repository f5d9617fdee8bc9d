#include "quartzcore/CAMetalDrawable.h"

NS_IMPLEMENT_CLASS(CAMetalDrawable, NSObject) {}
