cmake_minimum_required(VERSION 3.25)
# cmake -DMETAINFO=... -P ContentRatingCheck.cmake
# The game shows advertisements and sends analytics and device details to its
# makers: a store must see both in the AppStream content rating.
file(READ "${METAINFO}" metainfo)
foreach(attribute money-advertising social-info)
  string(REGEX MATCH "<content_attribute id=\"${attribute}\">([a-z]+)</content_attribute>" found "${metainfo}")
  if(NOT found OR CMAKE_MATCH_1 STREQUAL "none")
    message(FATAL_ERROR "${METAINFO}: the content rating does not declare ${attribute}")
  endif()
endforeach()
