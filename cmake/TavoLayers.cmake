# tavo_target_headers(<target> <folder> [INTERFACE] PUBLIC <header>... [PRIVATE <header>...])
# Gives <target> an include root of its own holding links to its PUBLIC
# headers of src/<folder> (included as "<folder>/name.h"), which whatever
# links <target> sees too, and a second root, seen by <target> alone, with
# its other headers: the PRIVATE ones, the headers among its sources and
# the header beside each of its .cpp files. A target reaches another
# target's public headers only through target_link_libraries and nobody
# else's private ones, so an include that runs against the layering fails
# to compile.
function(tavo_target_headers target folder)
  cmake_parse_arguments(H "INTERFACE" "" "PUBLIC;PRIVATE" ${ARGN})
  set(source_folder ${PROJECT_SOURCE_DIR}/src/${folder})
  set(public_root ${CMAKE_BINARY_DIR}/include/${target})
  _tavo_link_headers(${public_root} ${folder} ${H_PUBLIC})
  if(H_INTERFACE)
    target_include_directories(${target} INTERFACE ${public_root})
    return()
  endif()
  target_include_directories(${target} PUBLIC ${public_root})

  set(own ${H_PRIVATE})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_folder})
    get_filename_component(dir ${source} DIRECTORY)
    if(NOT dir STREQUAL source_folder)
      continue()
    endif()
    get_filename_component(stem ${source} NAME_WE)
    if(source MATCHES "\\.h$")
      list(APPEND own ${stem}.h)
    elseif(EXISTS ${source_folder}/${stem}.h)
      list(APPEND own ${stem}.h)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES own)
  list(REMOVE_ITEM own ${H_PUBLIC})
  set(private_root ${CMAKE_BINARY_DIR}/include/${target}.private)
  _tavo_link_headers(${private_root} ${folder} ${own})
  target_include_directories(${target} PRIVATE ${private_root})
endfunction()

# One link per header under <root>/<folder>/, made afresh at each configure
# so that a header taken off a list leaves the root too.
function(_tavo_link_headers root folder)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS ARGN)
    set(file ${PROJECT_SOURCE_DIR}/src/${folder}/${header})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "No header ${file}")
    endif()
    file(CREATE_LINK ${file} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
endfunction()
