# The national settings: the decimal separator, date and time formats from the
# profiles.
add_library(nationalsettings STATIC ${CMAKE_SOURCE_DIR}/calculator/nationalsettings.cpp)
target_include_directories(nationalsettings PUBLIC ${CMAKE_SOURCE_DIR}/calculator)
target_link_libraries(nationalsettings PUBLIC platform_profile)
