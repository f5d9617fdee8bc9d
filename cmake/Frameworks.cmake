# The frameworks the two libraries talk to, as one target they link: the
# projection's headers, and behind them the system frameworks on a Mac or the
# stand-in platform elsewhere.
add_library(frameworks INTERFACE)
target_include_directories(frameworks INTERFACE ${PROJECT_SOURCE_DIR}/frameworks)
if(APPLE)
  # CoreGraphics is named for CGRectInset, which AppKit does not re-export.
  target_link_libraries(frameworks INTERFACE
    "-framework Foundation" "-framework AppKit" "-framework QuartzCore" "-framework Metal"
    "-framework WebKit" "-framework CoreGraphics" objc)
else()
  target_link_libraries(frameworks INTERFACE platform)
endif()
