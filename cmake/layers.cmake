# The folders of src/ (and tests/) as layers: each folder is listed, each listed folder exists, and
# a folder of src/ includes only its own headers and those of the folders listed before it, so the
# game's libraries form no cycle. Used at configure time by ny_subdirs, and by CTest in script mode:
#   cmake -DNY_LAYERS_ROOT=DIR "-DNY_LAYERS=a;b" [-DNY_LAYERS_ORDERED=ON] -P cmake/layers.cmake

# Fails when a listed folder has no CMakeLists.txt, or a folder below `root` has one and neither
# it nor a folder above it is listed (a misspelt folder would otherwise build nothing, silently).
function(ny_check_folders root)
  set(listed ${ARGN})
  foreach(dir IN LISTS listed)
    if(NOT EXISTS ${root}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${root}/${dir}: listed in ${root}/CMakeLists.txt, but there is no ${dir}/CMakeLists.txt")
    endif()
  endforeach()
  file(GLOB_RECURSE found RELATIVE ${root} ${root}/*/CMakeLists.txt)
  foreach(file IN LISTS found)
    get_filename_component(dir ${file} DIRECTORY)
    set(covered OFF)
    foreach(l IN LISTS listed)
      if(dir STREQUAL l OR dir MATCHES "^${l}/")
        set(covered ON)
      endif()
    endforeach()
    if(NOT covered)
      message(FATAL_ERROR "${root}/${dir} has a CMakeLists.txt but is not listed in ${root}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# Fails when a file of a listed folder includes a header of a folder listed after it.
function(ny_check_layers root)
  set(order ${ARGN})
  foreach(dir IN LISTS order)
    list(FIND order ${dir} mine)
    file(GLOB_RECURSE files ${root}/${dir}/*.h ${root}/${dir}/*.cpp)
    foreach(file IN LISTS files)
      file(STRINGS ${file} includes REGEX "^#include \"")
      foreach(line IN LISTS includes)
        if(NOT line MATCHES "^#include \"((platform/[^/\"]+|[^/\"]+)/[^\"]+)\"")
          continue()
        endif()
        set(header ${CMAKE_MATCH_1})
        list(FIND order ${CMAKE_MATCH_2} theirs)
        if(theirs GREATER mine)
          file(RELATIVE_PATH shown ${root} ${file})
          message(FATAL_ERROR "${shown} includes \"${header}\", but ${dir} is listed before "
            "${CMAKE_MATCH_2} in ${root}/CMakeLists.txt: a folder uses only the folders listed before it")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED NY_LAYERS_ROOT)
  ny_check_folders(${NY_LAYERS_ROOT} ${NY_LAYERS})
  if(NY_LAYERS_ORDERED)
    ny_check_layers(${NY_LAYERS_ROOT} ${NY_LAYERS})
  endif()
endif()
