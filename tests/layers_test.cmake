# The checks of cmake/layers.cmake on small trees of their own: the real tree passing the configure
# shows that they let a sound tree through; these show that they stop the faults.
#   cmake -DNY_SOURCE=DIR -DNY_WORK=DIR -P tests/layers_test.cmake
file(REMOVE_RECURSE ${NY_WORK})
foreach(dir a b d)
  file(WRITE ${NY_WORK}/${dir}/CMakeLists.txt "")
endforeach()
file(WRITE ${NY_WORK}/a/x.h "#pragma once\n#include \"b/y.h\"\n#include <vector>\n")
file(WRITE ${NY_WORK}/b/y.h "#pragma once\n#include \"b/z.h\"\n")
file(WRITE ${NY_WORK}/d/deep/CMakeLists.txt "")

set(failures 0)
# expect(LAYERS ORDERED TEXT): the check fails with TEXT, or passes when TEXT is empty.
function(expect layers ordered text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DNY_LAYERS_ROOT=${NY_WORK} "-DNY_LAYERS=${layers}"
    -DNY_LAYERS_ORDERED=${ordered} -P ${NY_SOURCE}/cmake/layers.cmake
    RESULT_VARIABLE status ERROR_VARIABLE out OUTPUT_VARIABLE out2)
  string(REPLACE "\n" " " out "${out}")
  string(REGEX REPLACE " +" " " out "${out}")
  if(text STREQUAL "")
    if(NOT status EQUAL 0)
      message(SEND_ERROR "layers ${layers}: expected to pass, failed with: ${out}")
    endif()
  elseif(status EQUAL 0 OR NOT out MATCHES "${text}")
    message(SEND_ERROR "layers ${layers}: expected a failure saying \"${text}\", found status ${status}: ${out}")
  endif()
endfunction()

expect("b;a;d" ON "")
expect("a;b;d" OFF "")
expect("a;b;d" ON "a/x.h includes \"b/y.h\", but a is listed before b")
expect("b;c;a;d" OFF "listed in .*, but there is no c/CMakeLists.txt")
expect("b;a" OFF "/d has a CMakeLists.txt but is not listed")
