# GUI tests of the 3D view's GL pieces; included from this directory's CMakeLists.txt.
# A bare GL window for the tests that draw without the view.
add_library(zelvar_bare_gl_window STATIC ${CMAKE_CURRENT_LIST_DIR}/bare_gl_window.cpp)
target_include_directories(zelvar_bare_gl_window PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zelvar_bare_gl_window PUBLIC GLEW::GLEW OpenGL::GL zelvar::fltk)

add_executable(shader_program_test ${CMAKE_CURRENT_LIST_DIR}/shader_program_test.cpp)
target_link_libraries(shader_program_test PRIVATE zelvar_gl zelvar_bare_gl_window GTest::gtest_main)
zelvar_add_gui_test(shader_program_test $<TARGET_FILE:shader_program_test>)

add_executable(gl_window_test ${CMAKE_CURRENT_LIST_DIR}/gl_window_test.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/gl_picture.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/settle.cpp)
target_include_directories(gl_window_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(gl_window_test PRIVATE zelvar_view zelvar_test_support GTest::gtest_main)
zelvar_add_gui_test(gl_window_test $<TARGET_FILE:gl_window_test>)

add_executable(profiler_test ${CMAKE_CURRENT_LIST_DIR}/profiler_test.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/gl_picture.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/settle.cpp)
target_include_directories(profiler_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(profiler_test PRIVATE zelvar_view zelvar_test_support GTest::gtest_main)
target_compile_definitions(profiler_test PRIVATE ZELVAR_RESOURCE_ROOT="${CMAKE_BINARY_DIR}")
add_dependencies(profiler_test zelvar_resources)
zelvar_add_gui_test(profiler_test $<TARGET_FILE:profiler_test>)

add_executable(text_renderer_test ${CMAKE_CURRENT_LIST_DIR}/text_renderer_test.cpp)
target_link_libraries(text_renderer_test PRIVATE zelvar_gl zelvar_bare_gl_window GTest::gtest_main)
target_compile_definitions(text_renderer_test PRIVATE ZELVAR_RESOURCE_ROOT="${CMAKE_BINARY_DIR}")
add_dependencies(text_renderer_test zelvar_resources)
zelvar_add_gui_test(text_renderer_test $<TARGET_FILE:text_renderer_test>)
