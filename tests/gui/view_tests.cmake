# GUI tests of the 3D view's GL pieces; included from this directory's CMakeLists.txt.
# A bare GL window for the tests that draw without the view.
add_library(zelvar_bare_gl_window STATIC ${CMAKE_CURRENT_LIST_DIR}/bare_gl_window.cpp)
target_include_directories(zelvar_bare_gl_window PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zelvar_bare_gl_window PUBLIC GLEW::GLEW OpenGL::GL zelvar::fltk)

add_executable(shader_program_test ${CMAKE_CURRENT_LIST_DIR}/shader_program_test.cpp)
target_link_libraries(shader_program_test PRIVATE zelvar_gl zelvar_bare_gl_window GTest::gtest_main)
zelvar_add_gui_test(shader_program_test $<TARGET_FILE:shader_program_test>)

# Drawing and reading the real view.
add_library(zelvar_view_picture STATIC ${CMAKE_CURRENT_LIST_DIR}/view_picture.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/settle.cpp)
target_include_directories(zelvar_view_picture PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zelvar_view_picture PUBLIC zelvar_gl_view zelvar_test_support GTest::gtest)

# The six-vertex frame the indexed mesh must equal is the benchmarks' baseline.
add_executable(gl_window_test ${CMAKE_CURRENT_LIST_DIR}/gl_window_test.cpp
                              ${CMAKE_SOURCE_DIR}/bench/six_vertex_frame.cpp)
target_link_libraries(gl_window_test PRIVATE zelvar_view_picture GTest::gtest_main)
target_compile_definitions(gl_window_test PRIVATE ZELVAR_RESOURCE_ROOT="${CMAKE_BINARY_DIR}")
add_dependencies(gl_window_test zelvar_resources)
zelvar_add_gui_test(gl_window_test $<TARGET_FILE:gl_window_test>)

add_executable(profiler_test ${CMAKE_CURRENT_LIST_DIR}/profiler_test.cpp)
target_link_libraries(profiler_test PRIVATE zelvar_view_picture GTest::gtest_main)
target_compile_definitions(profiler_test PRIVATE ZELVAR_RESOURCE_ROOT="${CMAKE_BINARY_DIR}")
add_dependencies(profiler_test zelvar_resources)
zelvar_add_gui_test(profiler_test $<TARGET_FILE:profiler_test>)

add_executable(text_renderer_test ${CMAKE_CURRENT_LIST_DIR}/text_renderer_test.cpp)
target_link_libraries(text_renderer_test PRIVATE zelvar_gl zelvar_bare_gl_window GTest::gtest_main)
target_compile_definitions(text_renderer_test PRIVATE ZELVAR_RESOURCE_ROOT="${CMAKE_BINARY_DIR}")
add_dependencies(text_renderer_test zelvar_resources)
zelvar_add_gui_test(text_renderer_test $<TARGET_FILE:text_renderer_test>)

# Its glyphs are also rendered with every allocation refused, by the operator new of
# refused_allocations.cpp, which replaces the library's in this executable.
add_executable(key_and_axes_test ${CMAKE_CURRENT_LIST_DIR}/key_and_axes_test.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/refused_allocations.cpp)
target_link_libraries(key_and_axes_test PRIVATE zelvar_shell zelvar_view_picture GTest::gtest_main)
target_compile_definitions(key_and_axes_test PRIVATE ZELVAR_RESOURCE_ROOT="${CMAKE_BINARY_DIR}")
add_dependencies(key_and_axes_test zelvar_resources)
zelvar_add_gui_test(key_and_axes_test $<TARGET_FILE:key_and_axes_test>)
