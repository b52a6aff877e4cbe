# TAVO_SANITIZE builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang). The player loads its own modules and the
# plug-ins with dlopen, so every binary links the one shared sanitizer
# runtime. scripts/sanitize builds such a tree and runs the end-to-end and
# hostile-input tests in it.
option(TAVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TAVO_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVO_SANITIZE needs clang (-shared-libsan)")
  endif()
  set(tavo_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_options(${tavo_sanitizers} -fno-omit-frame-pointer)
  # The shared runtime lies in clang's own folder, outside the loader's path.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
                  OUTPUT_VARIABLE tavo_sanitizer_runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_link_options(${tavo_sanitizers} -shared-libsan -Wl,-rpath,${tavo_sanitizer_runtime_dir})
endif()

# The tests the sanitized tree runs, and the one target that builds them.
set(TAVO_SANITIZED_LABELS e2e hostile)
add_custom_target(tavo_sanitized_tests)
