# Builds the reference program (the standard binary formatter under Mono) into the build folder:
# NitroYardRecords.dll declares the three record classes, reference.exe writes and reads with them.
# Sets NY_NRBF_REFERENCE_EXE and NY_NRBF_MONO (empty when mcs or mono is missing: the tests then
# skip) and the target nrbf_reference.
if(NOT TARGET nrbf_reference)
  find_program(NY_MCS mcs)
  find_program(NY_MONO_RUNTIME mono)
  set(_ny_ref_dir ${CMAKE_BINARY_DIR}/nrbf_reference)
  if(NY_MCS AND NY_MONO_RUNTIME)
    add_custom_command(
      OUTPUT ${_ny_ref_dir}/NitroYardRecords.dll ${_ny_ref_dir}/reference.exe
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_ny_ref_dir}
      COMMAND ${NY_MCS} -nologo -target:library -out:${_ny_ref_dir}/NitroYardRecords.dll ${CMAKE_CURRENT_LIST_DIR}/records.cs
      COMMAND ${NY_MCS} -nologo -r:${_ny_ref_dir}/NitroYardRecords.dll -out:${_ny_ref_dir}/reference.exe ${CMAKE_CURRENT_LIST_DIR}/reference.cs
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/records.cs ${CMAKE_CURRENT_LIST_DIR}/reference.cs
      COMMENT "Building the MS-NRBF reference program with mcs"
      VERBATIM)
    add_custom_target(nrbf_reference ALL DEPENDS ${_ny_ref_dir}/NitroYardRecords.dll ${_ny_ref_dir}/reference.exe)
    set(NY_NRBF_REFERENCE_EXE ${_ny_ref_dir}/reference.exe CACHE INTERNAL "")
    set(NY_NRBF_MONO ${NY_MONO_RUNTIME} CACHE INTERNAL "")
  else()
    message(STATUS "mcs or mono not found: the save-file tests against the standard writer will skip (scripts/setup installs them)")
    add_custom_target(nrbf_reference)
    set(NY_NRBF_REFERENCE_EXE "" CACHE INTERNAL "")
    set(NY_NRBF_MONO "" CACHE INTERNAL "")
  endif()
endif()
