# libFuzzer builds (clang only): cmake -DMARLIN_FUZZ=ON with CC=clang CXX=clang++.
#
# Every library is built with coverage feedback and the address and undefined-behaviour
# sanitizers, so the fuzzers learn from the readers themselves. clang 14 cannot emit the
# function-type check of -fsanitize=function next to coverage instrumentation in coroutine code
# ("Cannot represent a difference across sections"), so that one check is left out here.
macro(marlin_fuzz_instrument)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MARLIN_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_targets)
endmacro()

# marlin_fuzz_target(<name> <source> <library>): one libFuzzer program over a library.
function(marlin_fuzz_target name source library)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${library})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name})
endfunction()

# The fuzz folders, added once every library they use exists.
function(marlin_fuzz_folders)
  foreach(folder app/fuzz platform/lua/fuzz resources/fuzz hotupdate/fuzz tools/publish/fuzz)
    add_subdirectory(${folder})
  endforeach()
endfunction()
