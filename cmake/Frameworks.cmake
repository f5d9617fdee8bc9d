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
  # Built off a Mac, the libraries link against stubs of these.
  if(MACOS_CROSS_STUBS)
    include(${MACOS_CROSS_STUBS}/TextStubs.cmake)
    write_text_stubs(${CMAKE_OSX_SYSROOT} ${MACOS_CROSS_ARCH})
  endif()

  # Every header of the projection compiles on its own, whether or not a
  # library includes it yet.
  file(GLOB projection_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/frameworks/*.h)
  set(projection_sources "")
  foreach(header IN LISTS projection_headers)
    get_filename_component(name ${header} NAME_WE)
    set(source ${CMAKE_BINARY_DIR}/projection/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"Messaging.h\"\n#include \"${name}.h\"\n")
    list(APPEND projection_sources ${source})
  endforeach()
  add_library(projection_headers OBJECT ${projection_sources})
  target_link_libraries(projection_headers PRIVATE frameworks)
else()
  target_link_libraries(frameworks INTERFACE platform)
endif()
