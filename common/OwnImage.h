#pragma once

// The file name of the library this code is part of, without its folder.
const char *ownImageName() noexcept;
