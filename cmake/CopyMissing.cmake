# cmake -DFROM=<dir> -DTO=<dir> -P CopyMissing.cmake
# Copies every file of FROM into TO unless TO already has a file of that name.
file(GLOB_RECURSE files RELATIVE ${FROM} ${FROM}/*)
foreach(rel IN LISTS files)
  if(NOT EXISTS ${TO}/${rel})
    get_filename_component(dir ${TO}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${FROM}/${rel} ${TO}/${rel})
  endif()
endforeach()
