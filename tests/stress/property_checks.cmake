# The independent checks that both the stress tests and the fuzz targets hold
# the core's output to. Included from tests/stress/ and from fuzz/, so one copy
# of the checking code serves both builds.
if(NOT TARGET mivvo_property_checks)
  add_library(mivvo_property_checks STATIC
    ${CMAKE_CURRENT_LIST_DIR}/markup_scanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utf8_validity.cpp
  )
  target_link_libraries(mivvo_property_checks PUBLIC mivvo_warnings)
  if(MIVVO_FUZZ)
    # The checker's own branches are no news about the code under test; left
    # uninstrumented, they neither steer the fuzzer nor slow it down.
    target_compile_options(mivvo_property_checks PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endif()
