# Writes the ABI description of the libraries from their public headers:
#
#   cmake -DOUTPUT=abi.json -DVERSION=1.0.0 -DHEADERS="a.h;b.h" -DLIBRARIES="a;b"
#         -DMACROS="A_EXPORT;B_EXPORT" -P AbiJson.cmake
#
# Each export with its library, name, parameters (C type and name, in order),
# result type and failure values, in the order of the headers.
include(${CMAKE_CURRENT_LIST_DIR}/HeaderExports.cmake)

set(json "{\n  \"version\": \"${VERSION}\",\n  \"exports\": [")
set(separator "")
foreach(header library macro IN ZIP_LISTS HEADERS LIBRARIES MACROS)
  read_header_exports(${header} ${macro} ABI)
  foreach(name IN LISTS ABI_NAMES)
    set(parameters "")
    set(parameter_separator "")
    set(pairs ${ABI_${name}_PARAMETERS})
    list(LENGTH pairs pair_items)
    if(pair_items GREATER 0)
      math(EXPR last "${pair_items} - 1")
      foreach(i RANGE 0 ${last} 2)
        math(EXPR next "${i} + 1")
        list(GET pairs ${i} type)
        list(GET pairs ${next} parameter)
        string(APPEND parameters
               "${parameter_separator}{\"name\": \"${parameter}\", \"type\": \"${type}\"}")
        set(parameter_separator ", ")
      endforeach()
    endif()
    list(JOIN ABI_${name}_FAILURE ", " failure)
    string(APPEND json "${separator}\n    {\"library\": \"${library}\", \"name\": \"${name}\", "
           "\"result\": \"${ABI_${name}_RESULT}\",\n     \"parameters\": <open>${parameters}<close>,\n"
           "     \"failure\": <open>${failure}<close>}")
    set(separator ",")
  endforeach()
endforeach()
string(APPEND json "\n  ]\n}\n")
string(REPLACE "<open>" "[" json "${json}")
string(REPLACE "<close>" "]" json "${json}")
file(WRITE ${OUTPUT}.part "${json}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
