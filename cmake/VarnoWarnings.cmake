# Flags for the project's own targets: strict warnings, reproducible floating point.
add_library(varno_flags INTERFACE)
target_compile_options(varno_flags INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations
  -ffp-contract=off -fno-fast-math)
# GCC 12 at -O3 reports overlaps and huge bounds inside std::string and
# std::vector copies that cannot happen, known false positives; keep the
# warnings without failing Release builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(varno_flags INTERFACE -Wno-error=restrict -Wno-error=stringop-overflow)
endif()
if(VARNO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with CXX=clang++")
  endif()
  # Coverage for the fuzzer in every library, the sanitizers everywhere; the
  # fuzz targets themselves link libFuzzer's main. The GCC build is the one
  # whose warnings fail a build; clang's own warnings are shown here only.
  target_compile_options(varno_flags INTERFACE -Wno-error -fsanitize=fuzzer-no-link,address,undefined
                         -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(varno_flags INTERFACE -fsanitize=address,undefined)
elseif(VARNO_SANITIZE)
  target_compile_options(varno_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(varno_flags INTERFACE -fsanitize=address,undefined)
endif()

# One static library per layer, built from every source file in its folder.
function(varno_layer_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC varno_flags)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE varno_flags)
  endif()
endfunction()

# PUBLIC for a static layer, INTERFACE while a layer has no sources yet.
function(varno_link name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
function(varno_define name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(${name} INTERFACE ${ARGN})
  else()
    target_compile_definitions(${name} PUBLIC ${ARGN})
  endif()
endfunction()
