#include "metal/MTLTexture.h"

NS_IMPLEMENT_CLASS(MTLTexture, NSObject) {}
