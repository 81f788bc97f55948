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
