# picker_demo, the character picker alone, that the end-to-end suites and
# bench_frames start; included by both, defined once.
if(NOT TARGET picker_demo)
  add_executable(picker_demo ${CMAKE_SOURCE_DIR}/tests/e2e/picker_demo/main.cpp)
  target_link_libraries(picker_demo PRIVATE zorvel_gui)
endif()
