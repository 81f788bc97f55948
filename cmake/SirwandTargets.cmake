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

# sirwand_library_host(TARGET): a device program that loads device libraries
# (the driver host, the tests of a library): every call of the platform layer
# is linked into it and exported, so that a loaded library binds to the
# program's one window system, registry and screen instead of a copy.
function(sirwand_library_host target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE
    "LINKER:--whole-archive" "$<TARGET_FILE:sirwand_platform>" "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE sirwand_platform)
endfunction()
