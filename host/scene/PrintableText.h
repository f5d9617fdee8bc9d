#pragma once

#include <string>
#include <string_view>

// The text with every control character (C0, DEL and, in UTF-8, C1) written
// as \xNN, so that what a scene names can neither drive a terminal nor cut a
// line short.
std::string printableText(std::string_view text);
