# Shared build rules: warnings, sanitizers, dependencies, and one helper that turns a folder
# into a library target (plus its optional Lua binding target and test binary).

macro(marlin_setup_toolchain)
  add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
  # g++ 12 at -O3 reports "literal" + std::string as an overlapping memcpy (GCC bug 105329);
  # keep the warning visible but do not fail the build on it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-error=restrict)
  endif()
  if(MARLIN_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  elseif(MARLIN_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(NOT MARLIN_SANITIZE STREQUAL "none")
    message(FATAL_ERROR "MARLIN_SANITIZE must be none, address or thread")
  endif()
endmacro()

macro(marlin_find_dependencies)
  find_package(Threads REQUIRED)
  find_package(PkgConfig REQUIRED)
  find_package(CURL REQUIRED)
  find_package(OpenSSL REQUIRED)
  find_package(nlohmann_json REQUIRED)
  find_package(CLI11 REQUIRED)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
  pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
  pkg_check_modules(XXHASH IMPORTED_TARGET libxxhash)
  if(MARLIN_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(MARLIN_BENCH)
    find_package(benchmark REQUIRED)
  endif()
  # Asio is header-only; standalone, without Boost.
  add_library(marlin_asio INTERFACE)
  target_compile_definitions(marlin_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
  target_link_libraries(marlin_asio INTERFACE Threads::Threads)
  if(MARLIN_SANITIZE STREQUAL "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Asio's handler fences are std::atomic_thread_fence, which g++ flags under ThreadSanitizer;
    # the io_context's own locks order the handlers the sanitizer sees.
    target_compile_options(marlin_asio INTERFACE -Wno-tsan)
  endif()
  # cpp-httplib is header-only; used by tests and `marlin serve`.
  add_library(marlin_httplib INTERFACE)
  target_compile_definitions(marlin_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT)
  target_link_libraries(marlin_httplib INTERFACE OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
  # Debian builds cpp-httplib as a compiled library; its pkg-config file carries the library
  # and the feature defines its ABI was built with.
  pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
  if(TARGET PkgConfig::HTTPLIB)
    target_link_libraries(marlin_httplib INTERFACE PkgConfig::HTTPLIB)
  endif()
endmacro()

# marlin_include_root(<target> <folder> [PUBLIC|PRIVATE|INTERFACE])
# Gives <target> an include root of its own holding only <folder> (as a link under its path in
# the tree, so "platform/engine/Time.h" still reads the same). A target then sees its own
# headers and those of the targets it links, nothing else: an include of a folder it does not
# link fails to compile.
function(marlin_include_root target folder scope)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${folder})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(REMOVE ${root}/${rel})
  file(CREATE_LINK ${folder} ${root}/${rel} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# marlin_folder(NAME <target> [BINDINGS_INSIDE] [DEPS ...] [LUA_DEPS ...] [TEST_DEPS ...] [TEST_LABELS ...])
# Sources: every *.cpp directly in the folder; files ending in Lua.cpp build into <target>_lua,
# which links platform_lua, so the folder's own library never needs Lua. BINDINGS_INSIDE keeps
# them in the library, for folders that host Lua themselves (platform/lua, scripting, client).
# Tests: every *.cpp in tests/ builds into one binary <target>_tests run through CTest.
function(marlin_folder)
  cmake_parse_arguments(F "BINDINGS_INSIDE" "NAME" "DEPS;LUA_DEPS;TEST_DEPS;TEST_LABELS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(core_sources "")
  set(lua_sources "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "Lua\\.cpp$" AND NOT F_BINDINGS_INSIDE)
      list(APPEND lua_sources ${src})
    else()
      list(APPEND core_sources ${src})
    endif()
  endforeach()
  if(core_sources)
    add_library(${F_NAME} STATIC ${core_sources})
    marlin_include_root(${F_NAME} ${CMAKE_CURRENT_SOURCE_DIR} PUBLIC)
  else()
    add_library(${F_NAME} INTERFACE)
    marlin_include_root(${F_NAME} ${CMAKE_CURRENT_SOURCE_DIR} INTERFACE)
  endif()
  marlin_record_folder(${F_NAME} "${F_TEST_DEPS}")
  if(lua_sources)
    marlin_record_bindings("platform_lua;${F_LUA_DEPS}")
  endif()
  if(F_DEPS)
    if(core_sources)
      target_link_libraries(${F_NAME} PUBLIC ${F_DEPS})
    else()
      target_link_libraries(${F_NAME} INTERFACE ${F_DEPS})
    endif()
  endif()
  if(lua_sources)
    add_library(${F_NAME}_lua STATIC ${lua_sources})
    target_link_libraries(${F_NAME}_lua PUBLIC ${F_NAME} platform_lua ${F_LUA_DEPS})
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(MARLIN_TESTS AND test_sources)
    add_executable(${F_NAME}_tests ${test_sources})
    target_link_libraries(${F_NAME}_tests PRIVATE ${F_NAME} ${F_TEST_DEPS} test_support GTest::gtest GTest::gmock test_main)
    target_compile_definitions(${F_NAME}_tests PRIVATE
      MARLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MARLIN_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Discovered tests take one label (a list does not survive discovery): the folder's name,
    # or "tsan" for folders whose tests run again under ThreadSanitizer.
    set(label ${F_NAME})
    if("tsan" IN_LIST F_TEST_LABELS)
      set(label tsan)
    endif()
    gtest_discover_tests(${F_NAME}_tests DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS ${label} TIMEOUT 120)
    if("tsan" IN_LIST F_TEST_LABELS)
      add_dependencies(tsan_tests ${F_NAME}_tests)
    endif()
  endif()
endfunction()

# The folders in the order they were added, for the include-graph check: each entry is
# "<folder>=<target>", "<folder>:tests=<targets>" for the extra targets its tests link, and
# "<folder>:bindings=<targets>" for those its binding target (<target>_lua) links.
function(marlin_record_folder target test_deps)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY MARLIN_FOLDER_ORDER "${rel}=${target}")
  if(test_deps)
    string(REPLACE ";" "," deps "${test_deps}")
    set_property(GLOBAL APPEND PROPERTY MARLIN_FOLDER_ORDER "${rel}:tests=${deps}")
  endif()
endfunction()

function(marlin_record_bindings deps)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(REMOVE_ITEM deps "")
  string(REPLACE ";" "," deps "${deps}")
  set_property(GLOBAL APPEND PROPERTY MARLIN_FOLDER_ORDER "${rel}:bindings=${deps}")
endfunction()
