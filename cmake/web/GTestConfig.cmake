# The web build's GoogleTest targets are made by WebDependencies.cmake; this file only lets the tests'
# find_package(GTest) see them.
set(GTest_FOUND TRUE)
