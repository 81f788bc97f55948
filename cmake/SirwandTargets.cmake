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

# sirwand_library_host(TARGET): a program that loads device libraries (the
# driver host, the package installer, the tests of a library). A library
# that device programs load (an input method, a touch driver, the setup
# library) takes the platform and the channel from the program that loads
# it, so that one process has one window system, one table of libraries and
# one table of open files: the library links neither, and the program links
# both whole and exports them.
function(sirwand_library_host target)
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:sirwand_channel>"
    "$<TARGET_FILE:sirwand_platform>" "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE sirwand_channel sirwand_platform)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# sirwand_unloadable_library(TARGET): a library that device programs load and
# free again. GCC marks a library with "unique" symbols (inline variables,
# static locals of inline functions) as never unloadable, which would keep
# its state from one load to the next; such a library must start afresh at
# every load.
function(sirwand_unloadable_library target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
endfunction()
