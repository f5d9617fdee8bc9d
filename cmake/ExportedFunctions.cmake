# export_declared_functions(TARGET HEADER MACRO): TARGET's only exports are
# the C functions HEADER declares with MACRO at the start of a line.
#
# The GNU linker keeps every C++ symbol local through a version script; the
# Apple linker is given the list of the functions themselves, written from the
# header at configure time (also elsewhere, so that it is tested).
include(${CMAKE_CURRENT_LIST_DIR}/HeaderExports.cmake)

function(export_declared_functions target header macro)
  read_header_exports(${header} ${macro} declared)
  set(symbols "")
  foreach(name IN LISTS declared_NAMES)
    # Mach-O gives C names a leading underscore.
    string(APPEND symbols "_${name}\n")
  endforeach()
  set(list_file ${CMAKE_BINARY_DIR}/exports/${target}.exp)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${symbols}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})

  if(APPLE)
    target_link_options(${target} PRIVATE -Wl,-exported_symbols_list,${list_file})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list_file})
  else()
    set(version_script ${PROJECT_SOURCE_DIR}/common/exports.map)
    target_link_options(${target} PRIVATE -Wl,--version-script=${version_script})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${version_script})
  endif()
endfunction()
