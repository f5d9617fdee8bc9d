# read_header_exports(HEADER MACRO PREFIX): the C functions HEADER declares
# with MACRO at the start of a line, each with the comment above it, for the
# ABI description and the linker's export lists. Sets PREFIX_NAMES to the
# names in order and, for each NAME, PREFIX_NAME_RESULT (the result's C type),
# PREFIX_NAME_PARAMETERS (pairs of C type and name, flattened) and
# PREFIX_NAME_FAILURE (the values of the comment's "Failure value(s):" line,
# "none" giving no value).
#
# Works in script mode too, so that the build can run it as a command.
function(read_header_exports header macro prefix)
  file(READ ${header} text)
  # List separators and brackets would split or join CMake list items.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REGEX MATCHALL "/\\*([^*]|\\*+[^*/])*\\*+/[ \t\r\n]*${macro} [^<]*<semicolon>"
         documented "${text}")
  string(REGEX MATCHALL "\n${macro} " declared "${text}")
  list(LENGTH documented documented_count)
  list(LENGTH declared declared_count)
  if(NOT documented_count EQUAL declared_count)
    message(FATAL_ERROR "${header}: ${declared_count} declarations with ${macro}, "
                        "${documented_count} of them right after their comment")
  endif()
  if(documented_count EQUAL 0)
    message(FATAL_ERROR "${header} declares nothing with ${macro}")
  endif()

  set(names "")
  foreach(entry IN LISTS documented)
    string(FIND "${entry}" "*/" comment_end REVERSE)
    string(SUBSTRING "${entry}" 0 ${comment_end} comment)
    math(EXPR declaration_start "${comment_end} + 2")
    string(SUBSTRING "${entry}" ${declaration_start} -1 declaration)
    string(REGEX REPLACE "[ \t\r\n]+" " " declaration "${declaration}")
    string(STRIP "${declaration}" declaration)
    if(NOT declaration MATCHES
       "^${macro} (.*[ *])([A-Za-z_][A-Za-z0-9_]*) ?\\((.*)\\)<semicolon>$")
      message(FATAL_ERROR "${header}: not a function declaration: ${declaration}")
    endif()
    set(result "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    set(parameter_text "${CMAKE_MATCH_3}")
    _header_exports_type(result "${result}")

    set(parameters "")
    if(NOT parameter_text STREQUAL "void")
      string(REPLACE "," ";" parameter_list "${parameter_text}")
      foreach(parameter IN LISTS parameter_list)
        string(STRIP "${parameter}" parameter)
        if(NOT parameter MATCHES "^(.*[ *])([A-Za-z_][A-Za-z0-9_]*)$")
          message(FATAL_ERROR "${header}: ${name}: a parameter without a name: ${parameter}")
        endif()
        set(parameter_name "${CMAKE_MATCH_2}")
        _header_exports_type(parameter_type "${CMAKE_MATCH_1}")
        list(APPEND parameters "${parameter_type}" "${parameter_name}")
      endforeach()
    endif()

    string(REGEX REPLACE "\n[ \t]*\\*" "\n" comment "${comment}")
    if(NOT comment MATCHES "\n[ \t]*Failure values?: ([^\n]*)\\.[ \t]*\n")
      message(FATAL_ERROR "${header}: the comment of ${name} has no \"Failure value: …\" line")
    endif()
    set(failure "")
    if(NOT CMAKE_MATCH_1 STREQUAL "none")
      string(REPLACE "," ";" failure_list "${CMAKE_MATCH_1}")
      foreach(value IN LISTS failure_list)
        string(STRIP "${value}" value)
        if(NOT value MATCHES "^(true|false|-?[0-9]+)$")
          message(FATAL_ERROR "${header}: ${name}: not a failure value: ${value}")
        endif()
        list(APPEND failure "${value}")
      endforeach()
    endif()

    list(APPEND names ${name})
    set(${prefix}_${name}_RESULT "${result}" PARENT_SCOPE)
    set(${prefix}_${name}_PARAMETERS "${parameters}" PARENT_SCOPE)
    set(${prefix}_${name}_FAILURE "${failure}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_NAMES "${names}" PARENT_SCOPE)
endfunction()

# A C type as written, with one space before each star and none after.
function(_header_exports_type out type)
  string(STRIP "${type}" type)
  string(REGEX REPLACE " *\\* *" " *" type "${type}")
  string(REPLACE "* *" "**" type "${type}")
  set(${out} "${type}" PARENT_SCOPE)
endfunction()
