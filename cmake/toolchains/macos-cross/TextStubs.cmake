# write_text_stubs(SYSROOT ARCH): writes into SYSROOT a stub SDK for linking
# ARCH: SDKSettings.json, and a text stub (.tbd) for every library of
# libraries.tsv where the linker looks for it by that name, exporting the
# rows of symbols.tsv (copied from the SDK tables) and cxx-runtime.tsv under
# its install name. libSystem's stub is the Zig release's: it is Apple's own
# list, C library, dispatch, blocks and unwinder included. Sets
# MACOS_CROSS_STUB_FILES to the stubs, which a library's link depends on.
function(write_text_stubs sysroot arch)
  set(tables ${MACOS_CROSS_STUBS}/symbols.tsv ${MACOS_CROSS_STUBS}/cxx-runtime.tsv)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${MACOS_CROSS_STUBS}/libraries.tsv ${tables})

  file(STRINGS ${MACOS_CROSS_STUBS}/libraries.tsv library_rows REGEX "^[^#]")
  set(libraries "")
  foreach(row IN LISTS library_rows)
    string(REPLACE "\t" ";" fields "${row}")
    list(GET fields 0 library)
    list(GET fields 1 install_name)
    list(APPEND libraries ${library})
    set(install_name_of_${library} ${install_name})
    set(symbols_of_${library} "")
  endforeach()

  foreach(table IN LISTS tables)
    file(STRINGS ${table} rows REGEX "^[^#]")
    foreach(row IN LISTS rows)
      string(REPLACE "\t" ";" fields "${row}")
      list(GET fields 0 symbol)
      list(GET fields 1 library)
      list(GET fields 2 install_name)
      if(NOT DEFINED install_name_of_${library})
        message(FATAL_ERROR "${table}: ${symbol} is of ${library}, which libraries.tsv lacks")
      endif()
      if(NOT install_name STREQUAL install_name_of_${library})
        message(FATAL_ERROR "${table}: ${symbol} names ${install_name}, libraries.tsv "
                            "${install_name_of_${library}}")
      endif()
      # Only Intel Macs have the struct-returning entry points.
      if(symbol MATCHES "_stret$" AND NOT arch STREQUAL x86_64)
        continue()
      endif()
      list(APPEND symbols_of_${library} "'${symbol}'")
    endforeach()
  endforeach()

  file(CONFIGURE OUTPUT ${sysroot}/SDKSettings.json
       CONTENT "{ \"CanonicalName\": \"macosx15.0\", \"Version\": \"15.0\", \"MaximumDeploymentTarget\": \"15.0.99\" }\n")
  set(stubs "")
  foreach(library IN LISTS libraries)
    set(install_name ${install_name_of_${library}})
    if(install_name MATCHES "^/System/Library/Frameworks/")
      set(stub ${sysroot}/System/Library/Frameworks/${library}.framework/${library}.tbd)
    else()
      set(stub ${sysroot}/usr/lib/lib${library}.tbd)
    endif()
    list(APPEND stubs ${stub})
    if(library STREQUAL System)
      configure_file(${MACOS_CROSS_ZIG}/lib/libc/darwin/libSystem.13.tbd ${stub} COPYONLY)
      continue()
    endif()
    list(JOIN symbols_of_${library} ", " symbols)
    file(CONFIGURE OUTPUT ${stub} CONTENT "--- !tapi-tbd
tbd-version: 4
targets: [ ${arch}-macos ]
install-name: '${install_name}'
exports:
  - targets: [ ${arch}-macos ]
    symbols: [ ${symbols} ]
...
")
  endforeach()
  set(MACOS_CROSS_STUB_FILES ${stubs} PARENT_SCOPE)
endfunction()
