# marlin run on the sample package, inspected by path instead of pixels: a dump of the login
# screen names the panel's objects with their rectangles and a text's value; a click by path
# presses the login button; a click on a path that is not there stops with status 2.
set(common run --package ${SAMPLE} --fps 200 --fast --frames 320)
file(REMOVE_RECURSE ${WORK})

# The element of the array `member` of a dumped JSON text whose `key` is `value`, into `out`
# (empty when none): a child by name, a component by type.
function(element_where json member key value out)
  set(${out} "" PARENT_SCOPE)
  string(JSON count LENGTH "${json}" ${member})
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON element GET "${json}" ${member} ${i})
    string(JSON elementValue GET "${element}" ${key})
    if(elementValue STREQUAL value)
      set(${out} "${element}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The object at a slash path among the dump's root objects.
function(object_at dump path out)
  string(REPLACE "/" ";" names "${path}")
  set(node "{\"children\": []}")
  string(JSON roots GET "${dump}" objects)
  string(JSON node SET "${node}" children "${roots}")
  foreach(name IN LISTS names)
    element_where("${node}" children name ${name} node)
    if(node STREQUAL "")
      message(FATAL_ERROR "the dump has no object at '${path}' (stopped at '${name}')")
    endif()
  endforeach()
  set(${out} "${node}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${MARLIN} ${common} --data ${WORK}/data --dump 300:${WORK}/login.json
                        --click LoginPanel/Window/Form/Submit@300
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "marlin run with --dump and --click: exit status ${status}\n${err}")
endif()
# The stand-in player presses the button itself only after 2.5 s with an account filled in;
# this press, 0.2 s into the panel with the account empty, is the click's.
if(NOT err MATCHES "\\[LoginPanel\\] Submit pressed as \n")
  message(FATAL_ERROR "the click by path did not press the login button:\n${err}")
endif()

file(READ ${WORK}/login.json dump)
string(JSON frame GET "${dump}" frame)
if(NOT frame EQUAL 300)
  message(FATAL_ERROR "the dump is of frame ${frame}, expected 300")
endif()
object_at("${dump}" LoginPanel/Window/Title title)
element_where("${title}" components type Text label)
string(JSON text GET "${label}" fields text)
string(JSON enabled GET "${label}" enabled)
if(NOT text STREQUAL "Marlin sample" OR NOT enabled)
  message(FATAL_ERROR "the title's Text reads '${text}' (enabled: ${enabled}), expected 'Marlin sample'")
endif()
object_at("${dump}" LoginPanel/Window/Form/Submit submit)
string(JSON width GET "${submit}" rect width)
string(JSON active GET "${submit}" activeInHierarchy)
if(NOT width EQUAL 220 OR NOT active)
  message(FATAL_ERROR "the login button is ${width} px wide (expected 220), active: ${active}")
endif()

execute_process(COMMAND ${MARLIN} ${common} --data ${WORK}/data --click LoginPanel/Window/Form/Nowhere@300
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "--click 'LoginPanel/Window/Form/Nowhere@300': no object at")
  message(FATAL_ERROR "a click on a missing object: exit status ${status}, expected 2 with its reason\n${err}")
endif()
