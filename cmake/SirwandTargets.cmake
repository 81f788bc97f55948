# Helpers shared by the folders' build files.

# sirwand_static_library(NAME DIR...): a static library from every .cpp
# below the given folders.
function(sirwand_static_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# The engine's results hinge on exact single-precision steps: no fused
# multiply-add contraction, never fast-math.
function(sirwand_exact_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# sirwand_library_host(TARGET): a program that loads device libraries. A
# library that device programs load (the setup library, an input method)
# takes the platform from the program that loads it, so that one process has
# one window system, one table of libraries and one table of open files: it
# links no platform of its own, and the program that loads it links the whole
# platform and exports it.
function(sirwand_library_host target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,sirwand_platform>")
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# sirwand_device_library(TARGET): a library that device programs load and
# free again. GCC marks a library with "unique" symbols (inline variables,
# static locals of inline functions) as never unloadable, which would keep
# its state from one load to the next; such a library must start afresh at
# every load.
function(sirwand_device_library target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
endfunction()
