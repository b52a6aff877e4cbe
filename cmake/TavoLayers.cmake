# tavo_subsystem_headers(<target> <folder> [INTERFACE])
# Gives <target> and whatever links it the headers of src/<folder> (included
# as "<folder>/name.h") and nothing else: each subsystem's include root holds
# one link to its own folder. A target reaches another subsystem's headers
# only through target_link_libraries, so an include that runs against the
# layering fails to compile.
function(tavo_subsystem_headers target folder)
  cmake_parse_arguments(H "INTERFACE" "" "" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  if(H_INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
