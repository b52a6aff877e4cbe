# cmake -DCOMPILER=<c++> -DFLAGS=<file> -DHEADER=<name> -DEXPECT=FOUND|MISSING
#       -DWORK=<folder> -P include_check.cmake
# Compiles a source holding one include with the flags in FLAGS (one a line).
# MISSING passes only when the compiler stops because it cannot find HEADER,
# so that another error cannot pass for a closed door.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/check.cpp "#include \"${HEADER}\"\n")
file(STRINGS ${FLAGS} flags)
list(FILTER flags EXCLUDE REGEX "^$")
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fPIC -fsyntax-only ${flags} ${WORK}/check.cpp
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "FOUND")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} does not compile:\n${output}")
  endif()
elseif(EXPECT STREQUAL "MISSING")
  if(status EQUAL 0)
    message(FATAL_ERROR "${HEADER} is reachable with these flags:\n${flags}")
  endif()
  string(FIND "${output}" "${HEADER}: No such file or directory" missing)
  if(missing EQUAL -1)
    message(FATAL_ERROR "${HEADER} failed for another reason:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT must be FOUND or MISSING, not ${EXPECT}")
endif()
