# Every header compiles on its own: a source that includes it first must need nothing
# included before it. The unity build would hide a missing include, since each batch file
# has already included what the sources before it needed. For each library, one object
# library compiles a file per header that includes that header alone (twice, so that a
# header without its include guard fails as well), without unity batches and without moc.

function(kestrova_check_headers)
  foreach(library ${ARGN})
    get_target_property(sources ${library} SOURCES)
    get_target_property(source_dir ${library} SOURCE_DIR)
    set(checks "")
    foreach(source ${sources})
      if(NOT source MATCHES "\\.h$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE header)
      set(check "${CMAKE_BINARY_DIR}/header_check/${header}.cpp")
      file(GENERATE OUTPUT "${check}" CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
      list(APPEND checks "${check}")
    endforeach()
    if(checks)
      add_library(${library}_header_check OBJECT ${checks})
      target_link_libraries(${library}_header_check PRIVATE ${library})
      set_target_properties(${library}_header_check PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTORCC OFF)
    endif()
  endforeach()
endfunction()
