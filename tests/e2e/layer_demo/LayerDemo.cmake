# layer_demo, the small program of the layer that the end-to-end suites and
# bench_x11 start; included by both, defined once.
if(NOT TARGET layer_demo)
  set(demo ${CMAKE_SOURCE_DIR}/tests/e2e/layer_demo)
  add_executable(layer_demo
    ${demo}/ClickPad.cpp
    ${demo}/DemoLog.cpp
    ${demo}/DemoModalWindow.cpp
    ${demo}/DemoView.cpp
    ${demo}/DemoWindow.cpp
    ${demo}/main.cpp)
  target_link_libraries(layer_demo PRIVATE kit_interface)
endif()
