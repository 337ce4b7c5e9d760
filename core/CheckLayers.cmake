# cmake -DCORE=dir -DPLATFORM=files -DEFFECTS=files -DCONTROL=files -P CheckLayers.cmake
#
# Fails when a file of the core includes a header of a layer above its own,
# of the application or the tools, or of Qt: the core stays headless and its
# arrows point down only.
set(_above_platform effects control)
set(_above_effects control)
set(_above_control)
set(_failures "")
foreach(_layer platform effects control)
  string(TOUPPER ${_layer} _var)
  set(_forbidden ${_above_${_layer}} app tools qt)
  list(JOIN _forbidden "|" _alternatives)
  foreach(_file ${${_var}})
    file(STRINGS ${CORE}/${_file} _includes REGEX "^[ \t]*#[ \t]*include")
    foreach(_line IN LISTS _includes)
      if(_line MATCHES "#[ \t]*include[ \t]*[\"<]((${_alternatives})/|Q)")
        string(STRIP "${_line}" _line)
        list(APPEND _failures "core/${_file}: ${_line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "A layer of the core includes from above it:\n  ${_text}")
endif()
