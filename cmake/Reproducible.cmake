# A release build gives the same bytes wherever and whenever it is made from
# the same sources with the same tools:
# - no source or build folder in the objects (__FILE__, debug info);
# - no link time in the PE header of the Windows programs;
# - archives without dates, owners or modes (ar D), though only the
#   programs leave the build.
# Dates that do go into a release file (the man page's) come from
# SOURCE_DATE_EPOCH, which scripts/release sets to the commit's date.

add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()
