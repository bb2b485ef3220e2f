# GUI tests of the 3D view's GL pieces; included from this directory's CMakeLists.txt.
add_executable(shader_program_test ${CMAKE_CURRENT_LIST_DIR}/shader_program_test.cpp)
target_include_directories(shader_program_test PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(shader_program_test PRIVATE zelvar_gl ${FLTK_LIBRARIES} GTest::gtest_main)
zelvar_add_gui_test(shader_program_test $<TARGET_FILE:shader_program_test>)
